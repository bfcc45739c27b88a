#pragma once

#include <optional>

#include "entity/Component.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    class CreatureHub;
    class InventorySlots;

    // The component through which a player or a creature digs, places, uses and hits. For now its own
    // creature (block placement reads the direction it looks) and where its held item lives: the
    // entity's inventory (the first component that is one, none allowed) and the value in that
    // inventory's active slot; the actions come with the player's controls. What is being dug is
    // already here, for the crack overlay that shows it.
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

        // The face being dug; none while not digging.
        const std::optional<CellFace>& DigCellFace() const { return digCellFace; }
        void DigCellFace(const std::optional<CellFace>& value) { digCellFace = value; }
        // 0..1, 0 while not digging.
        float DigProgress() const { return digProgress; }
        void DigProgress(float value) { digProgress = value; }
        // Seconds since the dig started, 0 while not digging.
        float DigTime() const { return digTime; }
        void DigTime(float value) { digTime = value; }

    private:
        CreatureHub* creature = nullptr;
        std::optional<CellFace> digCellFace;
        float digProgress = 0.0f;
        float digTime = 0.0f;
        InventorySlots* inventory = nullptr;
    };
} // namespace Game
