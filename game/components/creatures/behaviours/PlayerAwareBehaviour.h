#pragma once

#include <functional>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class LocomotionComponent;
    class SkySubsystem;

    // The common ground of the behaviours that keep an eye on players: a machine stepped a few times
    // a second whose idle state forgets the player it watched, the best of the creatures within a
    // day or a night range, and the creature's murmurs and glances about while it goes.
    class PlayerAwareBehaviour : public CreatureBehaviour
    {
    public:
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        CreatureHub* Target() const { return target; }
        float StepLength() const { return steps.StepLength; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    protected:
        // Finds the clock, the sky, the bodies, the hub and the locomotion (required) and reads
        // DayRange and NightRange.
        void LoadRanges(Entities::ValueTree& values);
        // Adds the idle state, which forgets the importance and the player on entry and runs the
        // update while the machine idles.
        void AddInactiveState(std::function<void()> update);
        // The day range while the sky is brighter than 0.2, else the night range.
        float Range() const;
        // Of the creatures within the larger of the two ranges, the one with the highest score above
        // 0, or null.
        CreatureHub* FindBest(const std::function<float(CreatureHub*)>& score, float* bestScore = nullptr);
        // A murmur now and then (a tenth a second of steps) and a glance about at every step.
        void MurmurAndLookAround();

        GameClockSubsystem* clock = nullptr;
        SkySubsystem* sky = nullptr;
        BodyTrackingSubsystem* bodies = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        std::vector<BodyComponent*> bodyList;
        Engine::RandomGenerator random;
        ComponentRef<CreatureHub> target;
        float importance = 0.0f;
        float dayRange = 0.0f;
        float nightRange = 0.0f;
        BehaviourSteps steps;
    };
} // namespace Game
