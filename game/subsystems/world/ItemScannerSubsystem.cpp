#include "game/subsystems/world/ItemScannerSubsystem.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"

namespace Game
{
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
                            items.push_back({slots->GetSlotValue(i), count});
        if (auto* dropped = container->FindSubsystem<DroppedItemSubsystem>())
            for (const auto& item : dropped->DroppedItems())
                items.push_back({item->Value, item->Count});
        return items;
    }

    void ItemScannerSubsystem::ScanAndReport()
    {
        std::vector<ScannedItemData> items = ScanItems();
        ItemsScanned.Raise(items);
    }
} // namespace Game
