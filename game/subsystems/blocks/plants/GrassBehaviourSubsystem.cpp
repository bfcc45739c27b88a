/*
 * Spreads grass in two stages. OnPoll only reads the terrain and gathers new grass and plant
 * values in pendingValues, keyed by cell; Update later writes those that still fit and empties the
 * map. Neighbour changes and explosions bypass the map and change the cell at once. KillsGrass is
 * the shared test, used both to turn covered grass into dirt and to keep grass from spreading
 * under such a cover.
 */
#include "game/subsystems/blocks/plants/GrassBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/generation/PlantGenerationData.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void GrassBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        BlockBehaviourSubsystem::Load(values);
    }

    bool GrassBehaviourSubsystem::KillsGrass(int value)
    {
        // Snow is what the data bit records: the grass lives on under it.
        if (CellValue::Content(value) == SnowContent)
            return false;
        if (BlockRegistry::Fluid(value) != nullptr)
            return true;
        const BlockType* block = BlockRegistry::Block(value);
        // Face 5 is the bottom of the covering block, the side that lies on the grass. Both
        // conditions are needed: a see-through or a non-collidable block leaves the grass alive.
        return !block->SeeThroughFace(nullptr, 5, value) && block->GetIsCollidable(value);
    }

    void GrassBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int)
    {
        if (CellValue::Data(value) != 0 || worldInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        // The cells around lie in the grass's own chunk unless it grows on the chunk's edge: they are read
        // from its cells then (every grass cell of the loaded world is polled in each pass).
        const TerrainChunk* own = terrain->ChunkAtCell(x, z);
        // The scan reaches one cell sideways, so local coordinates 1 to 14 keep it inside this
        // chunk. At x = 31 the local coordinate is 15 and x + 1 belongs to the next chunk, so the
        // slower terrain read is used.
        const int* cells = own != nullptr && (x & 15) >= 1 && (x & 15) <= 14 && (z & 15) >= 1 && (z & 15) <= 14
                               ? own->Cells.data()
                               : nullptr;
        auto read = [terrain, cells](int i, int j, int k)
        {
            if (cells == nullptr)
                return terrain->ReadCell(i, j, k);
            // The scan runs from y - 2 to y + 1 and looks one higher, so near the bottom or top it
            // leaves the 256 layers; those heights read as 0 instead of indexing outside the
            // array.
            return j < 0 || j >= 256 ? 0 : cells[TerrainChunk::CellIndex(i & 15, j, k & 15)];
        };
        if (CellValue::Light(read(x, y + 1, z)) < MinSpreadLight)
            return;
        for (int i = x - 1; i <= x + 1; ++i)
            for (int k = z - 1; k <= z + 1; ++k)
                for (int j = y - 2; j <= y + 1; ++j)
                {
                    int d = read(i, j, k);
                    if (CellValue::Content(d) != DirtContent)
                        continue;
                    int above = read(i, j + 1, k);
                    if (KillsGrass(above) || CellValue::Light(above) < MinSpreadLight)
                        continue;
                    // Rolled separately for each suitable dirt cell, so one poll may gather
                    // several cells or none.
                    if (!(Random.Float(0.0f, 1.0f) < SpreadChance))
                        continue;
                    int grass = CellValue::WithContent(d, Index);
                    // A cell gathered again before the next write replaces its earlier entry, so
                    // it is written at most once per batch.
                    pendingValues[Engine::Point3(i, j, k)] = grass;
                    // Snow or another harmless cover lets the grass spread but leaves no room for
                    // a plant.
                    if (CellValue::Content(above) != Contents::Air)
                        continue;
                    int plant = PlantGenerationData::ChoosePlantValue(plantRandom, grass, terrain->Temperature(i, k),
                                                                      terrain->Humidity(i, k), j + 1);
                    // Zero means that no plant was chosen.
                    if (plant != 0)
                        pendingValues[Engine::Point3(i, j + 1, k)] = plant;
                }
    }

    void GrassBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int above = terrain->ReadCell(x, y + 1, z);
        int value = terrain->ReadCell(x, y, z);
        // The whole data value is set to 1 or 0, so the snow mark goes away as soon as the snow
        // does.
        int data = CellValue::Content(above) == SnowContent ? 1 : 0;
        TerrainSubsystem()->ChangeCell(x, y, z, CellValue::WithData(value, data), true);
        // Checked after the data is written, so that the dirt is the last value to reach the cell.
        if (KillsGrass(above))
            TerrainSubsystem()->ChangeCell(x, y, z, CellValue::Make(DirtContent, 0, 0), true);
    }

    void GrassBehaviourSubsystem::OnExplosion(int, int x, int y, int z, float pressure)
    {
        // The blast is compared with a random share of the resilience. With a resilience of 10 and
        // a roll of 0.4, any pressure above 4 strips the grass, and a pressure above the full
        // resilience always does.
        if (pressure > BlockRegistry::Block(Index)->ExplosionResilience * Random.Float(0.0f, 1.0f))
            TerrainSubsystem()->ChangeCell(x, y, z, CellValue::Make(DirtContent, 0, 0), true);
    }

    void GrassBehaviourSubsystem::Update(float)
    {
        if (!gameClock->PeriodicGameTimeEvent(ApplyPeriod, 0.0))
            return;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        for (const auto& [cell, value] : pendingValues)
        {
            // Up to a minute may have passed since the cell was gathered, so its present content
            // is checked before anything is written.
            int current = terrain->ReadCellContent(cell.X, cell.Y, cell.Z);
            if (CellValue::Content(value) == Index)
            {
                if (current == DirtContent)
                    TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, value, true);
            }
            else
            {
                // Dirt is accepted as well as grass because the map has no fixed order: a plant
                // may come up before the grass gathered for the cell below it.
                int below = terrain->ReadCellContent(cell.X, cell.Y - 1, cell.Z);
                if ((below == Index || below == DirtContent) && current == 0)
                    TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, value, true);
            }
        }
        // Entries that no longer fitted are dropped too; a later poll has to gather them again.
        pendingValues.clear();
    }
} // namespace Game
