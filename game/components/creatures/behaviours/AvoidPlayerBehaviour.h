#pragma once

#include "game/components/creatures/behaviours/PlayerAwareBehaviour.h"

namespace Game
{
    // A shy creature keeping away from players: every half second it finds the nearest living player
    // within its day or night range, wants to move away the more the nearer the player is, and runs to
    // a point 10 away from the player, faster when the player is close.
    class AvoidPlayerBehaviour : public PlayerAwareBehaviour
    {
    public:
        // Finds the clock, the sky, the bodies, the hub and the locomotion (required) and reads
        // DayRange and NightRange.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Update(float dt) override;

        // 1 at the player, 0 at the range and beyond, 0 for anything but a living player.
        float ScoreTarget(CreatureHub* candidate) const;
        CreatureHub* FindTarget(float& score);
        void SetImportance(float score);

    private:
        void UpdateMove();
    };
} // namespace Game
