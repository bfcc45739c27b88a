/*
 * Passes the constants of kind B to the shared generator and adds nothing else.
 */
#include "game/generation/TerrainGeneratorB.h"

namespace Game
{
    TerrainGeneratorB::TerrainGeneratorB(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, ConstantsOf(ContentGeneratorKind::B))
    {
    }
} // namespace Game
