#pragma once

#include "engine/media/ContentPackages.h"

#include <filesystem>

namespace Tests
{
    // Registers the content package beside the executable, once per process. The test target
    // defines CW_APP_DIR, the folder that holds the built package.
    inline void AddShippedContent()
    {
        static bool added = []
        {
            std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(CW_APP_DIR);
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
