#pragma once

#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    // One explosion waiting to spread.
    struct ExplosionRequest
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        float Pressure = 0.0f;
        bool IsIncendiary = false;
        bool NoExplosionSound = false;
    };

    // The world's explosions. For now it takes explosions in and keeps them in order; their spread
    // through the cells, the pushes and the damage come with the explosions themselves.
    class ExplosionSubsystem : public Entities::Subsystem
    {
    public:
        // Sets off an explosive block: when the block's explosion pressure for the value is above 0,
        // adds an explosion of that pressure (with the block's incendiary flag) and answers true.
        bool TryExplodeBlock(int x, int y, int z, int value);
        // Queues the explosion; a pressure of 0 or less does nothing.
        void AddExplosion(int x, int y, int z, float pressure, bool isIncendiary, bool noExplosionSound);

        const std::vector<ExplosionRequest>& Requests() const { return requests; }

    private:
        std::vector<ExplosionRequest> requests;
    };
} // namespace Game
