#include "game/subsystems/world/ItemScannerSubsystem.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"

namespace Game
{
    void ItemScannerSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(false);
    }

    void ItemScannerSubsystem::Update(float)
    {
        if (gameClock != nullptr && gameClock->PeriodicGameTimeEvent(ScanPeriod, 0.0))
            ScanAndReport();
    }

    bool ItemScannerSubsystem::TryModifyItem(const ScannedItemData& item, int newValue)
    {
        if (item.Inventory != nullptr)
        {
            InventorySlots& slots = *item.Inventory;
            if (item.SlotIndex < 0 || item.SlotIndex >= slots.SlotsCount() ||
                slots.GetSlotValue(item.SlotIndex) != item.Value || slots.GetSlotCount(item.SlotIndex) <= 0)
                return false;
            int count = slots.RemoveSlotItems(item.SlotIndex, slots.GetSlotCount(item.SlotIndex));
            if (newValue != 0 && count > 0)
                slots.AddSlotItems(item.SlotIndex, newValue, count);
            return true;
        }
        if (item.Dropped != nullptr)
        {
            auto* dropped = Container()->FindSubsystem<DroppedItemSubsystem>();
            if (dropped == nullptr)
                return false;
            for (const auto& existing : dropped->DroppedItems())
                if (existing.get() == item.Dropped && !existing->ToRemove && existing->Value == item.Value)
                {
                    if (newValue == 0)
                        existing->ToRemove = true;
                    else
                        existing->Value = newValue;
                    return true;
                }
        }
        return false;
    }

    std::vector<ScannedItemData> ItemScannerSubsystem::ScanItems() const
    {
        std::vector<ScannedItemData> items;
        Entities::EntityContainer* container = Container();
        if (!container)
            return items;
        for (const std::shared_ptr<Entities::Entity>& entity : container->Entities())
            for (const std::shared_ptr<Entities::Component>& component : entity->Components())
                // The design set inventory only mirrors the designs; it holds none of them.
                if (auto* slots = dynamic_cast<InventorySlots*>(component.get());
                    slots && !dynamic_cast<DesignSetInventory*>(component.get()))
                    for (int i = 0; i < slots->SlotsCount(); ++i)
                        if (int count = slots->GetSlotCount(i); count > 0)
                            items.push_back({slots->GetSlotValue(i), count, slots, i, nullptr});
        if (auto* dropped = container->FindSubsystem<DroppedItemSubsystem>())
            for (const auto& item : dropped->DroppedItems())
                items.push_back({item->Value, item->Count, nullptr, -1, item.get()});
        return items;
    }

    void ItemScannerSubsystem::ScanAndReport()
    {
        std::vector<ScannedItemData> items = ScanItems();
        ItemsScanned.Raise(items);
    }
} // namespace Game
