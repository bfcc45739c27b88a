/*
 * Fills the tiles of a grid with one page of the catalogue slots that belong to the current
 * category. The inventory component holds the category and page, so Update compares them with the
 * shown values and rebuilds only what differs: a new category recollects the slot indices and
 * returns to page 0, a new page reassigns the tiles. The page buttons and the page label belong to
 * the owner widget and are read and set from here.
 */
#include "game/ui/inventory/CreativeItemsPanelWidget.h"

#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CreativeInventoryWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

namespace Game
{
    CreativeItemsPanelWidget::CreativeItemsPanelWidget(CreativeInventoryWidget& panelOwner)
        : owner(&panelOwner), component(&panelOwner.Component())
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        grid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        ItemSlotWidget::FillGrid(*grid);
    }

    void CreativeItemsPanelWidget::Update()
    {
        int perPage = grid->ColumnsCount() * grid->RowsCount();
        // shownCategory is -1 until the first pass has counted the pages, so input is ignored
        // until there is a page count to clamp against.
        if (shownCategory >= 0)
        {
            WidgetInputState& input = Input();
            int page = component->PageIndex();
            if (const auto& scroll = input.Scroll())
                if (WidgetBase* hit = HitTestGlobal(Engine::Vector2(scroll->X, scroll->Y)); hit && hit->IsChildOf(grid))
                    page -= static_cast<int>(scroll->Z);
            if (owner->PageDownButton().IsClicked())
                page += 1;
            if (owner->PageUpButton().IsClicked())
                page -= 1;
            component->PageIndex(std::clamp(page, 0, std::max(pagesCount - 1, 0)));
        }
        int category = component->CategoryIndex();
        if (category != shownCategory)
        {
            slotIndices.clear();
            // The catalogue starts after the user slots.
            int first = component->OpenSlotsCount();
            const std::string& name = owner->GetCategoryName(category);
            if (name != CreativeInventoryWidget::ExtraSlotsCategoryName)
            {
                for (int i = first; i < component->SlotsCount(); ++i)
                {
                    int value = component->GetSlotValue(i);
                    if (BlockRegistry::Block(value)->GetCategory(value) == name)
                        slotIndices.push_back(i);
                }
            }
            else
                for (int i = CreativeInventory::BarSlotsCount; i < first; ++i)
                    slotIndices.push_back(i);
            // Rounds up so that a partly filled page counts: 50 slots at 24 a page give (50 + 23)
            // / 24 = 3, and no slots give 0.
            pagesCount = (static_cast<int>(slotIndices.size()) + perPage - 1) / perPage;
            shownCategory = category;
            // No page has the index -1, so the tiles are reassigned below even when the page was
            // already 0.
            shownPage = -1;
            component->PageIndex(0);
        }
        int page = component->PageIndex();
        if (page != shownPage)
        {
            WidgetList& tiles = grid->Children();
            for (std::int32_t k = 0; k < tiles.Count(); ++k)
            {
                auto* tile = dynamic_cast<ItemSlotWidget*>(tiles[k]);
                if (tile == nullptr)
                    continue;
                // With 24 tiles a page, tile 5 of page 2 takes entry 53. Tiles past the end of the
                // list are cleared, or a short last page would still show slots of the page
                // before.
                size_t entry = static_cast<size_t>(page * perPage + k);
                if (entry < slotIndices.size())
                    tile->AssignInventorySlot(component, slotIndices[entry]);
                else
                    tile->AssignInventorySlot(nullptr, 0);
            }
            shownPage = page;
        }
        owner->PageLabel().Text(pagesCount >= 1 ? std::to_string(page + 1) + " / " + std::to_string(pagesCount) : "");
        owner->PageDownButton().IsEnabled(page < pagesCount - 1);
        owner->PageUpButton().IsEnabled(page > 0);
    }
} // namespace Game
