#pragma once

#include <algorithm>

namespace Engine
{
    struct Vector3;
}

namespace Entities
{
    class EntityContainer;
}

namespace Game
{
    // What every inventory offers, whatever it keeps: a row of slots, each holding one kind of item
    // (a cell value, 0 = none) with a count. Whoever moves items (the inventory widgets, the player's
    // components, block handlers, picked-up items) talks to inventories only through this. Slot
    // indices outside 0..SlotsCount-1 are not errors: queries answer 0 and changes are ignored (one
    // inventory, the worn clothing, says otherwise). Main thread only.
    class InventorySlots
    {
    public:
        virtual ~InventorySlots() = default;

        // The container of the inventory's entity (dropping items finds its subsystems there).
        virtual Entities::EntityContainer* Container() const = 0;
        virtual int SlotsCount() const = 0;
        // How many of the first slots the quick-access bar shows; inventories without a bar ignore
        // the setter.
        virtual int VisibleSlotsCount() const = 0;
        virtual void VisibleSlotsCount(int value) = 0;
        // The slot whose item the entity holds, -1 for none.
        virtual int ActiveSlotIndex() const = 0;
        virtual void ActiveSlotIndex(int value) = 0;
        // 0 when the slot is empty or out of range.
        virtual int GetSlotValue(int slotIndex) const = 0;
        virtual int GetSlotCount(int slotIndex) const = 0;
        // How many items of the value the slot may hold in all, those in it included; 0: none.
        virtual int GetSlotCapacity(int slotIndex, int value) const = 0;
        // How many items of the value dropped onto the slot it would transform instead of storing.
        virtual int GetSlotProcessCapacity(int slotIndex, int value) = 0;
        // Callers first check that the slot is empty or holds the value and that the items fit.
        virtual void AddSlotItems(int slotIndex, int value, int count) = 0;
        // Processes processCount of a hand of count items dropped onto the slot; the outputs go back to
        // the hand in place of the processed items ((0, 0): they were used up).
        virtual void ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                                      int& processedCount) = 0;
        // Removes up to count items; the number removed.
        virtual int RemoveSlotItems(int slotIndex, int count) = 0;
        // Throws the items into the world as dropped items around the position.
        virtual void DropAllItems(const Engine::Vector3& position) = 0;

        // The first slot that can take one more item of the value (empty, or holding the same item
        // below its capacity); -1 when none can.
        static int FindAcceptableSlot(const InventorySlots& inventory, int value)
        {
            for (int i = 0; i < inventory.SlotsCount(); ++i)
            {
                int count = inventory.GetSlotCount(i);
                if ((count <= 0 || inventory.GetSlotValue(i) == value) &&
                    std::max(count, 0) < inventory.GetSlotCapacity(i, value))
                    return i;
            }
            return -1;
        }
    };
} // namespace Game
