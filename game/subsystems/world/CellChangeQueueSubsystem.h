#pragma once

#include <unordered_map>
#include <vector>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameClockSubsystem;
    class TerrainSubsystem;

    // Cell changes that handlers want made later, in bulk: a queued change remembers what the cell
    // held when it was queued and is written only while the cell still holds that (its light aside),
    // so that a cell changed meanwhile by the player or another handler is left alone. The changes
    // are written every 20 seconds of game time, or at once when 10000 are waiting. Not saved.
    class CellChangeQueueSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        static constexpr int ApplyLimit = 10000;
        static constexpr double ApplyPeriod = 20.0;

        struct PendingChange
        {
            int OldValue = 0;
            int NewValue = 0;
        };

        // Finds the game clock and the terrain (required).
        void Load(Entities::ValueTree& values) override;

        // Immediate changes the cell now; otherwise the change waits (a later one for the same cell
        // replaces it, with the value the cell holds at the later call).
        void QueueCellChange(int x, int y, int z, int value, bool immediate);
        // Writes every waiting change whose cell still holds its old value, and forgets them all.
        void ApplyChanges();
        std::size_t PendingCount() const { return order.size(); }

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

    private:
        struct PointHash
        {
            std::size_t operator()(const Engine::Point3& p) const { return static_cast<std::size_t>(p.GetHashCode()); }
        };

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        std::unordered_map<Engine::Point3, PendingChange, PointHash> pendingChanges;
        // The cells in the order first queued, so that the changes are written in that order.
        std::vector<Engine::Point3> order;
    };
} // namespace Game
