/*
 * Builds a button out of child widgets loaded from an XML layout and keeps raw pointers to the
 * four it steers. The panel's colours and lights and the picture live in those children, so their
 * accessors read and write straight through. Bevel size and text colour are held by the button
 * instead, and reach the children only in the measure pass, together with the pressed look.
 */
#include "game/ui/controls/BevelledButtonWidget.h"

#include "engine/media/ContentCache.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    BevelledButtonWidget::BevelledButtonWidget()
    {
        Color(Engine::Color::White);
        BevelSize(2.0f);
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        // The children have to exist before the lookups, and the lookups have to come before
        // LoadProperties: setters such as BevelColor dereference the pointers found here.
        LoadChildren(*this, this, layout);
        bevel = FindChild<BevelledRectangleWidget>(Children(), "Button.Rectangle");
        image = FindChild<ImageWidget>(Children(), "Button.Image");
        label = FindChild<LabelWidget>(Children(), "Button.Label");
        clickable = FindChild<ClickableWidget>(Children(), "Button.Clickable");
        LoadProperties(*this, this, layout);
    }

    void BevelledButtonWidget::Click()
    {
        if (IsEnabledGlobal())
            clickable->Click();
    }

    const std::shared_ptr<Game::Subtexture>& BevelledButtonWidget::Subtexture() const
    {
        return image->Subtexture();
    }

    void BevelledButtonWidget::Subtexture(std::shared_ptr<Game::Subtexture> value)
    {
        if (value != image->Subtexture())
            image->Subtexture(std::move(value));
    }

    Engine::Color BevelledButtonWidget::BevelColor() const
    {
        return bevel->BevelColor();
    }

    void BevelledButtonWidget::BevelColor(Engine::Color value)
    {
        bevel->BevelColor(value);
    }

    Engine::Color BevelledButtonWidget::CenterColor() const
    {
        return bevel->CenterColor();
    }

    void BevelledButtonWidget::CenterColor(Engine::Color value)
    {
        bevel->CenterColor(value);
    }

    float BevelledButtonWidget::AmbientLight() const
    {
        return bevel->AmbientLight();
    }

    void BevelledButtonWidget::AmbientLight(float value)
    {
        bevel->AmbientLight(value);
    }

    float BevelledButtonWidget::DirectionalLight() const
    {
        return bevel->DirectionalLight();
    }

    void BevelledButtonWidget::DirectionalLight(float value)
    {
        bevel->DirectionalLight(value);
    }

    void BevelledButtonWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        // Pushed down on every pass, so a colour set directly on the caption or the image lasts
        // only until the next measure.
        Engine::Color c = ShownColor();
        label->Color(c);
        image->FillColor(c);
        // Without a picture the image would be a plain block over the panel.
        image->IsVisible(image->Subtexture() != nullptr);
        bool pressed = clickable->IsPressed() || IsChecked();
        // A size of 2 gives a band of 2 when released and -1 when pressed. The panel rebuilds its
        // geometry only when this value differs from its last one.
        bevel->BevelSize(pressed ? -0.5f * bevelSize : bevelSize);
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }
} // namespace Game
