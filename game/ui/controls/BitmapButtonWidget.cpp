#include "game/ui/controls/BitmapButtonWidget.h"

#include "engine/media/ContentCache.h"
#include "game/ui/controls/ClickableWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    BitmapButtonWidget::BitmapButtonWidget()
    {
        Color(Engine::Color::White);
        pugi::xml_node layout = Engine::ContentCache::GetXml(LayoutName);
        LoadChildren(*this, this, layout);
        face = FindChild<ImageWidget>(Children(), "Button.Face");
        image = FindChild<ImageWidget>(Children(), "Button.Image");
        label = FindChild<LabelWidget>(Children(), "Button.Label");
        clickable = FindChild<ClickableWidget>(Children(), "Button.Clickable");
        LoadProperties(*this, this, layout);
    }

    void BitmapButtonWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        Engine::Color c = ShownColor();
        label->Color(c);
        image->FillColor(c);
        // Without an icon the image would be a plain block over the face.
        image->IsVisible(image->Subtexture() != nullptr);
        bool pressed = clickable->IsPressed() || IsChecked();
        const std::shared_ptr<Game::Subtexture>& shown = pressed ? pressedSubtexture : normalSubtexture;
        if (face->Subtexture() != shown)
            face->Subtexture(shown);
        // No picture for the state: nothing is drawn rather than a plain block.
        face->IsVisible(shown != nullptr);
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }
} // namespace Game
