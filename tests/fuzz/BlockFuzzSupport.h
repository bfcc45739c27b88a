#pragma once

// What the fuzz targets over the block table share: the block classes and the shipped property
// table (read from the source tree, CW_BLOCK_PROPERTIES), made once per process, with only errors
// logged.
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/Log.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/GameTypes.h"

namespace BlockFuzz
{
    // With registerTypes the game's types are registered first (what design values name).
    inline void InitializeBlocks(bool registerTypes)
    {
        static bool ready = [registerTypes]
        {
            Engine::Log::MinimumLogType(Engine::LogType::Error);
            if (registerTypes)
                Game::RegisterGameTypes();
            Game::BlockRegistry::CreateBlocks(Game::BlockClasses::All());
            std::ifstream properties(CW_BLOCK_PROPERTIES, std::ios::binary);
            Game::BlockRegistry::LoadProperties(std::string(std::istreambuf_iterator<char>(properties), {}));
            return true;
        }();
        (void)ready;
    }
} // namespace BlockFuzz
