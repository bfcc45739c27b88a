#pragma once

#include "entity/Component.h"

namespace Game
{
    class CreatureHub;

    // The fire an entity may catch: how long it burns on and who set it alight. For now the burning
    // state that the health reads and that others set and put out; the touch tests, the flames, the
    // fire sound and water putting it out come with the fires.
    class BurningComponent : public Entities::Component
    {
    public:
        // Reads "BurnTime": a positive value sets the entity on fire for that long.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        bool IsBurning() const { return burnTime > 0.0f; }
        // A running fire keeps its first attacker and only burns longer.
        void SetOnFire(CreatureHub* attacker, float duration);
        void Extinguish();

        float BurnTime() const { return burnTime; }
        CreatureHub* Attacker() const { return attacker; }
        void Attacker(CreatureHub* value) { attacker = value; }
        bool IsTouchingFire() const { return isTouchingFire; }
        void IsTouchingFire(bool value) { isTouchingFire = value; }

    private:
        CreatureHub* attacker = nullptr;
        float burnTime = 0.0f;
        bool isTouchingFire = false;
    };
} // namespace Game
