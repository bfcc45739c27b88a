#pragma once

#include "entity/Component.h"

namespace Game
{
    class CreatureHub;

    // The component through which a player or a creature digs, places and uses what it holds. For now
    // only its own creature, through which block placement reads the direction the creature looks;
    // digging, placing and the ray queries come with the player's control.
    class MinerComponent : public Entities::Component
    {
    public:
        CreatureHub* Creature() const { return creature; }
        void Creature(CreatureHub* value) { creature = value; }

    private:
        CreatureHub* creature = nullptr;
    };
} // namespace Game
