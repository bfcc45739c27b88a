/*
 * Builds a two-grid panel from a layout and ties it to the live inventories. The constructor loads
 * the widgets, finds both grids by name and has FillGrid put a slot tile in each cell; Update then
 * takes the panel out of its parent once the container has left the world.
 */
#include "game/ui/inventory/ContainerPanelWidget.h"

#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    ContainerPanelWidget::ContainerPanelWidget(InventorySlots& playerInventory, SlotInventory& containerInventory)
        : container(&containerInventory)
    {
        // shared_from_this needs an entity that a shared_ptr already holds.
        owner = containerInventory.Entity()->shared_from_this();
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        playerGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        containerGrid = FindChild<GridPanelWidget>(Children(), "ContainerGrid");
        CraftingTablePanelWidget::FillGrid(*playerGrid, playerInventory, CraftingTablePanelWidget::BackpackStart);
        CraftingTablePanelWidget::FillGrid(*containerGrid, containerInventory, 0);
    }

    void ContainerPanelWidget::Update()
    {
        // Without a parent there is nothing to be removed from, so the panel is left as it is.
        if (!container->IsAddedToContainer() && ParentWidget() != nullptr)
            ParentWidget()->Children().Remove(*this);
    }
} // namespace Game
