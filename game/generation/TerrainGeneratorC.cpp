#include "game/generation/TerrainGeneratorC.h"

namespace Game
{
    namespace
    {
        TerrainGeneratorD::VersionConstants ConstantsC()
        {
            TerrainGeneratorD::VersionConstants constants;
            constants.Kind = ContentGeneratorKind::C;
            constants.ContinentScale = 1.75f;
            constants.HillsFraction = 0.30f;
            constants.MountainsFraction = 0.13f;
            constants.RiverBankSharpness = 60.0f;
            constants.OpenRiverBankSharpness = 30.0f;
            constants.Spawn = SpawnSearchGrid{1000, 5, 0, 4, 12};
            return constants;
        }
    } // namespace

    TerrainGeneratorC::TerrainGeneratorC(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, ConstantsC())
    {
    }

    float TerrainGeneratorC::SpawnScore(int x, int z) const
    {
        return SpawnScoreBC(x, z);
    }
} // namespace Game
