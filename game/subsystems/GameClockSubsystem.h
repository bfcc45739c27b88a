#pragma once

#include <optional>

#include "entity/Subsystem.h"

namespace Game
{
    // The game time of a running world: the step of every update pass, the game seconds since the
    // world was loaded and a speed factor. The update subsystem steps it once at the start of each
    // pass. Not saved: the world's total game time is kept elsewhere.
    class GameClockSubsystem : public Entities::Subsystem
    {
    public:
        GameClockSubsystem() = default;

        double GameTime() const { return gameTime; }
        // The step of the current pass and of the pass before, in game seconds.
        float FrameDelta() const { return frameDelta; }
        float PreviousFrameDelta() const { return previousFrameDelta; }
        // 1 at normal speed, 0 while paused; kept within 0..1024.
        float TimeSpeed() const { return timeSpeed; }
        void TimeSpeed(float value);
        // While present, replaces the real frame duration as the step (the clock is stepped or frozen).
        std::optional<float> FixedTimeStep() const { return fixedTimeStep; }
        void FixedTimeStep(std::optional<float> value) { fixedTimeStep = value; }

        // One step: the frame delta is the real frame duration (or the fixed step) times the speed,
        // at most 0.1 s (10 s when running fast), and the game time advances by it.
        void Update();

    private:
        double gameTime = 0.0;
        float frameDelta = 0.0f;
        float previousFrameDelta = 0.0f;
        float timeSpeed = 1.0f;
        std::optional<float> fixedTimeStep;
    };
} // namespace Game
