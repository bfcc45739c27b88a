#pragma once

#include <vector>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/components/inventories/InventorySlots.h"

namespace Game
{
    class BlockBehaviourSubsystem;
    class PlayerComponent;

    // One slot of a slot inventory. A slot whose Count is 0 is empty and reads as value 0, whatever
    // Value it keeps.
    struct InventorySlot
    {
        int Value = 0;
        int Count = 0;
    };

    // The base of the inventories that keep their items as a plain row of slots (the player's, the
    // crafting grid, the furnace, the dispenser...). Any slot takes any item up to the item's stack
    // limit. Its values: the int "SlotsCount" (from the template) and the tree "Slots" holding a
    // "Slot<i>" tree {"Value", "Count"} for every filled slot. It has no update.
    class SlotInventory : public Entities::Component, public InventorySlots
    {
    public:
        // The tree of saved slots, and the item's cell value in one slot's tree (the world-format
        // upgrades rewrite these values too).
        static constexpr const char* SlotsKey = "Slots";
        static constexpr const char* SlotValueKey = "Value";

        SlotInventory();

        // Gives the slot (or, with a block entity, the nearest) player that works with this inventory.
        PlayerComponent* FindInteractingPlayer() const;

        // The slot that should take one more item of the value: the first stack of it that is not
        // full, else the first empty slot that takes it, else -1.
        static int FindAcquireSlotForItem(InventorySlots& inventory, int value);
        // Adds the items one at a time, each where FindAcquireSlotForItem says; how many did not fit.
        static int AcquireItems(InventorySlots& inventory, int value, int count);
        // The first handler of the item already in the slot (in the registry's order) that would
        // process the offered value, with its capacity; null, capacity 0, when the slot is empty or
        // no handler takes the value. Every inventory that lets items process items asks this.
        static BlockBehaviourSubsystem* FindProcessingHandler(InventorySlots& inventory, int slotIndex, int value,
                                                              int& capacity);
        // Empties the slot into the world as one dropped item with the velocity.
        static void DropSlotItems(InventorySlots& inventory, int slotIndex, const Engine::Vector3& position,
                                  const Engine::Vector3& velocity);

        Entities::EntityContainer* Container() const override { return Component::Container(); }
        int SlotsCount() const override;
        int VisibleSlotsCount() const override;
        void VisibleSlotsCount(int value) override;
        int ActiveSlotIndex() const override;
        void ActiveSlotIndex(int value) override;
        int GetSlotValue(int slotIndex) const override;
        int GetSlotCount(int slotIndex) const override;
        int GetSlotCapacity(int slotIndex, int value) const override;
        int GetSlotProcessCapacity(int slotIndex, int value) override;
        // An invalid-operation error, changing nothing, when the slot holds another item or the items
        // do not fit.
        void AddSlotItems(int slotIndex, int value, int count) override;
        void ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                              int& processedCount) override;
        int RemoveSlotItems(int slotIndex, int count) override;
        // Every slot, filled or not, draws a random throw (speed 5..10, mostly upwards).
        void DropAllItems(const Engine::Vector3& position) override;

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    protected:
        bool IsSlotInRange(int slotIndex) const
        {
            return slotIndex >= 0 && slotIndex < static_cast<int>(slots.size());
        }
        std::vector<InventorySlot>& Slots() { return slots; }
        const std::vector<InventorySlot>& Slots() const { return slots; }

    private:
        std::vector<InventorySlot> slots;
        Engine::RandomGenerator random;
    };

    // A slot inventory with nothing of its own (chests and other plain containers).
    class PlainSlotInventory : public SlotInventory
    {
    };
} // namespace Game
