/*
 * Answers questions about player appearances from a fixed table of eight built-in skins and from
 * the spelling of a skin's name. The name list is filled from the table when first asked for and
 * then kept, while display name, built-in test and player class are worked out from the given name
 * on each call. No skin file is opened, so a name outside the table still gets an answer.
 */
#include "game/shell/SkinPackManager.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace Game
{
    namespace
    {
        struct BuiltInSkin
        {
            const char* Name;
            const char* DisplayName;
        };

        // The first four are of the first player class ("walker"), the others of the second
        // ("climber"); the class markers are part of the names.
        constexpr std::array<BuiltInSkin, 8> builtInSkins{{{"$WalkerMoss", "Moss"},
                                                            {"$WalkerAmber", "Amber"},
                                                            {"$WalkerSlate", "Slate"},
                                                            {"$WalkerFern", "Fern"},
                                                            {"$ClimberRowan", "Rowan"},
                                                            {"$ClimberWren", "Wren"},
                                                            {"$ClimberHazel", "Hazel"},
                                                            {"$ClimberBirch", "Birch"}}};
        // Kept in lower case, because the name is lowered before the search and a capital here
        // would never match.
        constexpr std::array<const char*, 3> firstClassMarkers{"walker", "strider", "rambler"};
        constexpr std::array<const char*, 3> secondClassMarkers{"climber", "scaler", "vaulter"};

        std::vector<std::string>& Names()
        {
            static std::vector<std::string> names;
            return names;
        }
    }

    const std::vector<std::string>& SkinPackManager::PackNames()
    {
        // Empty means not filled yet. Callers get a reference to the one shared list, so a later
        // UpdatePackList rewrites the strings they hold.
        if (Names().empty())
            UpdatePackList();
        return Names();
    }

    void SkinPackManager::UpdatePackList()
    {
        std::vector<std::string>& names = Names();
        names.clear();
        for (const BuiltInSkin& skin : builtInSkins)
            names.emplace_back(skin.Name);
    }

    bool SkinPackManager::IsBuiltIn(std::string_view name)
    {
        // Only the first character counts, not the table. The empty test must come first, since
        // front() on an empty view is undefined.
        return !name.empty() && name.front() == BuiltInMarker;
    }

    // A name outside the table is cut at its last dot: "Fox.v2.png" gives "Fox.v2". Without a dot
    // rfind returns npos, which min turns into the full length, so the name stays whole.
    std::string SkinPackManager::GetDisplayName(std::string_view name)
    {
        for (const BuiltInSkin& skin : builtInSkins)
            if (name == skin.Name)
                return skin.DisplayName;
        // A skin of the user's own is shown by its file name without the extension.
        std::string_view shown = name.substr(0, std::min(name.size(), name.rfind('.')));
        return std::string(shown);
    }

    std::optional<bool> SkinPackManager::IsFirstPlayerClass(std::string_view name)
    {
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A marker may stand anywhere in the name: "$WalkerMoss" is lowered to "$walkermoss" and
        // contains "walker". A name with markers of both classes counts as the first class,
        // because these are tried first.
        for (const char* marker : firstClassMarkers)
            if (lower.find(marker) != std::string::npos)
                return true;
        for (const char* marker : secondClassMarkers)
            if (lower.find(marker) != std::string::npos)
                return false;
        return std::nullopt;
    }
} // namespace Game
