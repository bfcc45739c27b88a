#pragma once

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class CraftingGridInventory;
    class GridPanelWidget;
    class InventorySlots;
    class ItemSlotWidget;

    // The inventory panel with a crafting grid: the player's backpack (the slots after the ten of the
    // quick-access bar) in one grid, the crafting grid in another, and its result and remains slots.
    // The slot tiles do all the item handling. It closes itself when the crafting grid's entity
    // leaves the world.
    class CraftingTablePanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CraftingTablePanel";
        // The first slot of the player's inventory after the quick-access bar.
        static constexpr int BackpackStart = 10;

        CraftingTablePanelWidget(InventorySlots& playerInventory, CraftingGridInventory& craftingGrid);

        GridPanelWidget& PlayerGrid() const { return *playerGrid; }
        GridPanelWidget& CraftingGrid() const { return *craftingGrid; }
        ItemSlotWidget& ResultSlot() const { return *resultSlot; }
        ItemSlotWidget& RemainsSlot() const { return *remainsSlot; }

        // Fills every cell of the grid, rows outer and columns inner, with a tile of the inventory's
        // slots from the first one on.
        static void FillGrid(GridPanelWidget& grid, InventorySlots& inventory, int firstSlot);

        void Update() override;

    private:
        GridPanelWidget* playerGrid;
        GridPanelWidget* craftingGrid;
        ItemSlotWidget* resultSlot;
        ItemSlotWidget* remainsSlot;
        CraftingGridInventory* component;
    };
} // namespace Game
