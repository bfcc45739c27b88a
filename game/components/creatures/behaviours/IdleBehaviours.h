#pragma once

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class LocomotionComponent;
    class TerrainSubsystem;

    // Now and then a creature on the ground stops and looks around at random for 8 to 15 s.
    class LookAroundBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock and the hub (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }
        const std::string& StateName() const { return machine.CurrentStateName(); }
        // The generator the behaviour draws from (tests seed it).
        Engine::RandomGenerator& Random() { return random; }

    private:
        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float lookTime = 0.0f;
        float importance = 0.0f;
    };

    // Gives way when another body bumps into the creature: steps 1.5 to 2 away from where the other
    // body will be in half a second, in the direction nearest its own facing; quickly after a fast bump.
    class StepAsideBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the hub and the locomotion (required) and listens to the body's collisions.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        void OnCollidedWithBody(BodyComponent& other);
        bool FastBump() const { return fastBump; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void EnterMove();

        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        ComponentRef<BodyComponent> bumper;
        float importance = 0.0f;
        bool fastBump = false;
    };

    // A stroll between nearby points: about every 20 s the creature wants to walk to the best of 16
    // points 6 to 12 away on the terrain's surface (near its own height, not over water) and walks on
    // from point to point until something else matters more or, at each arrival with even odds, it stops.
    class RandomWalkBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the clock, the hub and the locomotion (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        Engine::Vector3 FindWalkDestination();
        float ScoreWalkDestination(float x, float y, float z) const;
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateWalk();

        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
    };
} // namespace Game
