/*
 * Collects the item stacks held outside the terrain into one reused list and lets listeners change
 * them. Update is the timer: when a census is due and somebody listens, ScanAndReport has
 * GatherItems refill the list and raises the event with it. A listener hands entries back to
 * ReplaceItem, which picks the kind of holder by the pointer set in the entry. Entries are
 * snapshots, so ReplaceItem compares them with what the holder has now before it changes anything.
 */
#include "game/subsystems/world/ItemScannerSubsystem.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"

namespace Game
{
    void ItemScannerSubsystem::Load(Entities::ValueTree&)
    {
        // Without this the field's initial 0 would make the first Update take a census at once.
        nextCensusTime = Engine::Time::RealTime() + ScanPeriod;
    }

    void ItemScannerSubsystem::Update(float)
    {
        const double now = Engine::Time::RealTime();
        if (now < nextCensusTime)
            return;
        // Counted from now and not from the missed due time, so a long stall costs one census: due
        // at 60 but reached at 200, the next is at 260. It is set before the event is raised, so a
        // time that a listener sets itself stands.
        nextCensusTime = now + ScanPeriod;
        if (!ItemsScanned.IsEmpty())
            ScanAndReport();
    }

    // Appends without clearing, so GatherItems can call it for one inventory after another.
    void ItemScannerSubsystem::AddSlots(InventorySlots& slots)
    {
        for (int i = 0; i < slots.SlotsCount(); ++i)
        {
            const int count = slots.GetSlotCount(i);
            const int value = slots.GetSlotValue(i);
            if (count > 0 && value != 0)
                items.push_back({value, count, &slots, i, nullptr, nullptr});
        }
    }

    const std::vector<ScannedItemData>& ItemScannerSubsystem::GatherItems()
    {
        items.clear();
        Entities::EntityContainer* container = Container();
        if (!container)
            return items;
        // The design set inventory only mirrors the designs; it holds none of them.
        auto slotsOf = [](auto* object) -> InventorySlots*
        {
            auto* slots = dynamic_cast<InventorySlots*>(object);
            return slots && !dynamic_cast<DesignSetInventory*>(object) ? slots : nullptr;
        };
        for (const auto& subsystem : container->Subsystems())
            if (InventorySlots* slots = slotsOf(subsystem.get()))
                AddSlots(*slots);
        for (const std::shared_ptr<Entities::Entity>& entity : container->Entities())
            for (const std::shared_ptr<Entities::Component>& component : entity->Components())
                if (InventorySlots* slots = slotsOf(component.get()))
                    AddSlots(*slots);
        // Items already marked ToRemove are still listed, but ReplaceItem refuses them.
        if (auto* dropped = container->FindSubsystem<DroppedItemSubsystem>())
            for (const auto& item : dropped->DroppedItems())
                if (item->Count > 0 && item->Value != 0)
                    items.push_back({item->Value, item->Count, nullptr, 0, item.get(), nullptr});
        if (auto* projectiles = container->FindSubsystem<ProjectileSubsystem>())
            for (const auto& projectile : projectiles->Projectiles())
                if (projectile->Value != 0)
                    items.push_back({projectile->Value, 1, nullptr, 0, projectile.get(), nullptr});
        if (auto* moving = container->FindSubsystem<MovingBlocksSubsystem>())
            for (const auto& set : moving->MovingBlockSets())
                for (std::size_t i = 0; i < set->Blocks().size(); ++i)
                    items.push_back({set->Blocks()[i].Value, 1, nullptr, static_cast<int>(i), nullptr, set.get()});
        return items;
    }

    void ItemScannerSubsystem::ScanAndReport()
    {
        // Listeners get a view of the shared list, so one that calls GatherItems while handling
        // the event refills the list it is reading.
        ItemsScanned.Raise(GatherItems());
    }

    bool ItemScannerSubsystem::ReplaceItem(const ScannedItemData& item, int newValue)
    {
        Entities::EntityContainer* container = Container();
        if (item.Inventory != nullptr)
        {
            InventorySlots& slots = *item.Inventory;
            if (item.SlotIndex < 0 || item.SlotIndex >= slots.SlotsCount())
                throw Engine::IndexOutOfRangeException("The listed inventory slot no longer exists.");
            // A slot whose items changed since the census keeps them.
            if (slots.GetSlotValue(item.SlotIndex) != item.Value || slots.GetSlotCount(item.SlotIndex) != item.Count)
                return false;
            // The slot is emptied before its capacity for the new value is asked. With 40 listed
            // and room for 16 of the new value, 16 go in and 24 are lost; with no room the slot
            // stays empty and the answer is still true.
            slots.RemoveSlotItems(item.SlotIndex, item.Count);
            if (newValue != 0)
            {
                const int count = std::min(item.Count, slots.GetSlotCapacity(item.SlotIndex, newValue));
                if (count > 0)
                    slots.AddSlotItems(item.SlotIndex, newValue, count);
            }
            return true;
        }
        if (item.Item != nullptr && container != nullptr)
        {
            // Only an item still in the world, with the listed value, takes the new one.
            auto replace = [&](const auto& list)
            {
                // The listed pointer is only compared, not followed, because the item may have
                // been freed since the census. What is read and changed is the entry found in the
                // list.
                for (const auto& existing : list)
                    if (existing.get() == item.Item && !existing->ToRemove && existing->Value == item.Value)
                    {
                        // Removal is only flagged, so the list keeps its shape while it is walked.
                        if (newValue == 0)
                            existing->ToRemove = true;
                        else
                            existing->Value = newValue;
                        return true;
                    }
                return false;
            };
            auto* dropped = container->FindSubsystem<DroppedItemSubsystem>();
            auto* projectiles = container->FindSubsystem<ProjectileSubsystem>();
            return (dropped && replace(dropped->DroppedItems())) ||
                   (projectiles && replace(projectiles->Projectiles()));
        }
        if (item.Set != nullptr && container != nullptr)
        {
            auto* moving = container->FindSubsystem<MovingBlocksSubsystem>();
            // As with items, the set is looked up by its address among the present sets before
            // item.Set is followed.
            if (!moving || std::none_of(moving->MovingBlockSets().begin(), moving->MovingBlockSets().end(),
                                        [&](const auto& set) { return set.get() == item.Set; }))
                return false;
            const auto& blocks = item.Set->Blocks();
            if (item.SlotIndex < 0 || static_cast<std::size_t>(item.SlotIndex) >= blocks.size())
                throw Engine::IndexOutOfRangeException("The listed block of the moving set no longer exists.");
            if (blocks[static_cast<std::size_t>(item.SlotIndex)].Value != item.Value)
                return false;
            item.Set->SetBlock(blocks[static_cast<std::size_t>(item.SlotIndex)].Offset, newValue);
            return true;
        }
        return false;
    }
} // namespace Game
