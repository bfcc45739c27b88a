/*
 * Builds a check box from a named layout and forwards its text, font, tick picture, box size and
 * pointer flags to the children found there. The checked state lives in the check box itself:
 * Update flips it from the click probe's flag, and MeasureOverride passes it on to the children
 * together with the colours. The constructor has to bind the children first, because the
 * forwarding methods dereference them unchecked.
 */
#include "game/ui/controls/CheckBoxWidget.h"

#include "engine/media/ContentCache.h"
#include "game/ui/controls/BevelledButtonWidget.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    CheckBoxWidget::CheckBoxWidget()
    {
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        LoadChildren(*this, this, layout);
        box = FindChild<CanvasWidget>(Children(), "CheckBox.Box");
        boxRectangle = FindChild<ImageWidget>(Children(), "CheckBox.BoxRectangle");
        tick = FindChild<ImageWidget>(Children(), "CheckBox.Tick");
        label = FindChild<LabelWidget>(Children(), "CheckBox.Label");
        clickable = FindChild<ClickableWidget>(Children(), "CheckBox.Clickable");
        // Properties come last: the setters of Text, Font, TickSubtexture and BoxSize go through
        // the pointers bound above.
        LoadProperties(*this, this, layout);
    }

    std::string CheckBoxWidget::Text() const
    {
        return label->Text();
    }

    void CheckBoxWidget::Text(const std::string& value)
    {
        label->Text(value);
    }

    std::shared_ptr<Engine::GlyphFont> CheckBoxWidget::Font() const
    {
        return label->Font();
    }

    void CheckBoxWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        label->Font(std::move(value));
    }

    const std::shared_ptr<Game::Subtexture>& CheckBoxWidget::TickSubtexture() const
    {
        return tick->Subtexture();
    }

    void CheckBoxWidget::TickSubtexture(std::shared_ptr<Game::Subtexture> value)
    {
        if (value != tick->Subtexture())
            tick->Subtexture(std::move(value));
    }

    Engine::Vector2 CheckBoxWidget::BoxSize() const
    {
        return box->Size();
    }

    void CheckBoxWidget::BoxSize(Engine::Vector2 value)
    {
        box->Size(value);
    }

    bool CheckBoxWidget::IsPressed() const
    {
        return clickable->IsPressed();
    }

    bool CheckBoxWidget::IsClicked() const
    {
        return clickable->IsClicked();
    }

    bool CheckBoxWidget::IsTapped() const
    {
        return clickable->IsTapped();
    }

    void CheckBoxWidget::Update()
    {
        // Flips this widget's own flag; the probe has a separate IsChecked that is not read here.
        if (clickable->IsClicked() && isAutoCheckingEnabled)
            isChecked = !isChecked;
    }

    void CheckBoxWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        bool enabled = IsEnabledGlobal();
        // Chosen anew at each measure, so a change of colour, checked or enabled state needs no
        // setter that pushes it to the children.
        Engine::Color c = enabled ? color : BevelledButtonWidget::DisabledColor;
        label->Color(c);
        boxRectangle->FillColor(Engine::Color(0, 0, 0, 128));
        boxRectangle->OutlineColor(enabled ? Engine::Color(128, 128, 128, 255) : BevelledButtonWidget::DisabledColor);
        tick->IsVisible(isChecked);
        tick->FillColor(c);
        tick->OutlineColor(Engine::Color(0, 0, 0, 0));
        // Last, so that the base class measures children that already carry the state set above.
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }
} // namespace Game
