/*
 * Holds cell writes back in a map of old and new values, beside a list that fixes their order,
 * then writes them in one pass. Both containers name the same cells, so they are filled and
 * emptied together. Load must run first, since queueing, applying and updating go through the
 * pointers it sets.
 */
#include "game/subsystems/world/CellChangeQueueSubsystem.h"

#include "entity/EntityContainer.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Every bit but the light's.
        constexpr int unlitMask = ~0x3C00;
    }

    void CellChangeQueueSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
    }

    void CellChangeQueueSubsystem::QueueCellChange(int x, int y, int z, int value, bool immediate)
    {
        if (immediate)
            terrain->ChangeCell(x, y, z, value, true);
        else
        {
            Engine::Point3 cell(x, y, z);
            auto [entry, added] = pendingChanges.insert_or_assign(cell, PendingChange{terrain->Terrain()->ReadCell(x, y, z), value});
            (void)entry;
            // A cell queued twice keeps its first place in the order but takes the later values.
            if (added)
                order.push_back(cell);
        }
        if (order.size() >= static_cast<std::size_t>(ApplyLimit))
            ApplyChanges();
    }

    void CellChangeQueueSubsystem::ApplyChanges()
    {
        // A change may make a handler queue more: those wait for the next time.
        std::vector<Engine::Point3> cells;
        cells.swap(order);
        auto changes = std::move(pendingChanges);
        // A moved-from map has unspecified contents, so it is emptied before any handler can queue
        // into it.
        pendingChanges.clear();
        for (const Engine::Point3& cell : cells)
        {
            const PendingChange& change = changes.at(cell);
            int current = terrain->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
            // A cell whose light bits alone went from 0x1400 to 0x3000 still compares equal and is
            // written.
            if ((current & unlitMask) == (change.OldValue & unlitMask))
                terrain->ChangeCell(cell.X, cell.Y, cell.Z, change.NewValue, true);
        }
    }

    void CellChangeQueueSubsystem::Update(float)
    {
        if (gameClock->PeriodicGameTimeEvent(ApplyPeriod, 0.0))
            ApplyChanges();
    }
} // namespace Game
