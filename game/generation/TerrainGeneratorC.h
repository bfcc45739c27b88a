#pragma once

#include "game/generation/TerrainGeneratorD.h"

namespace Game
{
    // The noise terrain of worlds created in format 31: the layout of TerrainGeneratorD with wider
    // hills and mountains and gentler river banks.
    class TerrainGeneratorC : public TerrainGeneratorD
    {
    public:
        explicit TerrainGeneratorC(Game::TerrainSubsystem& terrainSubsystem);
    };
} // namespace Game
