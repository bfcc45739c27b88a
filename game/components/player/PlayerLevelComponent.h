#pragma once

#include "entity/Component.h"

namespace Game
{
    class PlayerComponent;

    // Turns a player's experience into the level kept in the player's record. For now the
    // experience rule itself; the periodic experience, the level's attribute factors, the fanfare
    // and the display come with the player.
    class PlayerLevelComponent : public Entities::Component
    {
    public:
        // Each unit raises the level by 0.011 / 1.08^(whole levels gained): about 91 units make the
        // first level, each further level 8 % more. The sound comes with the world's sounds.
        void AddExperience(int count, bool playSound);

        // Finds the player's central component (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // How the level strengthens the player. For now all stay 1 unless set: the level's effect comes
        // with the player's attributes. Strength multiplies the player's blows and digging, resilience
        // divides the blows the player takes.
        float StrengthFactor() const { return strengthFactor; }
        void StrengthFactor(float value) { strengthFactor = value; }
        float ResilienceFactor() const { return resilienceFactor; }
        void ResilienceFactor(float value) { resilienceFactor = value; }
        float SpeedFactor() const { return speedFactor; }
        void SpeedFactor(float value) { speedFactor = value; }

        PlayerComponent* Player() const { return player; }
        void Player(PlayerComponent* value) { player = value; }

    private:
        PlayerComponent* player = nullptr;
        float strengthFactor = 1.0f;
        float resilienceFactor = 1.0f;
        float speedFactor = 1.0f;
    };
} // namespace Game
