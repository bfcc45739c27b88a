/*
 * Implements an inventory of endless items: one list of slots holds the player's own slots first
 * and a catalogue of the registered blocks' items after them. A slot stores only an item value,
 * and its count is derived as either nothing or the unlimited amount. Changes reach only the user
 * slots, so the catalogue can be taken from without running out. Loading rebuilds the catalogue
 * from the block registry and then lays the saved user slots over the empty ones, which is why
 * saving writes the user slots alone.
 */
#include "game/components/inventories/CreativeInventory.h"

#include <algorithm>
#include <string>

#include "engine/math/Matrix.h"
#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        // These keys name the entries in saved data, so Load and Save must use the same ones.
        constexpr const char* CreativeActiveSlotIndexKey = "ActiveSlotIndex";
        constexpr const char* OpenSlotsCountKey = "OpenSlotsCount";
        constexpr const char* CategoryIndexKey = "CategoryIndex";
        constexpr const char* PageIndexKey = "PageIndex";
        constexpr const char* CreativeSlotKeyPrefix = "Slot";

        bool IsUnique(int value)
        {
            return BlockRegistry::Block(CellValue::Content(value))->IsUniqueItem;
        }
    } // namespace

    std::vector<int> CreativeInventory::CatalogValues()
    {
        std::span<BlockType* const> table = BlockRegistry::GetBlocks();
        // Sorts a copy, which leaves the registry's table in its own order. The stable sort keeps
        // blocks of equal CatalogOrder in registry order, so the catalogue comes out the same each
        // time.
        std::vector<const BlockType*> ordered(table.begin(), table.end());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const BlockType* a, const BlockType* b) { return a->CatalogOrder < b->CatalogOrder; });
        std::vector<int> values;
        for (const BlockType* block : ordered)
            for (int value : block->EnumerateCatalogValues())
                values.push_back(value);
        return values;
    }

    void CreativeInventory::VisibleSlotsCount(int value)
    {
        value = std::clamp(value, 0, BarSlotsCount);
        if (value == visibleSlotsCount)
            return;
        visibleSlotsCount = value;
        // Setting the active index to itself applies the limit again: after shrinking from 10
        // visible slots to 6, an active index of 8 becomes 5.
        ActiveSlotIndex(ActiveSlotIndex());
        auto* frame = Entity() != nullptr ? Entity()->FindComponent<FrameComponent>() : nullptr;
        // Without a frame there is no place to drop items at, so the hidden slots keep what they
        // hold.
        if (frame == nullptr)
            return;
        Engine::Vector3 position = frame->Position() + Engine::Vector3(0.0f, 0.5f, 0.0f);
        Engine::Vector3 velocity = 1.0f * Engine::Matrix::CreateFromQuaternion(frame->Rotation()).Forward();
        // Empties the bar slots that are now hidden, throwing the items forward from half a unit
        // above the frame's position.
        for (int slot = visibleSlotsCount; slot < BarSlotsCount; ++slot)
            SlotInventory::DropSlotItems(*this, slot, position, velocity);
    }

    void CreativeInventory::ActiveSlotIndex(int value)
    {
        // With 10 visible slots, 12 becomes 9 and -3 becomes 0.
        activeSlotIndex = value < 0 ? 0 : std::min(value, visibleSlotsCount - 1);
    }

    int CreativeInventory::GetSlotValue(int slotIndex) const
    {
        // An index outside the list reads as an empty slot, and GetSlotCount relies on this for
        // its 0.
        if (slotIndex < 0 || slotIndex >= SlotsCount())
            return 0;
        return slots[static_cast<size_t>(slotIndex)];
    }

    int CreativeInventory::GetSlotCount(int slotIndex) const
    {
        return GetSlotValue(slotIndex) != 0 ? UnlimitedCount : 0;
    }

    int CreativeInventory::GetSlotCapacity(int slotIndex, int value) const
    {
        // Tested first, so a hidden bar slot takes nothing, whatever kind of slot it is.
        if (slotIndex >= visibleSlotsCount && slotIndex < BarSlotsCount)
            return 0;
        if (IsUserSlot(slotIndex))
            return UnlimitedCapacity;
        return IsUnique(value) ? UnlimitedCount : UnlimitedCapacity;
    }

    int CreativeInventory::GetSlotProcessCapacity(int slotIndex, int value)
    {
        int capacity = 0;
        // The handler, when there is one, sets the capacity through the reference; it stays 0
        // otherwise.
        SlotInventory::FindProcessingHandler(*this, slotIndex, value, capacity);
        if (capacity > 0)
            return capacity;
        // With no handler, a catalogue slot still accepts everything for processing, which is how
        // ProcessSlotItems gets to discard it. A user slot offers nothing to process.
        return IsUserSlot(slotIndex) ? 0 : UnlimitedCount;
    }

    // The count is ignored because a slot keeps no amounts: adding 1 or 40 of an item leaves the
    // same state. Adding to a catalogue slot changes nothing.
    void CreativeInventory::AddSlotItems(int slotIndex, int value, int)
    {
        if (IsUserSlot(slotIndex))
            slots[static_cast<size_t>(slotIndex)] = value;
    }

    void CreativeInventory::ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                                             int& processedCount)
    {
        int capacity = 0;
        if (BlockBehaviourSubsystem* handler = SlotInventory::FindProcessingHandler(*this, slotIndex, value, capacity))
        {
            // The handler is never asked to process more than the capacity it reported.
            handler->ProcessInventoryItem(*this, slotIndex, value, count, std::min(capacity, processCount),
                                          processedValue, processedCount);
            return;
        }
        // Items dropped on the catalogue vanish; a user slot gives them back.
        processedValue = IsUserSlot(slotIndex) ? value : 0;
        processedCount = IsUserSlot(slotIndex) ? count : 0;
    }

    int CreativeInventory::RemoveSlotItems(int slotIndex, int count)
    {
        if (IsUserSlot(slotIndex))
        {
            int& value = slots[static_cast<size_t>(slotIndex)];
            // An ordinary item stays in the slot when fewer than UnlimitedCount are taken, so it
            // can be taken again and again. A unique item leaves with the first removal, and so
            // does anything when the whole unlimited count is asked for.
            if (value != 0 && (IsUnique(value) || count >= UnlimitedCount))
                value = 0;
        }
        return 1;
    }

    // Drops nothing and leaves the slots as they are.
    void CreativeInventory::DropAllItems(const Engine::Vector3&) {}

    void CreativeInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        activeSlotIndex = values.GetValue<int>(CreativeActiveSlotIndexKey);
        // Bounded before use, because this number sizes the slot list below.
        openSlotsCount = values.GetBoundedValue(OpenSlotsCountKey, 0, WorldLimits::MaxSlots);
        categoryIndex = values.GetValue<int>(CategoryIndexKey);
        pageIndex = values.GetValue<int>(PageIndexKey);
        slots.assign(static_cast<size_t>(openSlotsCount), 0);
        std::vector<int> catalog = CatalogValues();
        // The catalogue follows the user slots, so with 10 open slots the first catalogue item has
        // index 10. Its indices shift when the number of open slots changes.
        slots.insert(slots.end(), catalog.begin(), catalog.end());
        // Reads only as many entries as there are open slots, so saved data cannot overwrite the
        // catalogue. A slot without an entry stays 0, which means empty.
        if (Entities::ValueTree* saved = values.FindTree(SlotInventory::SlotsKey))
            for (int i = 0; i < openSlotsCount; ++i)
                if (Entities::ValueTree* slot = saved->FindTree(CreativeSlotKeyPrefix + std::to_string(i)))
                    slots[static_cast<size_t>(i)] = slot->GetValue<int>(SlotInventory::SlotValueKey);
    }

    void CreativeInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue(CreativeActiveSlotIndexKey, activeSlotIndex);
        values.SetValue(CategoryIndexKey, categoryIndex);
        values.SetValue(PageIndexKey, pageIndex);
        auto saved = std::make_shared<Entities::ValueTree>();
        for (int i = 0; i < openSlotsCount; ++i)
        {
            // Empty slots are left out. Entries carry their index in the name, so gaps survive: a
            // lone item in slot 2 is saved as "Slot2" and returns there.
            if (slots[static_cast<size_t>(i)] == 0)
                continue;
            auto slot = std::make_shared<Entities::ValueTree>();
            slot->SetValue(SlotInventory::SlotValueKey, slots[static_cast<size_t>(i)]);
            saved->SetValue(CreativeSlotKeyPrefix + std::to_string(i), std::move(slot));
        }
        values.SetValue(SlotInventory::SlotsKey, std::move(saved));
    }
} // namespace Game
