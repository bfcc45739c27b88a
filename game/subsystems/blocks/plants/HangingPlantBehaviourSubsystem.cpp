/*
 * Keeps hanging plants attached and lets them grow. The base class checks support when a neighbour
 * changes and gathers growth in pendingValues on polls; the growing class inherits both, writes
 * the gathered cells in batches and decides what harvesting yields and leaves behind.
 */
#include "game/subsystems/blocks/plants/HangingPlantBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/WallPlaneBlock.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void HangingPlantBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
    }

    void HangingPlantBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        int face = CellValue::Data(terrain->ReadCell(x, y, z)) & 3;
        int above = terrain->ReadCell(x, y + 1, z);
        // The facing must match as well: a vine above that is turned another way gives no support,
        // and the carrying block then decides.
        if (CellValue::Content(above) == VineContent && (CellValue::Data(above) & 3) == face)
            return;
        // The stored face points towards the carrier, so its offset leads straight to the block
        // that must be collidable.
        Engine::Point3 d = CellFace::FaceToPoint3(face);
        int carrier = terrain->ReadCell(x + d.X, y + d.Y, z + d.Z);
        if (!BlockRegistry::Block(carrier)->GetIsCollidable(carrier))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, true, false);
    }

    void HangingPlantBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int)
    {
        if (!(Random.Float(0.0f, 1.0f) < GrowChance))
            return;
        // The same fixed cells where the generated strands end.
        if (WallPlaneBlock::IsSelectedCell(x, y, z))
            return;
        // The whole value is passed down, so the new piece keeps the facing and the piece above
        // can hold it.
        if (TerrainSubsystem()->Terrain()->ReadCellContent(x, y - 1, z) == Contents::Air)
            pendingValues[Engine::Point3(x, y - 1, z)] = value;
    }

    void HangingPlantGrowthBehaviourSubsystem::Update(float)
    {
        if (!gameClock->PeriodicGameTimeEvent(ApplyPeriod, 0.0))
            return;
        Terrain* terrain = TerrainSubsystem()->Terrain();
        // The cell may have been filled since the poll, and growth must not overwrite it.
        for (const auto& [cell, value] : pendingValues)
            if (terrain->ReadCellContent(cell.X, cell.Y, cell.Z) == Contents::Air)
                TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, value, true);
        pendingValues.clear();
    }

    void HangingPlantGrowthBehaviourSubsystem::OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop,
                                                               int& newValue)
    {
        // The facing is stripped from the drop, so the item is the same whichever way the plant
        // hung.
        drop.Value = CellValue::Make(CellValue::Content(value), 0, 0);
        drop.Count = 1;
        // Only a plant that stood in water leaves water: one dug out in the air leaves air.
        Terrain* terrain = TerrainSubsystem()->Terrain();
        // Water above is enough; otherwise the four sides are tried and the loop stops at the
        // first water found. The cell below is not looked at.
        bool inWater = terrain->ReadCellContent(x, y + 1, z) == WaterContent;
        for (int face = 0; face < 4 && !inWater; ++face)
        {
            Engine::Point3 d = CellFace::FaceToPoint3(face);
            inWater = terrain->ReadCellContent(x + d.X, y, z + d.Z) == WaterContent;
        }
        // Without water nearby, newValue keeps what the caller passed in.
        if (inWater)
            newValue = CellValue::Make(WaterContent, 0, CellValue::Data(value) & 15);
    }
} // namespace Game
