#pragma once

#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class BodyTrackingSubsystem;
    class LocomotionComponent;
    class SkySubsystem;

    // A shy creature keeping away from players: every half second it finds the nearest living player
    // within its day or night range, wants to move away the more the nearer the player is, and runs to
    // a point 10 away from the player, faster when the player is close.
    class AvoidPlayerBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the sky, the bodies, the hub and the locomotion (required) and reads
        // DayRange and NightRange.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        // 1 at the player, 0 at the range and beyond, 0 for anything but a living player.
        float ScoreTarget(CreatureHub* candidate) const;
        CreatureHub* FindTarget(float& score);
        void SetImportance(float score);

        CreatureHub* Target() const { return target; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateMove();

        GameClockSubsystem* clock = nullptr;
        SkySubsystem* sky = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        std::vector<BodyComponent*> bodies;
        Engine::RandomGenerator random;
        ComponentRef<CreatureHub> target;
        float importance = 0.0f;
        float dayRange = 0.0f;
        float nightRange = 0.0f;
        BehaviourSteps steps;
    };
} // namespace Game
