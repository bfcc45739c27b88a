/*
 * Forwards a button's text, font and click state to its label and click probe, and picks the
 * colour to show. Both pointers start out null and are dereferenced unchecked, so the concrete
 * button must bind them before a forwarding member is called.
 */
#include "game/ui/controls/CompositeButtonWidget.h"

#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/LabelWidget.h"

namespace Game
{
    bool CompositeButtonWidget::IsClicked() const
    {
        return clickable->IsClicked();
    }

    bool CompositeButtonWidget::IsChecked() const
    {
        return clickable->IsChecked();
    }

    void CompositeButtonWidget::IsChecked(bool value)
    {
        clickable->IsChecked(value);
    }

    bool CompositeButtonWidget::IsAutoCheckingEnabled() const
    {
        return clickable->IsAutoCheckingEnabled();
    }

    void CompositeButtonWidget::IsAutoCheckingEnabled(bool value)
    {
        clickable->IsAutoCheckingEnabled(value);
    }

    std::string CompositeButtonWidget::Text() const
    {
        return label->Text();
    }

    void CompositeButtonWidget::Text(const std::string& value)
    {
        label->Text(value);
    }

    std::shared_ptr<Engine::GlyphFont> CompositeButtonWidget::Font() const
    {
        return label->Font();
    }

    void CompositeButtonWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        label->Font(std::move(value));
    }

    Engine::Color CompositeButtonWidget::ShownColor() const
    {
        // Color itself is not overwritten while the button is disabled, so it shows again as soon
        // as the button is enabled.
        return IsEnabledGlobal() ? Color() : DisabledColor;
    }
} // namespace Game
