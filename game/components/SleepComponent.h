#pragma once

#include "entity/Component.h"

namespace Game
{
    // A player's sleep. For now only how far asleep the player is (0 awake .. 1 fully asleep), which
    // the game clock reads to fast-forward the night; falling asleep and waking come with the player.
    class SleepComponent : public Entities::Component
    {
    public:
        float SleepFactor() const { return sleepFactor; }
        void SleepFactor(float value) { sleepFactor = value; }

    private:
        float sleepFactor = 0.0f;
    };
} // namespace Game
