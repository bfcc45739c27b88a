#include "game/generation/TerrainGeneratorB.h"

namespace Game
{
    namespace
    {
        TerrainGeneratorD::VersionConstants ConstantsB()
        {
            TerrainGeneratorD::VersionConstants constants;
            constants.Kind = ContentGeneratorKind::B;
            constants.ContinentScale = 1.5f;
            constants.HillsFraction = 0.32f;
            constants.MountainsFraction = 0.15f;
            constants.RiverBankSharpness = 60.0f;
            constants.OpenRiverBankSharpness = 30.0f;
            constants.Spawn = SpawnSearchGrid{800, 5, 0, 4, 12};
            return constants;
        }
    } // namespace

    TerrainGeneratorB::TerrainGeneratorB(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, ConstantsB())
    {
    }

    float TerrainGeneratorB::SpawnScore(int x, int z) const
    {
        return SpawnScoreBC(x, z);
    }

    void TerrainGeneratorB::GenerateChunkPass4(TerrainChunk& /*chunk*/) const
    {
        // LayBottomLayer comes here.
        if (FinishingStepsEnabled)
        {
            // PlaceSurfacePlants, PlaceWaterGrowths, PlaceDryClimatePlants, PlaceHumidClimatePlants,
            // PlaceWaterStems, PlaceSeabedPlants, PlaceHangingPlants, DigCoveredPits and PlaceMarkerGroups
            // come here, in this order.
        }
        // FreezeSurfaces, LetFluidsFall and MarkFluidSurfaces come here, in this order.
    }
} // namespace Game
