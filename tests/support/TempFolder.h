#pragma once

#include <filesystem>

namespace Tests
{
    // A fresh folder under the system's temporary folder, removed with everything in it at the end.
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();
        TempFolder(const TempFolder&) = delete;
        TempFolder& operator=(const TempFolder&) = delete;

        const std::filesystem::path& Path() const { return path; }

    private:
        std::filesystem::path path;
    };
}
