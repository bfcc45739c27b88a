#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
    // The player appearances (skins). For now the built-in ones: their names (each begins with the
    // built-in marker '$'), display names and player classes; skins of the user's own, their files
    // and textures come with the content packs. Main thread only.
    class SkinPackManager
    {
    public:
        static constexpr char BuiltInMarker = '$';

        // Built-in names first, in their fixed order (the first is the default appearance).
        static const std::vector<std::string>& PackNames();
        static void UpdatePackList();
        static bool IsBuiltIn(std::string_view name);
        // The default player name of an appearance.
        static std::string GetDisplayName(std::string_view name);
        // True for an appearance of the first player class, false for the second, none when the name
        // tells neither.
        static std::optional<bool> IsFirstPlayerClass(std::string_view name);
    };
} // namespace Game
