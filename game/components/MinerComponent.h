#pragma once

#include "entity/Component.h"

namespace Game
{
    class CreatureHub;
    class InventorySlots;

    // The component through which a player or a creature digs, places, uses and hits. For now its own
    // creature (block placement reads the direction it looks) and where its held item lives: the
    // entity's inventory (the first component that is one, none allowed) and the value in that
    // inventory's active slot; the actions come with the player's controls.
    class MinerComponent : public Entities::Component
    {
    public:
        CreatureHub* Creature() const { return creature; }
        void Creature(CreatureHub* value) { creature = value; }
        InventorySlots* Inventory() const { return inventory; }
        void Inventory(InventorySlots* value) { inventory = value; }
        // 0 without an inventory, else the value in its active slot.
        int ActiveBlockValue() const;

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

    private:
        CreatureHub* creature = nullptr;
        InventorySlots* inventory = nullptr;
    };
} // namespace Game
