#pragma once

#include "engine/media/ContentPackages.h"
#include "tests/support/BuildPaths.h"

#include <filesystem>

namespace Tests
{
    // Registers the content package beside the executable, once per process. The test target
    // depends on the content, so the package is built before it runs.
    inline void AddShippedContent()
    {
        static bool added = []
        {
            std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(AppDir());
            try
            {
                Engine::ContentPackages::AddShippedPackages();
            }
            catch (...)
            {
                std::filesystem::current_path(previous);
                throw;
            }
            std::filesystem::current_path(previous);
            return true;
        }();
        (void)added;
    }
}
