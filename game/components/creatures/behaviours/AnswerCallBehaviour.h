#pragma once

#include "engine/math/RandomGenerator.h"
#include "game/common/StateMachine.h"
#include "game/components/creatures/behaviours/CreatureBehaviour.h"

namespace Game
{
    class FrameComponent;
    class LocomotionComponent;

    // A creature that comes when it is called (a whistle hands it its caller): if it answers calls it
    // answers half a second later with its voice and walks to a point beside the caller, at a side
    // offset of its own. It gives up after 30 s, when stuck, or 6 s after arriving.
    class AnswerCallBehaviour : public CreatureBehaviour
    {
    public:
        // Finds the clock, the hub and the locomotion (required) and reads AnswersCalls (the older
        // key IsEnabled where it is absent; true when both are).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float) override { machine.Update(); }
        float Importance() const override { return importance; }
        std::string DebugText() const override { return machine.CurrentStateName(); }

        bool AnswersCalls() const { return answersCalls; }
        void AnswersCalls(bool value) { answersCalls = value; }
        // Whose position the creature walks to; null when there is none or it has left the world.
        FrameComponent* Caller() const { return caller; }
        void Caller(FrameComponent* value) { caller = value; }
        void MoveToCaller(bool force);

        double AnswerTime() const { return answerTime; }
        const std::string& StateName() const { return machine.CurrentStateName(); }

    private:
        void UpdateGoToCaller();

        GameClockSubsystem* clock = nullptr;
        CreatureHub* hub = nullptr;
        LocomotionComponent* locomotion = nullptr;
        StateMachine machine;
        Engine::RandomGenerator random;
        ComponentRef<FrameComponent> caller;
        float importance = 0.0f;
        bool answersCalls = true;
        double answerTime = 0.0;
        double arrivalTime = 0.0;
    };
} // namespace Game
