#pragma once

#include <memory>
#include <string>

#include "game/ui/panels/CanvasWidget.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class FurnaceInventory;
    class GridPanelWidget;
    class InventorySlots;
    class ItemSlotWidget;
    class LabelWidget;
    class FlameWidget;
    class ValueBarWidget;

    // The furnace's panel: the ingredient slots, the fuel slot below them, the result and remains
    // slots, a bar that glows while the fire burns and a bar of the smelting progress; the player's
    // backpack beside them. It closes itself when the furnace's entity leaves the world.
    class FurnaceWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/FurnacePanel";

        FurnaceWidget(InventorySlots& playerInventory, FurnaceInventory& furnace);

        FurnaceInventory& Furnace() const { return *furnace; }
        GridPanelWidget& InventoryGrid() const { return *inventoryGrid; }
        GridPanelWidget& BlockGrid() const { return *blockGrid; }
        ItemSlotWidget& FuelSlot() const { return *fuelSlot; }
        ItemSlotWidget& ResultSlot() const { return *resultSlot; }
        ItemSlotWidget& RemainsSlot() const { return *remainsSlot; }
        ValueBarWidget& FireBar() const { return *fireBar; }
        FlameWidget& Flames() const { return *flames; }
        // Flames a second while the furnace burns.
        static constexpr float BurningFlameIntensity = 24.0f;
        ValueBarWidget& ProgressBar() const { return *progressBar; }
        // The line under the fuel that tells what the ingredients smelt into or what a smelt of them
        // needs: fuel, other ingredients, or nothing smelts from them.
        LabelWidget& HintLabel() const { return *hintLabel; }
        // That line for the furnace as it stands (empty while its ingredient slots are).
        static std::string SmeltingHint(const FurnaceInventory& furnace);

        // The fire bar is full while the furnace burns and empty otherwise; the progress bar shows the
        // smelting progress; the hint follows the ingredients and the fuel.
        void Update() override;

    private:
        GridPanelWidget* inventoryGrid;
        GridPanelWidget* blockGrid;
        ItemSlotWidget* fuelSlot;
        ItemSlotWidget* resultSlot;
        ItemSlotWidget* remainsSlot;
        ValueBarWidget* fireBar;
        FlameWidget* flames;
        ValueBarWidget* progressBar;
        LabelWidget* hintLabel;
        FurnaceInventory* furnace;
        // What the hint was last made for: the ingredient and fuel slots and whether it burned.
        std::string hintKey;
        // The block's entity is kept until the panel goes, however soon the block is broken.
        std::shared_ptr<Entities::Entity> owner;
    };
} // namespace Game
