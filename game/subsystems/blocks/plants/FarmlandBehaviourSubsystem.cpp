/*
 * Turns trampled or covered farmland into dirt and keeps its wet bit in step with water nearby.
 * OnCollide and OnPoll only record cells, in cellsToTrample and wetnessChanges, and Update applies
 * each map on its own game time period. The terrain can change in between, so Update reads each
 * cell again before writing. A covering block acts at once, through OnNeighborBlockChanged. Load
 * must run first, since collisions and updates use the clock unchecked.
 */
#include "game/subsystems/blocks/plants/FarmlandBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void FarmlandBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
    }

    void FarmlandBehaviourSubsystem::OnCollide(const CellFace& cellFace, float, BodyComponent& body)
    {
        // A body of exactly TrampleMass is still too light, and any degree of crouching spares the
        // soil.
        if (body.Mass() <= TrampleMass || body.CrouchFactor() != 0.0f)
            return;
        Engine::Vector3 velocity = body.Velocity();
        // A body falling faster than TrampleFallSpeed skips the tests inside and always marks the
        // cell.
        if (velocity.Y >= -TrampleFallSpeed)
        {
            // A body at rest or rising leaves the soil alone. For slower descents the chance
            // scales with the frame: a delta of 0.02 gives 0.03, so a higher frame rate does not
            // mean more trampling.
            if (velocity.Y >= 0.0f)
                return;
            // Walking over it now and then.
            if (!(random.Float() < 1.5f * gameClock->FrameDelta() && velocity.Length() > 1.0f))
                return;
        }
        // Keyed by cell, so repeated contacts before the next update leave a single entry.
        cellsToTrample[cellFace.Point()] = true;
    }

    void FarmlandBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int)
    {
        bool wet = (CellValue::Data(value) & 1) != 0;
        bool reachable = IsWaterReachable(x, y, z, WaterSearchSteps);
        // Only a difference from the present wet bit is recorded, and a later poll of the same
        // cell overwrites the earlier entry.
        if (reachable != wet)
            wetnessChanges[Engine::Point3(x, y, z)] = reachable;
    }

    bool FarmlandBehaviourSubsystem::IsWaterReachable(int x, int y, int z, int steps) const
    {
        // The height limits keep the reads at y - 1 and y + 1 between 0 and 254. The falling step
        // count ends the recursion, even though a path may return to a cell it has already
        // visited.
        if (steps <= 0 || y <= 0 || y >= 254)
            return false;
        if (IsWaterPathCell(x - 1, y, z, steps - 1) || IsWaterPathCell(x + 1, y, z, steps - 1) ||
            IsWaterPathCell(x, y, z - 1, steps - 1) || IsWaterPathCell(x, y, z + 1, steps - 1))
            return true;
        // A sideways move costs one step and a vertical one two. With 3 steps, water is found
        // three cells to the side, or one to the side and one down, but not two down.
        return steps >= 2 && (IsWaterPathCell(x, y - 1, z, steps - 2) || IsWaterPathCell(x, y + 1, z, steps - 2));
    }

    bool FarmlandBehaviourSubsystem::IsWaterPathCell(int x, int y, int z, int steps) const
    {
        // The cell may lie in a chunk that is not loaded: that is no path.
        int value = TerrainSubsystem()->Terrain()->ReadCell(x, y, z);
        int content = CellValue::Content(value);
        if (content == WaterContent)
            return true;
        // Water travels through dirt and through farmland that is already wet; dry farmland blocks
        // the path.
        if ((content == Index && (CellValue::Data(value) & 1) != 0) || content == DirtContent)
            return IsWaterReachable(x, y, z, steps);
        return false;
    }

    bool FarmlandBehaviourSubsystem::IsCoveringBlock(int value) const
    {
        const BlockType* block = BlockRegistry::Block(value);
        if (block->SeeThroughFace(TerrainSubsystem()->Mesher(), 5, value))
            return false;
        // To cover the soil a block must both hide the tested face and be collidable, so a block
        // that bodies pass through does not count.
        return block->IsCollidable;
    }

    void FarmlandBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        // Only the content bits are replaced, so the rest of the value, data included, carries
        // over to the dirt.
        if (IsCoveringBlock(terrain->ReadCell(x, y + 1, z)))
            TerrainSubsystem()->ChangeCell(x, y, z, (terrain->ReadCell(x, y, z) & ~CellValue::ContentMask) | DirtContent,
                                           true);
    }

    void FarmlandBehaviourSubsystem::Update(float)
    {
        Terrain* terrain = TerrainSubsystem()->Terrain();
        if (gameClock->PeriodicGameTimeEvent(TramplePeriod, 0.0))
        {
            CellMap cells;
            // Swapping empties the member before any cell changes, so contacts recorded during the
            // loop wait for the next round and cannot disturb the iteration.
            cells.swap(cellsToTrample);
            for (const auto& [cell, trample] : cells)
            {
                int value = terrain->ReadCell(cell.X, cell.Y, cell.Z);
                // The cell may have become something else since the contact, and another block
                // must not be turned into dirt.
                if (CellValue::Content(value) == Index)
                    TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z,
                                                   (value & ~CellValue::ContentMask) | DirtContent, true);
            }
        }
        if (gameClock->PeriodicGameTimeEvent(WetnessPeriod, 0.0))
        {
            CellMap cells;
            cells.swap(wetnessChanges);
            for (const auto& [cell, wet] : cells)
            {
                int value = terrain->ReadCell(cell.X, cell.Y, cell.Z);
                // A recorded cell may no longer be farmland, for instance after trampling, and the
                // wet bit would then change another block's data.
                if (CellValue::Content(value) != Index)
                    continue;
                int data = CellValue::Data(value);
                // Only bit 0 changes: data 6 becomes 7 when wet, and 7 becomes 6 when dry.
                data = wet ? (data | 1) : (data & ~1);
                TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, CellValue::WithData(value, data), true);
            }
        }
    }
} // namespace Game
