#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <any>
#include <memory>
#include <string>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    class ClickableWidget;
    class ImageWidget;
    class LabelWidget;
    class Subtexture;

    // A box with a tick and a text beside it. With automatic checking on, every click on the box or
    // its text flips it; otherwise its owner decides from IsClicked. The tag carries what the box
    // stands for, for its owner.
    class CheckBoxWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/CheckBox";

        CheckBoxWidget();

        std::string Text() const;
        void Text(const std::string& value);
        std::shared_ptr<Engine::GlyphFont> Font() const;
        void Font(std::shared_ptr<Engine::GlyphFont> value);
        bool IsChecked() const { return isChecked; }
        void IsChecked(bool value) { isChecked = value; }
        bool IsAutoCheckingEnabled() const { return isAutoCheckingEnabled; }
        void IsAutoCheckingEnabled(bool value) { isAutoCheckingEnabled = value; }
        // The text and the tick; a disabled box draws them grey.
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }
        const std::shared_ptr<Game::Subtexture>& TickSubtexture() const;
        void TickSubtexture(std::shared_ptr<Game::Subtexture> value);
        Engine::Vector2 BoxSize() const;
        void BoxSize(Engine::Vector2 value);
        const std::any& Tag() const { return tag; }
        void Tag(std::any value) { tag = std::move(value); }
        bool IsPressed() const;
        // Clicked in this frame.
        bool IsClicked() const;
        bool IsTapped() const;

        ImageWidget& Tick() const { return *tick; }
        ImageWidget& BoxRectangle() const { return *boxRectangle; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        CanvasWidget* box;
        ImageWidget* boxRectangle;
        ImageWidget* tick;
        LabelWidget* label;
        ClickableWidget* clickable;
        bool isChecked = false;
        bool isAutoCheckingEnabled = false;
        Engine::Color color{0, 0, 0, 0};
        std::any tag;
    };
} // namespace Game
