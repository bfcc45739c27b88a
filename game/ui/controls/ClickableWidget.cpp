/*
 * Each update clears the three pointer flags and derives them again from the current input, while
 * the checked state is kept from one update to the next.
 */
#include "game/ui/controls/ClickableWidget.h"

#include "game/shell/SoundHelper.h"
#include "game/ui/WidgetInputState.h"

namespace Game
{
    void ClickableWidget::UpdateCeases()
    {
        isPressed = false;
        isClicked = false;
        isTapped = false;
        WidgetBase::UpdateCeases();
    }

    void ClickableWidget::Update()
    {
        WidgetInputState& input = Input();
        isPressed = false;
        isTapped = false;
        isClicked = false;
        if (input.Press() && Hits(*input.Press()))
            isPressed = true;
        if (input.Tap() && Hits(*input.Tap()))
            isTapped = true;
        // Both ends of the click must hit this widget: pressing on it and releasing elsewhere
        // leaves it unclicked.
        if (const auto& click = input.Click(); click && Hits(click->Start) && Hits(click->End))
            Click();
    }

    void ClickableWidget::Click()
    {
        isClicked = true;
        if (isAutoCheckingEnabled)
            isChecked = !isChecked;
        if (!soundName.empty())
            SoundHelper::PlaySound(soundName, 1.0f, 0.0f, 0.0f);
    }
} // namespace Game
