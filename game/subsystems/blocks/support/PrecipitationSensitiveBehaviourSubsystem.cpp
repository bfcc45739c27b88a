/*
 * Removes its blocks in two independent ways: a neighbour change tests the cell below, while a
 * poll first draws a chance and asks for the weather only when the draw succeeds. Load has to come
 * before the first poll, because the poll reads the weather pointer that Load sets.
 */
#include "game/subsystems/blocks/support/PrecipitationSensitiveBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void PrecipitationSensitiveBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        weather = Container()->FindSubsystem<WeatherSubsystem>(true);
    }

    void PrecipitationSensitiveBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        if (BlockRegistry::Block(TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z))->IsTransparent)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }

    void PrecipitationSensitiveBehaviourSubsystem::OnPoll(int, int x, int y, int z, int)
    {
        if (!(Random.Float(0.0f, 1.0f) < WashChance))
            return;
        PrecipitationShaftInfo precipitation = weather->GetPrecipitationShaftInfo(x, z);
        // With a limit of 65, cells from y = 64 upwards are washed away; at an intensity of 0 none
        // are.
        if (precipitation.Intensity > 0.0f && y >= precipitation.YLimit - 1)
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, true, false);
    }
} // namespace Game
