#pragma once

#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/PlayerAwareBehaviour.h"

namespace Game
{
    class BodyTrackingSubsystem;
    class LocomotionComponent;
    class PlayerRegistrySubsystem;
    class WorldInfoSubsystem;

    // Notices a creature nearby (players above all), takes a small step toward it and stares at its
    // eyes for 6 to 12 s; at least 8 s pass between two stares.
    class StareBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the bodies, the hub and the locomotion (required) and reads StareRange.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        CreatureHub* FindStareTarget();
        float ScoreStareTarget(CreatureHub* candidate);

        CreatureHub* Target() const { return target; }
        void Target(CreatureHub* value) { target = value; }
        double StareEndTime() const { return stareEndTime; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateStare();

        GameClockSubsystem* clock = nullptr;
        BodyTrackingSubsystem* bodies = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        std::vector<BodyComponent*> bodyList;
        StateMachine machine;
        Engine::RandomGenerator random;
        ComponentRef<CreatureHub> target;
        float importance = 0.0f;
        float stareRange = 0.0f;
        double stareEndTime = 0.0;
    };

    // In the game modes above gentle a creature walks up to a player now and then and stops at a set
    // distance; at once while the player sleeps. Its machine steps every 1.25 to 1.75 s.
    class ApproachPlayerBehaviour : public PlayerAwareBehaviour
    {
    public:
        // Finds the world's settings, the clock, the sky, the bodies, the hub and the locomotion
        // (required) and reads DayRange, NightRange and StopDistance.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;

        float ScoreTarget(CreatureHub* candidate) const;
        CreatureHub* FindTarget();

    private:
        void UpdateInactive();
        void UpdateMove();

        WorldInfoSubsystem* worldInfo = nullptr;
        float stopDistance = 0.0f;
    };
} // namespace Game
