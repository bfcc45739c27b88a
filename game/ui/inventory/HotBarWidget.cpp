/*
 * Keeps a row of item slot tiles in step with the visible slot count of an inventory. Setting an
 * inventory only empties the row; the tiles are made in the measure pass, where the offered width
 * is known. That pass writes the wanted count into the inventory, reads it back and rebuilds the
 * row when the number of tiles differs.
 */
#include "game/ui/inventory/HotBarWidget.h"

#include "engine/media/ContentCache.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    HotBarWidget::HotBarWidget()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        inventoryGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
    }

    void HotBarWidget::Inventory(InventorySlots* value)
    {
        if (value == inventory)
            return;
        inventory = value;
        // The measure pass compares only the number of tiles, so without this the old tiles would
        // stay bound to the old inventory whenever the new one shows as many.
        inventoryGrid->Children().Clear();
    }

    int HotBarWidget::ColumnsForWidth(float width, bool creative)
    {
        int limit = creative ? 10 : 7;
        // 320 + 25 pixels stay for the rest of the interface beside the bar; a tile is 72 wide.
        int n = static_cast<int>((width - 320.0f - 25.0f) / 72.0f);
        // A width of 1000 leaves 655 / 72 = 9 whole tiles: 9 for the creative inventory, cut to 7
        // for others. A width too small for 7 tiles still gives 7.
        return n < 7 ? 7 : (n > limit ? limit : n);
    }

    void HotBarWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        if (inventory != nullptr)
        {
            bool creative = dynamic_cast<CreativeInventory*>(inventory) != nullptr;
            inventory->VisibleSlotsCount(ColumnsForWidth(parentAvailableSize.X, creative));
            // The count the inventory reports back decides, not the one requested from it.
            int k = inventory->VisibleSlotsCount();
            if (k != inventoryGrid->Children().Count())
            {
                inventoryGrid->Children().Clear();
                inventoryGrid->RowsCount(1);
                inventoryGrid->ColumnsCount(k);
                for (int i = 0; i < inventoryGrid->ColumnsCount(); ++i)
                {
                    auto slot = std::make_shared<ItemSlotWidget>();
                    slot->AssignInventorySlot(inventory, i);
                    slot->CenterColor(Engine::Color(181, 172, 154, 255) * 0.6f);
                    slot->BevelColor(Engine::Color(181, 172, 154, 255) * 0.33f);
                    inventoryGrid->Children().Add(slot);
                    inventoryGrid->SetWidgetCell(*slot, Engine::Point2(i, 0));
                }
            }
        }
        // Comes last so that tiles built just now are measured in the same pass.
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }
} // namespace Game
