#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/worlds/WorldSettings.h"

namespace Game
{
    // One player of a stored world, as the world list shows it.
    class PlayerInfo
    {
    public:
        std::string CharacterSkinName;
    };

    // The description of one stored world: what the world list shows and what the session opens.
    class WorldInfo
    {
    public:
        // The world's folder (a storage path).
        std::string DirectoryName;
        // The world file's format version; empty when the folder holds no world file.
        std::string FormatVersion;
        Game::WorldSettings WorldSettings;
        // The number the terrain is made from: the seed text's, or one chosen at random when the
        // world was made with no text. Absent when the world file holds none.
        std::optional<int32_t> SeedNumber;
        std::vector<PlayerInfo> PlayerInfos;
        // Bytes of every file of the folder and its sub-folders.
        int64_t Size = 0;
        // The latest write time of those files; the clock's earliest time when none could be read.
        std::chrono::system_clock::time_point LastSaveTime = std::chrono::system_clock::time_point::min();
    };
} // namespace Game
