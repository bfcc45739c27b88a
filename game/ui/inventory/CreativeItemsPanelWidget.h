#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <vector>

namespace Game
{
    class CreativeInventory;
    class CreativeInventoryWidget;
    class GridPanelWidget;

    // The creative catalogue's page panel for blocks: the catalogue slots of the current category,
    // split into pages of one grid each; the grid's tiles show the current page. The wheel over the
    // grid and the page buttons turn the pages.
    class CreativeItemsPanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CreativeItemsPanel";

        explicit CreativeItemsPanelWidget(CreativeInventoryWidget& owner);

        const std::vector<int>& SlotIndices() const { return slotIndices; }
        int PagesCount() const { return pagesCount; }
        GridPanelWidget& Grid() const { return *grid; }

        void Update() override;

    private:
        CreativeInventoryWidget* owner;
        CreativeInventory* component;
        std::vector<int> slotIndices;
        GridPanelWidget* grid;
        int pagesCount = 0;
        int shownCategory = -1;
        int shownPage = -1;
    };
} // namespace Game
