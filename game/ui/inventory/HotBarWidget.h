#pragma once

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class GridPanelWidget;
    class InventorySlots;

    // The quick-access bar: the first slots of an inventory in one row of item slot tiles. The
    // number of tiles follows the width offered (7 for ordinary inventories, 7 to 10 for the creative
    // one) and is written back into the inventory as its visible slot count.
    class HotBarWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/HotBar";

        HotBarWidget();

        InventorySlots* Inventory() const { return inventory; }
        // Another inventory drops the tiles; the next measure builds them again.
        void Inventory(InventorySlots* value);
        GridPanelWidget& InventoryGrid() const { return *inventoryGrid; }

        // The number of columns for an offered width.
        static int ColumnsForWidth(float width, bool creative);

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        GridPanelWidget* inventoryGrid;
        InventorySlots* inventory = nullptr;
    };
} // namespace Game
