#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class CreatureSpawnSubsystem;
    class LocomotionComponent;

    // Keeps a creature near the live members of its herd (the creatures whose herd behaviour carries
    // the same herd name): the farther it strays from the herd's centre, the more it wants to walk
    // back, faster when far. When it is attacked it calls the defenders of its herd to chase the
    // attacker.
    class HerdBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the spawner of creatures, the hub and the locomotion (all required) and
        // reads HerdName, HerdingRange and DefendsHerd.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // The mean position of the live herd members within the herding range (the creature itself
        // among them); none without a herd name.
        std::optional<Engine::Vector3> HerdCentre() const;
        // Sends the defending members within 16 of the target after it, where their chase is free.
        void CallForHelp(CreatureHub* target, bool isPersistent, float maxRange, float maxChaseTime);

        const std::string& HerdName() const { return herdName; }
        void HerdName(const std::string& value) { herdName = value; }
        float HerdingRange() const { return herdingRange; }
        bool DefendsHerd() const { return defendsHerd; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateInactive();
        void EnterRegroup();
        void UpdateRegroup();

        CreatureSpawnSubsystem* spawner = nullptr;
        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        std::string herdName;
        float lastDt = 0.0f;
        float importance = 0.0f;
        Engine::Vector2 lookTarget;
        float herdingRange = 0.0f;
        bool defendsHerd = false;
    };
} // namespace Game
