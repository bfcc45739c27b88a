#pragma once

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class ButtonWidget;
    class GridPanelWidget;
    class ItemSlotWidget;
    class LabelWidget;
    class PlayerComponent;

    // The clothing panel: the four parts of the body with what is worn outermost on each (clothes and
    // food dragged from the backpack onto them are put on or eaten; dragged off, they are taken off),
    // how warm the player is dressed, the backpack, a button that lies down to sleep (or says why the
    // player cannot) and one that shows the player's condition. It closes when its player leaves.
    class ClothingPanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/ClothingPanel";
        static constexpr const char* InsulationFormat = "Warmth of clothes: %.2f";

        explicit ClothingPanelWidget(PlayerComponent& player);

        ItemSlotWidget& WornSlot(int part) const { return *wornSlots[part]; }
        GridPanelWidget& BackpackGrid() const { return *backpackGrid; }
        ButtonWidget& SleepButton() const { return *sleepButton; }
        ButtonWidget& VitalsButton() const { return *vitalsButton; }
        LabelWidget& InsulationLabel() const { return *insulationLabel; }

        void Update() override;

    private:
        PlayerComponent* player;
        ItemSlotWidget* wornSlots[4]{};
        GridPanelWidget* backpackGrid;
        ButtonWidget* sleepButton;
        ButtonWidget* vitalsButton;
        LabelWidget* insulationLabel;
    };
} // namespace Game
