#pragma once

#include "entity/Component.h"

namespace Game
{
    class ContainerWidget;
    class TouchInputWidget;
    class WidgetBase;

    // A player's heads-up display. For now whether the player's own dialog (the game menu) is open over
    // the player's view, which the game clock asks to pause the game, the modal panel and the touch
    // areas that the player's input reads; the layout, the buttons and the messages come with the
    // player's interface.
    class PlayerGuiComponent : public Entities::Component
    {
    public:
        virtual bool IsPlayerDialogShown() const { return false; }

        // The container whose first child is the open panel (inventory, clothing, ...); null while the
        // layout has none.
        ContainerWidget* ModalContainer() const { return modalContainer; }
        void ModalContainer(ContainerWidget* value) { modalContainer = value; }
        // The open panel, null when none is open.
        WidgetBase* ModalPanelWidget() const;

        // The touch areas of the interface: over the 3-D view, the floating move pad and the look pad.
        // Any may be null.
        TouchInputWidget* ViewTouchWidget() const { return viewTouchWidget; }
        void ViewTouchWidget(TouchInputWidget* value) { viewTouchWidget = value; }
        TouchInputWidget* MovePadWidget() const { return movePadWidget; }
        void MovePadWidget(TouchInputWidget* value) { movePadWidget = value; }
        TouchInputWidget* LookPadWidget() const { return lookPadWidget; }
        void LookPadWidget(TouchInputWidget* value) { lookPadWidget = value; }

    private:
        ContainerWidget* modalContainer = nullptr;
        TouchInputWidget* viewTouchWidget = nullptr;
        TouchInputWidget* movePadWidget = nullptr;
        TouchInputWidget* lookPadWidget = nullptr;
    };
} // namespace Game
