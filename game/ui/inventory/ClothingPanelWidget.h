#pragma once

#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class ButtonWidget;
    class GridPanelWidget;
    class ItemSlotWidget;
    class LabelWidget;
    class PlayerComponent;
    class PlayerModelWidget;
    class ReversibleStackPanelWidget;

    // The clothing panel: the figure of the player dressed as now, with the four parts of the body
    // lying over it as slots of what is worn outermost on each (clothes and food dragged from the
    // backpack onto them are put on or eaten; dragged off, they are taken off; outside the creative
    // mode each shows the wear left), how warm the player is dressed, the backpack, a button that
    // lies down to sleep (or says why the player cannot) and one that shows the player's condition.
    // It closes when its player leaves.
    class ClothingPanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/ClothingPanel";
        static constexpr const char* InsulationFormat = "Warmth of clothes: %.2f";

        explicit ClothingPanelWidget(PlayerComponent& player);

        // The heights of the four worn slots over the figure, head to feet; the body and the legs
        // share what is left.
        static constexpr float HeadSlotHeight = 68.0f;
        static constexpr float FeetSlotHeight = 54.0f;

        ItemSlotWidget& WornSlot(int part) const { return *wornSlots[part]; }
        // The figure: the body with the skin and the inner clothes, and the outer clothes over it.
        PlayerModelWidget& InnerPreview() const { return *innerPreview; }
        PlayerModelWidget& OuterPreview() const { return *outerPreview; }
        GridPanelWidget& BackpackGrid() const { return *backpackGrid; }
        ButtonWidget& SleepButton() const { return *sleepButton; }
        ButtonWidget& VitalsButton() const { return *vitalsButton; }
        LabelWidget& InsulationLabel() const { return *insulationLabel; }

        void Update() override;

    private:
        void UpdatePreviews();

        PlayerComponent* player;
        ItemSlotWidget* wornSlots[4]{};
        ReversibleStackPanelWidget* clothingList;
        PlayerModelWidget* innerPreview;
        PlayerModelWidget* outerPreview;
        GridPanelWidget* backpackGrid;
        ButtonWidget* sleepButton;
        ButtonWidget* vitalsButton;
        LabelWidget* insulationLabel;
    };
} // namespace Game
