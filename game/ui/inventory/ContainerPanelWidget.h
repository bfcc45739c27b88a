#pragma once

#include <memory>

#include "game/ui/panels/CanvasWidget.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class GridPanelWidget;
    class InventorySlots;
    class SlotInventory;

    // The panel of a container block (a chest): its slots in one grid, the player's backpack (the
    // slots after the ten of the quick-access bar) in another. The slot tiles do all the item
    // handling. It closes itself when the container's entity leaves the world.
    class ContainerPanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/ContainerPanel";

        ContainerPanelWidget(InventorySlots& playerInventory, SlotInventory& container);

        SlotInventory& Container() const { return *container; }
        GridPanelWidget& PlayerGrid() const { return *playerGrid; }
        GridPanelWidget& ContainerGrid() const { return *containerGrid; }

        void Update() override;

    private:
        SlotInventory* container;
        GridPanelWidget* playerGrid;
        GridPanelWidget* containerGrid;
        // The block's entity is kept until the panel goes, however soon the block is broken.
        std::shared_ptr<Entities::Entity> owner;
    };
} // namespace Game
