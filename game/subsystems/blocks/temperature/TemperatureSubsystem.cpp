#include "game/subsystems/blocks/temperature/TemperatureSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void TemperatureSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
    }

    // Height plays no part: two cells of the same column get the same answer. While there is no
    // terrain to ask, the result is 0.
    int TemperatureSubsystem::GetTemperature(int x, int, int z) const
    {
        const Game::Terrain* cells = terrain ? terrain->Terrain() : nullptr;
        return cells ? cells->SeasonalTemperature(x, z) : 0;
    }
} // namespace Game
