/*
 * Advances the game time by one scaled and capped step per call.
 */
#include "game/subsystems/GameClockSubsystem.h"

#include <algorithm>

#include "engine/platform/Time.h"

namespace Game
{
    void GameClockSubsystem::TimeSpeed(float value)
    {
        timeSpeed = std::clamp(value, 0.0f, 1024.0f);
    }

    void GameClockSubsystem::Update()
    {
        previousFrameDelta = frameDelta;
        float limit = timeSpeed > 1.0f ? 10.0f : 0.1f;
        float step = fixedTimeStep ? *fixedTimeStep : Engine::Time::FrameDuration;
        // The cap applies after scaling: a 0.5 s frame gives 0.1 at speed 1, but 1.0 at speed 2.
        frameDelta = std::min(limit, step * timeSpeed);
        gameTime += frameDelta;
    }
} // namespace Game
