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

        PlayerComponent* Player() const { return player; }
        void Player(PlayerComponent* value) { player = value; }

    private:
        PlayerComponent* player = nullptr;
    };
} // namespace Game
