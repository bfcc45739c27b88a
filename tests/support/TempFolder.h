#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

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

    // Points the user data folder (XDG_DATA_HOME) at a folder of the test's own, and back to what it
    // was (or unset) afterwards.
    class DataHomeSetting
    {
    public:
        void Set(const std::filesystem::path& folder)
        {
            if (!isSet)
            {
                const char* previous = std::getenv("XDG_DATA_HOME");
                saved = previous ? std::optional<std::string>(previous) : std::nullopt;
                isSet = true;
            }
            setenv("XDG_DATA_HOME", folder.c_str(), 1);
        }

        void Restore()
        {
            if (!isSet)
                return;
            if (saved && !saved->empty())
                setenv("XDG_DATA_HOME", saved->c_str(), 1);
            else
                unsetenv("XDG_DATA_HOME");
            isSet = false;
        }

    private:
        std::optional<std::string> saved;
        bool isSet = false;
    };
} // namespace Tests
