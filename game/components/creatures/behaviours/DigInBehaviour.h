#pragma once

#include <limits>

#include "engine/math/RandomGenerator.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class CreatureModelB;
    class LocomotionComponent;
    class MinerComponent;
    class SwimEscapeBehaviour;
    class TerrainSubsystem;

    // A bottom-dwelling swimmer burying itself: now and then, on a block of its configured class, it
    // stops and, once it lies still on it, digs in for 30 to 60 s (its model sinks it). A body that
    // touches it makes it leave: after 2 s buried it first strikes a light toucher, and it always swims
    // off from it.
    class DigInBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the clock, the hub, the locomotion, the miner, the swimmer's model and its
        // escape (all required) and reads DigInBlockName (a block class; empty: never digs in, a name
        // of no class fails) and DigInDepth.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        void OnTouched(BodyComponent& other) { touchedBody = &other; }
        int BlockIndex() const { return blockIndex; }
        double DigEnd() const { return digEnd; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        bool LiesStillOnTheBlock(float maxSpeedSquared) const;
        void UpdateDigIn();

        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        MinerComponent* miner = nullptr;
        CreatureModelB* model = nullptr;
        SwimEscapeBehaviour* escape = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        BodyComponent* touchedBody = nullptr;
        float importance = 0.0f;
        double settleStart = 0.0;
        double digStart = 0.0;
        double digEnd = -std::numeric_limits<double>::infinity();
        float digDepth = 0.0f;
        int blockIndex = 0;
    };
} // namespace Game
