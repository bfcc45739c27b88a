#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"
#include "game/subsystems/world/NoiseSubsystem.h"

namespace Game
{
    class CreatureSpawnSubsystem;
    class HerdBehaviour;
    class LocomotionComponent;

    // A herd animal bolting from loud noises, and the herd bolting with it: every noise heard pushes a
    // flee vector away from it (shrinking by 1 a second); past 3 the creature runs in a direction that
    // blends its own vector with its herd mates' and a pull toward their centre.
    class StampedeBehaviour : public CreatureBehaviour, public NoiseListener
    {
    public:
        // Finds the clock, the spawner of creatures, the hub, the locomotion and the herd behaviour
        // (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }
        void HearNoise(BodyComponent* source, const Engine::Vector3& position, float loudness) override;

        Engine::Vector3 HerdMoveDirection() const;
        Engine::Vector3 FleeVector() const { return fleeVector; }
        void FleeVector(const Engine::Vector3& value) { fleeVector = value; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void DecayFlee();

        GameClockSubsystem* clock = nullptr;
        CreatureSpawnSubsystem* spawner = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        HerdBehaviour* herd = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        Engine::Vector3 fleeVector;
    };
} // namespace Game
