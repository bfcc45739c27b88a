#pragma once

#include "entity/Component.h"
#include "game/components/inventories/InventorySlots.h"

#include <vector>

namespace Game
{
    // The player's inventory in the creative mode: a few user slots at the front (the first ten can
    // show in the quick-access bar) and behind them one catalogue slot for every item value the
    // block types list, in catalogue order. Every filled slot reports 9999 items and taking items
    // normally leaves the slot as it was, so nothing runs out; putting items into a user slot
    // replaces its value. Saves the active slot, the catalogue's category and page (for the creative
    // panel) and the user slots' values; the catalogue is rebuilt on every load.
    class CreativeInventory : public Entities::Component, public InventorySlots
    {
    public:
        // What a filled slot reports, and how much a slot takes (9999 x 9999).
        static constexpr int UnlimitedCount = 9999;
        static constexpr int UnlimitedCapacity = 99980001;
        static constexpr int BarSlotsCount = 10;

        Entities::EntityContainer* Container() const override { return Component::Container(); }
        int SlotsCount() const override { return static_cast<int>(slots.size()); }
        int VisibleSlotsCount() const override { return visibleSlotsCount; }
        // Clamped to 0..10; the slots that leave the bar are emptied, one item of each dropped in
        // front of the player.
        void VisibleSlotsCount(int value) override;
        int ActiveSlotIndex() const override { return activeSlotIndex; }
        // Negative gives 0; others are kept below VisibleSlotsCount.
        void ActiveSlotIndex(int value) override;
        int GetSlotValue(int slotIndex) const override;
        int GetSlotCount(int slotIndex) const override;
        int GetSlotCapacity(int slotIndex, int value) const override;
        int GetSlotProcessCapacity(int slotIndex, int value) override;
        // A user slot takes the value (the count does not matter); other slots take nothing.
        void AddSlotItems(int slotIndex, int value, int count) override;
        void ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                              int& processedCount) override;
        // A user slot empties for a unique item or a request of 9999; always 1.
        int RemoveSlotItems(int slotIndex, int count) override;
        // Nothing: the catalogue is not dropped.
        void DropAllItems(const Engine::Vector3& position) override;

        int OpenSlotsCount() const { return openSlotsCount; }
        void OpenSlotsCount(int value) { openSlotsCount = value; }
        // The creative panel's category and page.
        int CategoryIndex() const { return categoryIndex; }
        void CategoryIndex(int value) { categoryIndex = value; }
        int PageIndex() const { return pageIndex; }
        void PageIndex(int value) { pageIndex = value; }

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        // Every catalogue value of the block table in catalogue order.
        static std::vector<int> CatalogValues();

    private:
        bool IsUserSlot(int slotIndex) const { return slotIndex >= 0 && slotIndex < openSlotsCount; }

        std::vector<int> slots;
        int activeSlotIndex = 0;
        int visibleSlotsCount = BarSlotsCount;
        int openSlotsCount = 0;
        int categoryIndex = 0;
        int pageIndex = 0;
    };
} // namespace Game
