#pragma once

#include "game/components/inventories/SlotInventory.h"

namespace Game
{
    // The player's inventory outside the creative mode: slots 0..9 are the quick-access bar, the
    // rest the backpack. One bar slot is active (its item is held); only the first VisibleSlotsCount
    // (0..10) bar slots can be used, and hidden ones take nothing. Saves "ActiveSlotIndex" besides
    // the slots.
    class PlayerInventory : public SlotInventory
    {
    public:
        static constexpr int BarSlotsCount = 10;

        int ActiveSlotIndex() const override { return activeSlotIndex; }
        // Negative values give 0; others are kept below VisibleSlotsCount (so -1 while no slot shows).
        void ActiveSlotIndex(int value) override;
        int VisibleSlotsCount() const override { return visibleSlotsCount; }
        // Clamped to 0..10. Lowering it drops the items of the bar slots that disappear in front of
        // the player (when the entity has a frame; otherwise they stay, unusable).
        void VisibleSlotsCount(int value) override;
        // 0 for hidden bar slots; otherwise the item's stack limit.
        int GetSlotCapacity(int slotIndex, int value) const override;

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        int activeSlotIndex = 0;
        int visibleSlotsCount = BarSlotsCount;
    };
} // namespace Game
