#include "game/ui/inventory/FurnaceWidget.h"

#include "game/ui/controls/FlameWidget.h"

#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    FurnaceWidget::FurnaceWidget(InventorySlots& playerInventory, FurnaceInventory& furnaceInventory)
        : furnace(&furnaceInventory)
    {
        owner = furnaceInventory.Entity()->shared_from_this();
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        inventoryGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        blockGrid = FindChild<GridPanelWidget>(Children(), "BlockGrid");
        fuelSlot = FindChild<ItemSlotWidget>(Children(), "FuelSlot");
        resultSlot = FindChild<ItemSlotWidget>(Children(), "ResultSlot");
        remainsSlot = FindChild<ItemSlotWidget>(Children(), "RemainsSlot");
        fireBar = FindChild<ValueBarWidget>(Children(), "FireBar");
        flames = FindChild<FlameWidget>(Children(), "Flames");
        progressBar = FindChild<ValueBarWidget>(Children(), "ProgressBar");
        CraftingTablePanelWidget::FillGrid(*inventoryGrid, playerInventory, CraftingTablePanelWidget::BackpackStart);
        // As many ingredient tiles as the furnace has ingredient slots.
        blockGrid->ColumnsCount(furnaceInventory.FurnaceSize());
        CraftingTablePanelWidget::FillGrid(*blockGrid, furnaceInventory, 0);
        fuelSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.FuelSlotIndex());
        resultSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.ResultSlotIndex());
        remainsSlot->AssignInventorySlot(&furnaceInventory, furnaceInventory.RemainsSlotIndex());
    }

    void FurnaceWidget::Update()
    {
        fireBar->Value(furnace->HeatLevel() > 0.0f ? 1.0f : 0.0f);
        flames->FlameIntensity(furnace->HeatLevel() > 0.0f ? BurningFlameIntensity : 0.0f);
        progressBar->Value(furnace->SmeltingProgress());
        if (!furnace->IsAddedToContainer() && ParentWidget() != nullptr)
            ParentWidget()->Children().Remove(*this);
    }
} // namespace Game
