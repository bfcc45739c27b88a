/*
 * Stores items as a row of value and count pairs and supplies the shared algorithms for placing,
 * processing and dropping them. The static helpers work through the InventorySlots interface, so
 * they respect the limits of whichever inventory is passed in, while the members touch the row
 * directly. Readers go through GetSlotValue and GetSlotCount, which hide leftover values and
 * negative counts, so a slot is emptied by its count alone. Load sizes the row before filling it,
 * and Save writes just the filled slots.
 */
#include "game/components/inventories/SlotInventory.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        constexpr const char* SlotsCountKey = "SlotsCount";
        constexpr const char* SlotKeyPrefix = "Slot";
        constexpr const char* CountKey = "Count";
    }

    BlockBehaviourSubsystem* SlotInventory::FindProcessingHandler(InventorySlots& inventory, int slotIndex, int value,
                                                                  int& capacity)
    {
        // Set before any early return, so a null result comes with capacity 0 and
        // GetSlotProcessCapacity can ignore the handler.
        capacity = 0;
        int count = inventory.GetSlotCount(slotIndex);
        int slotValue = inventory.GetSlotValue(slotIndex);
        if (count <= 0 || slotValue == 0)
            return nullptr;
        auto* registry = inventory.Container()->FindSubsystem<BlockBehaviourRegistry>(true);
        // The handlers are chosen by the item lying in the slot, not by the offered value; the
        // offered value is what each of them is asked about.
        for (BlockBehaviourSubsystem* handler : registry->HandlersOf(CellValue::Content(slotValue)))
        {
            int answer = handler->GetProcessInventoryItemCapacity(inventory, slotIndex, value);
            if (answer > 0)
            {
                capacity = answer;
                return handler;
            }
        }
        return nullptr;
    }

    SlotInventory::SlotInventory() = default;

    int SlotInventory::SlotsCount() const
    {
        return static_cast<int>(slots.size());
    }

    int SlotInventory::VisibleSlotsCount() const
    {
        return SlotsCount();
    }

    void SlotInventory::VisibleSlotsCount(int) {}

    int SlotInventory::ActiveSlotIndex() const
    {
        return -1;
    }

    void SlotInventory::ActiveSlotIndex(int) {}

    int SlotInventory::GetSlotValue(int slotIndex) const
    {
        // An emptied slot keeps its old Value, so the count has to be tested before the value is
        // given out.
        if (!IsSlotInRange(slotIndex) || slots[static_cast<size_t>(slotIndex)].Count <= 0)
            return 0;
        return slots[static_cast<size_t>(slotIndex)].Value;
    }

    int SlotInventory::GetSlotCount(int slotIndex) const
    {
        // A count below zero (a damaged or edited world) reads as an empty slot.
        return IsSlotInRange(slotIndex) ? std::max(slots[static_cast<size_t>(slotIndex)].Count, 0) : 0;
    }

    int SlotInventory::GetSlotCapacity(int slotIndex, int value) const
    {
        return IsSlotInRange(slotIndex) ? BlockRegistry::Block(value)->MaxStacking : 0;
    }

    int SlotInventory::GetSlotProcessCapacity(int slotIndex, int value)
    {
        int capacity = 0;
        FindProcessingHandler(*this, slotIndex, value, capacity);
        return capacity;
    }

    void SlotInventory::AddSlotItems(int slotIndex, int value, int count)
    {
        if (count < 1 || !IsSlotInRange(slotIndex))
            return;
        int stored = GetSlotCount(slotIndex);
        // Both checks come before the first write, so a throw leaves the slot as it was. With a
        // limit of 40 and 38 stored, adding 2 passes and adding 3 throws. The leftover value of an
        // empty slot is not compared, and the capacity call is virtual, so a derived inventory's
        // limit applies here as well.
        if ((stored != 0 && GetSlotValue(slotIndex) != value) || GetSlotCapacity(slotIndex, value) < count + stored)
            throw Engine::InvalidOperationException("The items cannot be added to the inventory slot.");
        InventorySlot& slot = slots[static_cast<size_t>(slotIndex)];
        slot.Value = value;
        slot.Count = stored + count;
    }

    void SlotInventory::ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                                         int& processedCount)
    {
        int capacity = 0;
        if (BlockBehaviourSubsystem* handler = FindProcessingHandler(*this, slotIndex, value, capacity))
        {
            // The handler gets the whole offered count, but may process no more than its own
            // capacity: a capacity of 5 and a processCount of 8 give 5.
            handler->ProcessInventoryItem(*this, slotIndex, value, count, std::min(capacity, processCount),
                                          processedValue, processedCount);
            return;
        }
        // With no handler the offered items are handed back unchanged.
        processedValue = value;
        processedCount = count;
    }

    int SlotInventory::RemoveSlotItems(int slotIndex, int count)
    {
        if (!IsSlotInRange(slotIndex))
            return 0;
        // Asking for 8 from a slot of 5 removes 5, and the caller learns the real number from the
        // result.
        int removed = std::min(count, GetSlotCount(slotIndex));
        // A negative request removes nothing: the count never grows through a removal.
        removed = std::max(removed, 0);
        InventorySlot& slot = slots[static_cast<size_t>(slotIndex)];
        // Counted from GetSlotCount rather than the raw field, so a negative stored count becomes
        // 0 here. Value stays behind and is ignored while the count is 0.
        slot.Count = GetSlotCount(slotIndex) - removed;
        return removed;
    }

    void SlotInventory::DropAllItems(const Engine::Vector3& position)
    {
        for (int i = 0; i < SlotsCount(); ++i)
        {
            // The draws are separate statements because C++ does not fix the order in which call
            // arguments are evaluated; the sequence of random numbers would otherwise depend on
            // the compiler.
            float speed = random.Float(5.0f, 10.0f);
            float x = random.Float(-1.0f, 1.0f);
            // At least 1, so the vector handed to Normalize can never have zero length.
            float y = random.Float(1.0f, 2.0f);
            float z = random.Float(-1.0f, 1.0f);
            DropSlotItems(*this, i, position, speed * Engine::Vector3::Normalize(Engine::Vector3(x, y, z)));
        }
    }

    PlayerComponent* SlotInventory::FindInteractingPlayer() const
    {
        // The inventory of a player is worked by that player; that of a block by the player nearest
        // to the block.
        Entities::Entity* owner = Entity();
        if (owner == nullptr)
            return nullptr;
        if (PlayerComponent* player = owner->FindComponent<PlayerComponent>())
            return player;
        // The registry is looked up as optional here, and without one the search ends in null.
        if (BlockEntityComponent* block = owner->FindComponent<BlockEntityComponent>())
            if (auto* registry = Container()->FindSubsystem<PlayerRegistrySubsystem>(false))
            {
                Engine::Point3 cell = block->Coordinates();
                return registry->FindNearestPlayerComponent(Engine::Vector3(
                    static_cast<float>(cell.X), static_cast<float>(cell.Y), static_cast<float>(cell.Z)));
            }
        return nullptr;
    }

    int SlotInventory::FindAcquireSlotForItem(InventorySlots& inventory, int value)
    {
        int count = inventory.SlotsCount();
        // Started stacks are searched through the whole row first, so an item joins a stack in
        // slot 9 even when slot 0 is empty.
        for (int i = 0; i < count; ++i)
        {
            int stored = inventory.GetSlotCount(i);
            if (stored > 0 && inventory.GetSlotValue(i) == value && stored < inventory.GetSlotCapacity(i, value))
                return i;
        }
        // The capacity test skips empty slots that refuse the item, such as the hidden bar slots
        // of a player.
        for (int i = 0; i < count; ++i)
            if (inventory.GetSlotCount(i) == 0 && inventory.GetSlotCapacity(i, value) > 0)
                return i;
        return -1;
    }

    int SlotInventory::AcquireItems(InventorySlots& inventory, int value, int count)
    {
        // The slot is searched anew for each item, so a stack that fills up spills into the next
        // slot. With a limit of 40, a stack of 39 and one empty slot, 3 items go 1 to the stack
        // and 2 to the empty slot, and 0 is returned.
        while (count > 0)
        {
            int slot = FindAcquireSlotForItem(inventory, value);
            if (slot < 0)
                break;
            inventory.AddSlotItems(slot, value, 1);
            --count;
        }
        return count;
    }

    void SlotInventory::DropSlotItems(InventorySlots& inventory, int slotIndex, const Engine::Vector3& position,
                                      const Engine::Vector3& velocity)
    {
        int count = inventory.GetSlotCount(slotIndex);
        if (count <= 0)
            return;
        // Read before the removal, because an emptied slot reads as value 0.
        int value = inventory.GetSlotValue(slotIndex);
        int removed = inventory.RemoveSlotItems(slotIndex, count);
        if (removed <= 0)
            return;
        // The dropped item carries the number really removed, not the count asked for, so an
        // inventory that gives up fewer items creates no extra ones.
        inventory.Container()->FindSubsystem<DroppedItemSubsystem>(true)->AddDroppedItem(value, removed, position,
                                                                                       velocity, std::nullopt);
    }

    void SlotInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        // The bound keeps a damaged count from sizing the row below zero or beyond MaxSlots.
        int count = values.GetBoundedValue(SlotsCountKey, 0, WorldLimits::MaxSlots);
        // Replaces the whole row, so nothing from before the load survives and slots without a
        // saved tree stay empty.
        slots.assign(static_cast<size_t>(count), InventorySlot{});
        Entities::ValueTree& saved = values.GetTree(SlotsKey);
        for (size_t i = 0; i < slots.size(); ++i)
            if (Entities::ValueTree* slot = saved.FindTree(SlotKeyPrefix + std::to_string(i)))
            {
                // A slot saved with no items (a damaged or edited world) loads empty.
                int value = slot->GetValue<int>(SlotValueKey);
                int stored = slot->GetValue<int>(CountKey);
                if (stored > 0)
                    slots[i] = InventorySlot{value, stored};
            }
    }

    void SlotInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        auto saved = std::make_shared<Entities::ValueTree>();
        for (size_t i = 0; i < slots.size(); ++i)
        {
            if (slots[i].Count <= 0)
                continue;
            auto slot = std::make_shared<Entities::ValueTree>();
            slot->SetValue(SlotValueKey, slots[i].Value);
            slot->SetValue(CountKey, slots[i].Count);
            // The name carries the slot's index, so gaps survive: with slots 0 and 3 filled, only
            // "Slot0" and "Slot3" are written, and Load puts them back in the same places.
            saved->SetValue(SlotKeyPrefix + std::to_string(i), std::move(slot));
        }
        values.SetValue(SlotsKey, std::move(saved));
    }
} // namespace Game
