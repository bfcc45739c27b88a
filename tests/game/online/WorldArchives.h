#pragma once

// Worlds as the content that the online tests download: archives the world store writes, and the
// names of the worlds installed.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"

namespace OnlineTests
{
    // A new world exported as an archive; the world itself is deleted again.
    inline std::vector<std::uint8_t> WorldArchive(const std::string& name)
    {
        Game::WorldSettings settings;
        settings.Name = name;
        settings.Seed = "ab";
        std::string directory = Game::WorldStore::CreateWorld(settings)->DirectoryName;
        std::stringstream archive;
        Game::WorldStore::ExportWorld(directory, archive);
        Game::WorldStore::DeleteWorld(directory);
        std::string bytes = archive.str();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }

    // The names of the installed worlds.
    inline std::vector<std::string> WorldNames()
    {
        Game::WorldStore::RefreshWorldList();
        std::vector<std::string> names;
        for (const auto& info : Game::WorldStore::WorldInfos())
            names.push_back(info->WorldSettings.Name);
        return names;
    }
} // namespace OnlineTests
