#pragma once

#include <optional>

#include "entity/Component.h"

namespace Game
{
    // A player's sleep. For now how far asleep the player is (0 awake .. 1 fully asleep), which the
    // game clock reads to fast-forward the night, and when the sleep began (none while awake), which
    // lays the player's figure down; falling asleep and waking come with the player.
    class SleepComponent : public Entities::Component
    {
    public:
        float SleepFactor() const { return sleepFactor; }
        void SleepFactor(float value) { sleepFactor = value; }
        std::optional<double> SleepStartTime() const { return sleepStartTime; }
        void SleepStartTime(std::optional<double> value) { sleepStartTime = value; }
        bool IsSleeping() const { return sleepStartTime.has_value(); }

    private:
        float sleepFactor = 0.0f;
        std::optional<double> sleepStartTime;
    };
} // namespace Game
