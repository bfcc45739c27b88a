#pragma once

#include <optional>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class CreatureHub;
    class CreatureModelComponent;
    class GameClockSubsystem;
    class LocomotionComponent;
    class TerrainSubsystem;

    // Something to do when nothing matters more: walk a short way ahead, look around and feed. Its
    // importance is low and redrawn now and then, so that any behaviour with a reason wins over it.
    class WanderBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the clock, the hub and the locomotion (all required), reads KeepWandering
        // and starts inactive.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // Makes the behaviour want to walk to the position (importance 5) the next time it moves.
        void AttractTo(const Engine::Vector3& position);

        const std::string& StateName() const { return machine.CurrentStateName(); }
        std::optional<Engine::Vector3> AttractTarget() const { return attractTarget; }
        bool KeepWandering() const { return keepWandering; }
        void KeepWandering(bool value) { keepWandering = value; }
        void ImportanceValue(float value) { importance = value; }
        // The generator the behaviour draws from (tests seed it).
        Engine::RandomGenerator& Random() { return random; }

    private:
        float Dt() const;
        void EnterMove();
        void UpdateLookAround();
        void UpdateFeed();
        void Restart(const char* state);

        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 0.0f;
        float feedTime = 0.0f;
        float lookTime = 0.0f;
        std::optional<Engine::Vector3> attractTarget;
        bool keepWandering = false;
    };

    // Walks to random points around the creature, pauses and grazes. Never loses interest entirely:
    // its importance stays between 1 and 2.5.
    class RoamBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the terrain, the hub, the model and the locomotion (all required); enters no state yet.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        TerrainSubsystem* terrain = nullptr;
        CreatureHub* hub = nullptr;
        CreatureModelComponent* model = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        float importance = 1.0f;
        float lastDt = 0.0f;
        float grazeTime = 0.0f;
        float pauseTime = 0.0f;
    };
} // namespace Game
