#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class CanvasWidget;
    class GridPanelWidget;
    class InventorySlots;
    class ItemSlotWidget;
    class LabelWidget;
    class ValueBarWidget;

    // The panel of a held weapon that is loaded in the inventory: the weapon's slot, on which what
    // loads it is dropped (its handler takes it), a line on its state and the player's backpack. It
    // closes itself once the slot no longer holds the weapon.
    class AimedWeaponWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/AimedWeaponPanel";

        InventorySlots& Inventory() const { return *inventory; }
        int SlotIndex() const { return slotIndex; }
        ItemSlotWidget& WeaponSlot() const { return *weaponSlot; }
        LabelWidget& StateLabel() const { return *stateLabel; }
        GridPanelWidget& InventoryGrid() const { return *inventoryGrid; }

        void Update() override;

    protected:
        AimedWeaponWidget(InventorySlots& inventory, int slotIndex, int content, const std::string& titleText);

        // The name of the text that tells the state of a weapon of that value.
        virtual std::string StateText(int value) const = 0;

        InventorySlots* inventory;
        int slotIndex;
        int content;
        ItemSlotWidget* weaponSlot;
        LabelWidget* stateLabel;
        GridPanelWidget* inventoryGrid;
    };

    // The bow's panel: an arrow dropped on the bow is put on its string.
    class BowWidget : public AimedWeaponWidget
    {
    public:
        BowWidget(InventorySlots& inventory, int slotIndex);

    protected:
        std::string StateText(int value) const override;
    };

    // The crossbow's panel, where its string is drawn: a press on the string pulled down its length
    // draws the crossbow step by step (the bar shows the draw); let go fully drawn the string is caught,
    // let go short of that it slackens. A drawn crossbow takes a bolt dropped on it.
    class CrossbowWidget : public AimedWeaponWidget
    {
    public:
        CrossbowWidget(InventorySlots& inventory, int slotIndex);

        CanvasWidget& StringArea() const { return *stringArea; }
        ValueBarWidget& DrawBar() const { return *drawBar; }

        void Update() override;

    protected:
        std::string StateText(int value) const override;

    private:
        CanvasWidget* stringArea;
        ValueBarWidget* drawBar;
        // Where the pull began, in the string area's coordinates, while it lasts.
        std::optional<Engine::Vector2> pullStart;
    };

    // The hand cannon's loading view: powder, a wad and the shot are dropped on it in turn.
    class FirearmWidget : public AimedWeaponWidget
    {
    public:
        FirearmWidget(InventorySlots& inventory, int slotIndex);

    protected:
        std::string StateText(int value) const override;
    };
} // namespace Game
