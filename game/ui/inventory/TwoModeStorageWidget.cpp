/*
 * Shows a block's slots beside the player's backpack and edits two flags in the data of the
 * block's terrain cell. The constructor loads the layout, finds its children and fills both grids.
 * Update reads the cell afresh each time, applies clicks to it and sets the buttons from the
 * result, so the terrain holds the state and the panel keeps no copy between updates.
 */
#include "game/ui/inventory/TwoModeStorageWidget.h"

#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/CheckBoxWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    TwoModeStorageWidget::TwoModeStorageWidget(InventorySlots& playerInventory, SlotInventory& inventory)
        : terrain(inventory.Container()->FindSubsystem<TerrainSubsystem>(true)), blockInventory(&inventory),
          blockEntity(inventory.Entity()->FindComponent<BlockEntityComponent>(true))
    {
        // Update still questions the raw inventory pointer after the block is gone, so the entity
        // is held here. It must already be owned by a shared pointer, or shared_from_this throws.
        owner = inventory.Entity()->shared_from_this();
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        inventoryGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        blockGrid = FindChild<GridPanelWidget>(Children(), "BlockGrid");
        modeButtonA = FindChild<ButtonWidget>(Children(), "ModeButtonA");
        modeButtonB = FindChild<ButtonWidget>(Children(), "ModeButtonB");
        toggleCheckbox = FindChild<CheckBoxWidget>(Children(), "ToggleCheckbox");
        CraftingTablePanelWidget::FillGrid(*blockGrid, inventory, 0);
        CraftingTablePanelWidget::FillGrid(*inventoryGrid, playerInventory, CraftingTablePanelWidget::BackpackStart);
    }

    void TwoModeStorageWidget::Update()
    {
        if (!blockInventory->IsAddedToContainer())
        {
            if (ParentWidget() != nullptr)
                ParentWidget()->Children().Remove(*this);
            return;
        }
        const Engine::Point3 cell = blockEntity->Coordinates();
        const int value = terrain->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        int data = CellValue::Data(value);
        // Keeps the local data in step with the cell, so several clicks in one update build on
        // each other: from data 0, the second mode gives 8 and the check box then gives 24. The
        // rest of the cell's value stays as it was read.
        auto write = [&](int newData)
        {
            data = newData;
            terrain->ChangeCell(cell.X, cell.Y, cell.Z, CellValue::WithData(value, data));
        };
        // Only the mode bit is touched: data 24 becomes 16, and the toggle stays set.
        if (modeButtonA->IsClicked())
            write(data & ~ModeBit);
        if (modeButtonB->IsClicked())
            write(data | ModeBit);
        if (toggleCheckbox->IsClicked())
            write(data ^ ToggleBit);
        modeButtonA->IsChecked((data & ModeBit) == 0);
        modeButtonB->IsChecked((data & ModeBit) != 0);
        toggleCheckbox->IsChecked((data & ToggleBit) != 0);
    }
} // namespace Game
