/*
 * Passes the constants of kind C to the shared generator and adds nothing else.
 */
#include "game/generation/TerrainGeneratorC.h"

namespace Game
{
    TerrainGeneratorC::TerrainGeneratorC(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, ConstantsOf(ContentGeneratorKind::C))
    {
    }
} // namespace Game
