#pragma once

#include "game/ui/controls/ButtonWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class ClickableWidget;
    class ImageWidget;
    class LabelWidget;
    class Subtexture;

    // A button drawn from two pictures, one while released and one while pressed or checked, with
    // an optional icon and a caption over them. Its children come from its own layout; it swaps the
    // face picture and recolours the caption and icon once per layout pass.
    class BitmapButtonWidget : public ButtonWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/BitmapButton";

        BitmapButtonWidget();

        bool IsClicked() const override;
        bool IsChecked() const override;
        void IsChecked(bool value) override;
        bool IsAutoCheckingEnabled() const override;
        void IsAutoCheckingEnabled(bool value) override;
        std::string Text() const override;
        void Text(const std::string& value) override;
        std::shared_ptr<Engine::GlyphFont> Font() const override;
        void Font(std::shared_ptr<Engine::GlyphFont> value) override;
        Engine::Color Color() const override { return color; }
        void Color(Engine::Color value) override { color = value; }

        const std::shared_ptr<Game::Subtexture>& NormalSubtexture() const { return normalSubtexture; }
        void NormalSubtexture(std::shared_ptr<Game::Subtexture> value) { normalSubtexture = std::move(value); }
        // Null: no picture while pressed.
        const std::shared_ptr<Game::Subtexture>& PressedSubtexture() const { return pressedSubtexture; }
        void PressedSubtexture(std::shared_ptr<Game::Subtexture> value) { pressedSubtexture = std::move(value); }

        ImageWidget& Face() const { return *face; }
        ImageWidget& Image() const { return *image; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        ImageWidget* face = nullptr;
        ImageWidget* image = nullptr;
        LabelWidget* label = nullptr;
        ClickableWidget* clickable = nullptr;
        std::shared_ptr<Game::Subtexture> normalSubtexture;
        std::shared_ptr<Game::Subtexture> pressedSubtexture;
        Engine::Color color = Engine::Color::White;
    };
} // namespace Game
