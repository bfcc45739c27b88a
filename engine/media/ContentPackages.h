#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
    // The packages the build puts beside the executable, and the keys they are scrambled with (build
    // settings: CW_CONTENT_DIRECTORY_KEY and CW_CONTENT_DATA_KEY).
    namespace ContentPackages
    {
        inline constexpr std::string_view ShippedPackage = "app:Content.pak";

        std::vector<std::uint8_t> DirectoryKey();
        std::vector<std::uint8_t> DataKey();
        // Registers the shipped package with the content cache.
        void AddShippedPackages();
    } // namespace ContentPackages
} // namespace Engine
