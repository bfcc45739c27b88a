#pragma once

#include "entity/Component.h"

namespace Game
{
    class GameClockSubsystem;
    class MinerComponent;

    // A creature that gives milk into an empty pail, then none until its milk has come back: Milk
    // answers true at most once every MilkRegenerationTime seconds of game time. The time of the
    // last milking is saved with the creature.
    class MilkableComponent : public Entities::Component
    {
    public:
        static constexpr float DefaultRegenerationTime = 180.0f;

        // Finds the game clock (required); reads MilkRegenerationTime (default 180 s) and
        // LastMilkingTime (none when absent or negative).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // Whether the creature has milk now; when it has, the milk is given and the wait begins.
        bool Milk(MinerComponent& miner);
        bool HasMilk() const;

        float MilkRegenerationTime() const { return regenerationTime; }
        // Game time of the last milking, negative for never.
        double LastMilkingTime() const { return lastMilkingTime; }

    private:
        GameClockSubsystem* gameClock = nullptr;
        float regenerationTime = DefaultRegenerationTime;
        double lastMilkingTime = -1.0;
    };
} // namespace Game
