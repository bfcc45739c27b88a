#pragma once

#include <array>
#include <string_view>

namespace Game
{
    // The version texts of the world formats, in the order of the upgrade chain: format 0 (the oldest,
    // also assumed when a world file carries no version) to format 32 (the current one). The minor
    // part has two digits, so that plain text order is chain order as well.
    struct WorldFormatVersions
    {
        static constexpr int Current = 32;

        static constexpr std::array<std::string_view, Current + 1> Texts = {
            "1.00", "1.01", "1.02", "1.03", "1.04", "1.05", "1.06", "1.07", "1.08", "1.09", "1.10",
            "1.11", "1.12", "1.13", "1.14", "1.15", "1.16", "1.17", "1.18", "1.19", "1.20", "1.21",
            "1.22", "1.23", "1.24", "1.25", "1.26", "1.27", "1.28", "1.29", "1.30", "1.31", "1.32"};

        // The text of a format; the caller keeps format in 0..Current.
        static constexpr std::string_view Text(int format) { return Texts[static_cast<std::size_t>(format)]; }
    };
} // namespace Game
