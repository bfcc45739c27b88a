#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class CreatureHub;
    class CreatureModelB;
    class GameClockSubsystem;

    // A swimmer mostly out of the water for more than 3 seconds flops: its tail bends to and fro with
    // a smooth noise, and now and then it jumps and is pushed sideways, so that it may land back in
    // the water. Back in the water, it lets go. It orders the body's motion itself.
    class StrandedBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the hub and the swimmer's model (all required) and starts inactive.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // Less than a third of the body is in the water.
        bool IsStranded() const;

        const std::string& StateName() const { return machine.CurrentStateName(); }
        float StrandedTime() const { return strandedTime; }
        Engine::Vector2 FlopDirection() const { return flopDirection; }
        Engine::RandomGenerator& Random() { return random; }

    private:
        void UpdateFlop();

        GameClockSubsystem* gameClock = nullptr;
        CreatureHub* hub = nullptr;
        CreatureModelB* fishModel = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        float strandedTime = 0.0f;
        Engine::Vector2 flopDirection;
    };
} // namespace Game
