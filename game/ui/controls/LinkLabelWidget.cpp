/*
 * Combines a label and a click probe, both taken from a layout, into one clickable text.
 * Construction loads the children, looks the two up by name and only then applies the layout's own
 * properties; afterwards the text accessors forward to the label and the click queries to the
 * probe. Update opens the stored address when the probe reports a click.
 */
#include "game/ui/controls/LinkLabelWidget.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/UrlLauncher.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    LinkLabelWidget::LinkLabelWidget()
    {
        // The children first, so that the layout's text attributes reach the label.
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        LoadChildren(*this, this, layout);
        // Both are plain pointers into the child tree and hold no value before these lookups. The
        // property setters dereference label unchecked, so the lookups must come before
        // LoadProperties.
        label = FindChild<LabelWidget>(Children(), "LinkLabel.Label");
        clickProbe = FindChild<ClickableWidget>(Children(), "LinkLabel.ClickProbe");
        LoadProperties(*this, this, layout);
    }

    std::string LinkLabelWidget::Text() const
    {
        return label->Text();
    }

    void LinkLabelWidget::Text(const std::string& value)
    {
        label->Text(value);
    }

    std::shared_ptr<Engine::GlyphFont> LinkLabelWidget::Font() const
    {
        return label->Font();
    }

    void LinkLabelWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        label->Font(std::move(value));
    }

    Engine::Color LinkLabelWidget::Color() const
    {
        return label->Color();
    }

    void LinkLabelWidget::Color(Engine::Color value)
    {
        label->Color(value);
    }

    Engine::TextAnchor LinkLabelWidget::TextAnchor() const
    {
        return label->TextAnchor();
    }

    void LinkLabelWidget::TextAnchor(Engine::TextAnchor value)
    {
        label->TextAnchor(value);
    }

    Engine::Vector2 LinkLabelWidget::LabelSize() const
    {
        return label->Size();
    }

    void LinkLabelWidget::LabelSize(Engine::Vector2 value)
    {
        label->Size(value);
    }

    bool LinkLabelWidget::DropShadow() const
    {
        return label->DropShadow();
    }

    void LinkLabelWidget::DropShadow(bool value)
    {
        label->DropShadow(value);
    }

    bool LinkLabelWidget::IsClicked() const
    {
        return clickProbe->IsClicked();
    }

    bool LinkLabelWidget::IsPressed() const
    {
        return clickProbe->IsPressed();
    }

    void LinkLabelWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        ContainerWidget::MeasureOverride(parentAvailableSize);
        // The base class has to measure the children first, since the label's desired size comes
        // from that pass. This then replaces the size the container worked out for itself.
        DesiredSize(label->ParentDesiredSize());
    }

    void LinkLabelWidget::Update()
    {
        // The probe is only read here, so an owner polling IsClicked asks the same probe and can
        // act on the click as well.
        if (!url.empty() && clickProbe->IsClicked())
            Engine::UrlLauncher::Open(url);
    }
} // namespace Game
