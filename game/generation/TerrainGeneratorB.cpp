#include "game/generation/TerrainGeneratorB.h"

namespace Game
{
    TerrainGeneratorB::TerrainGeneratorB(Game::TerrainSubsystem& terrainSubsystem)
        : TerrainGeneratorD(terrainSubsystem, ConstantsOf(ContentGeneratorKind::B))
    {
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
