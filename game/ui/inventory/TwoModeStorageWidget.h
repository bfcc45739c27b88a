#pragma once

#include <memory>

#include "game/ui/panels/CanvasWidget.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BlockEntityComponent;
    class ButtonWidget;
    class CheckBoxWidget;
    class GridPanelWidget;
    class InventorySlots;
    class SlotInventory;
    class TerrainSubsystem;

    // The panel of a block with a storage grid and two modes kept in its cell's data (the dispenser):
    // the block's slots, the player's backpack, two exclusive buttons for data bit 3 (clear: the first
    // mode, set: the second) and a check box for data bit 4. It closes itself when the block's entity
    // leaves the world.
    class TwoModeStorageWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/TwoModeStoragePanel";
        static constexpr int ModeBit = 8;
        static constexpr int ToggleBit = 16;

        TwoModeStorageWidget(InventorySlots& playerInventory, SlotInventory& blockInventory);

        GridPanelWidget& InventoryGrid() const { return *inventoryGrid; }
        GridPanelWidget& BlockGrid() const { return *blockGrid; }
        ButtonWidget& ModeButtonA() const { return *modeButtonA; }
        ButtonWidget& ModeButtonB() const { return *modeButtonB; }
        CheckBoxWidget& ToggleCheckbox() const { return *toggleCheckbox; }

        // Writes what was clicked into the cell's data (the first button, then the second, then the
        // check box) and shows the data on the buttons and the check box.
        void Update() override;

    private:
        TerrainSubsystem* terrain;
        SlotInventory* blockInventory;
        BlockEntityComponent* blockEntity;
        GridPanelWidget* inventoryGrid;
        GridPanelWidget* blockGrid;
        ButtonWidget* modeButtonA;
        ButtonWidget* modeButtonB;
        CheckBoxWidget* toggleCheckbox;
        // The block's entity is kept until the panel goes, however soon the block is broken.
        std::shared_ptr<Entities::Entity> owner;
    };
} // namespace Game
