#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace Game
{
    class ContainerWidget;
    class ScrollPanelWidget;
    class WidgetBase;
    class WidgetInputState;

    // Lets a screen be worked with the keyboard alone. Tab or the down arrow moves the focus to the
    // next button or slider of the screen, in layout order, skipping hidden and disabled ones; Shift
    // and Tab or the up arrow move it back; both wrap around. Enter or Space clicks the focused
    // button; the left and right arrows move the focused slider by one step, which its owner sees as
    // a drag of one frame (sliding in that frame, completed in the next). The focused widget is
    // tinted with the highlight colour. Nothing has the focus until the first move, so the mouse
    // alone sees no change. Nothing happens in a frame whose input was cleared (a dialog over the
    // screen).
    class KeyboardFocus
    {
    public:
        static constexpr Engine::Color HighlightColor{255, 206, 84, 255};

        // Once per frame, at the start of the screen's update, before the screen reads its widgets.
        void Update(ContainerWidget& screen, WidgetInputState& input);
        // Drops the focus and gives the focused widget its colour back.
        void Reset();
        WidgetBase* Focused() const { return focused; }

        // Scrolls the panel so that the widget under it is wholly in view (its top first when it is
        // taller than the panel).
        static void ScrollIntoView(ScrollPanelWidget& panel, WidgetBase& widget);

        // The buttons and sliders under the container, in layout order, usable or not.
        static std::vector<WidgetBase*> Candidates(ContainerWidget& container);

    private:
        void Focus(WidgetBase* widget);

        WidgetBase* focused = nullptr;
        Engine::Color savedColor;
    };
} // namespace Game
