#pragma once

#include "game/generation/TerrainGeneratorD.h"

namespace Game
{
    // The noise terrain of worlds created in format 30: the layout of TerrainGeneratorD with a smaller
    // continent scale, wider hills and mountains and gentler river banks; no trees and no summit mark in
    // its last pass.
    class TerrainGeneratorB : public TerrainGeneratorD
    {
    public:
        explicit TerrainGeneratorB(Game::TerrainSubsystem& terrainSubsystem);
    };
} // namespace Game
