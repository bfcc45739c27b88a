#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    class PlayerRegistrySubsystem;
    class UpdateSubsystem;

    // The game time of a running world: the step of every update pass, the game seconds since the
    // world was loaded, a speed factor, actions delayed in game time and a periodic test. The update
    // subsystem steps it once at the start of each pass. It also fast-forwards the game while every
    // living player sleeps and pauses it while every player asks for a pause. Not saved: the world's
    // total game time is kept elsewhere.
    class GameClockSubsystem : public Entities::Subsystem
    {
    public:
        GameClockSubsystem();
        ~GameClockSubsystem() override;

        // Finds the player registry and the update subsystem (required).
        void Load(Entities::ValueTree& values) override;

        double GameTime() const { return gameTime; }
        // The step of the current pass and of the pass before, in game seconds.
        float FrameDelta() const { return frameDelta; }
        float PreviousFrameDelta() const { return previousFrameDelta; }
        // 1 at normal speed, 0 while paused, above 1 fast; kept within 0..1024.
        float TimeSpeed() const { return timeSpeed; }
        void TimeSpeed(float value);
        // While present, replaces the real frame duration as the step.
        std::optional<float> FixedTimeStep() const { return fixedTimeStep; }
        void FixedTimeStep(std::optional<float> value) { fixedTimeStep = value; }

        // One step: the frame delta is the real frame duration (or the fixed step) times the speed, at
        // most 0.1 s (10 s when running fast); the game time advances by it, the delayed actions that
        // have come due run, and the sleep and pause states are decided for the next step.
        void Update();

        // Runs the action in the first step whose game time has reached the time; a negative time is
        // never reached.
        void QueueGameTimeDelayedExecution(double time, std::function<void()> action);
        // True in the one step in which game time minus offset reached or crossed a multiple of period.
        bool PeriodicGameTimeEvent(double period, double offset) const;

    private:
        struct DelayedAction
        {
            double Time;
            std::function<void()> Action;
        };

        void RunDelayedActions();
        void UpdateSleepAndPause();

        std::vector<DelayedAction> delayedActions;
        PlayerRegistrySubsystem* playerRegistry = nullptr;
        UpdateSubsystem* updateSubsystem = nullptr;
        double gameTime = 0.0;
        float frameDelta = 0.0f;
        float previousFrameDelta = 0.0f;
        float timeSpeed = 1.0f;
        std::optional<float> fixedTimeStep;
    };
} // namespace Game
