/*
 * Lays out crafting slots beside the backpack and binds each tile to an inventory slot. The
 * constructor sizes the crafting grid from the component, fills both grids through FillGrid and
 * ties the result and remains tiles to the indices the component reports. FillGrid is static and
 * keeps no state, so other panels can use it for their own grids. Update removes the panel once
 * the component has left the world.
 */
#include "game/ui/inventory/CraftingTablePanelWidget.h"

#include "engine/media/ContentCache.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    CraftingTablePanelWidget::CraftingTablePanelWidget(InventorySlots& playerInventory,
                                                       CraftingGridInventory& craftingGridInventory)
        : component(&craftingGridInventory)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        playerGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        craftingGrid = FindChild<GridPanelWidget>(Children(), "CraftingGrid");
        resultSlot = FindChild<ItemSlotWidget>(Children(), "ResultSlot");
        remainsSlot = FindChild<ItemSlotWidget>(Children(), "RemainsSlot");
        FillGrid(*playerGrid, playerInventory, BackpackStart);
        // The grid's size comes with the component: the player's own grid is smaller than a table's.
        craftingGrid->RowsCount(craftingGridInventory.GridSize());
        craftingGrid->ColumnsCount(craftingGridInventory.GridSize());
        // The rows and columns must be set before this call, because FillGrid reads them to decide
        // how many tiles to make.
        FillGrid(*craftingGrid, craftingGridInventory, 0);
        resultSlot->AssignInventorySlot(&craftingGridInventory, craftingGridInventory.ResultSlotIndex());
        remainsSlot->AssignInventorySlot(&craftingGridInventory, craftingGridInventory.RemainsSlotIndex());
    }

    // Slot numbers run on across the rows: in a grid of 4 columns with firstSlot 10, row 1, column
    // 2 gets slot 10 + 4 + 2 = 16. The number of tiles comes from the grid alone; the inventory's
    // slot count is not consulted.
    void CraftingTablePanelWidget::FillGrid(GridPanelWidget& grid, InventorySlots& inventory, int firstSlot)
    {
        int k = 0;
        for (int r = 0; r < grid.RowsCount(); ++r)
            for (int c = 0; c < grid.ColumnsCount(); ++c)
            {
                auto slot = std::make_shared<ItemSlotWidget>();
                slot->AssignInventorySlot(&inventory, firstSlot + k++);
                grid.Children().Add(slot);
                grid.SetWidgetCell(*slot, Engine::Point2(c, r));
            }
    }

    void CraftingTablePanelWidget::Update()
    {
        if (!component->IsAddedToContainer() && ParentWidget() != nullptr)
            ParentWidget()->Children().Remove(*this);
    }
} // namespace Game
