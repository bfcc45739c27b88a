#pragma once

#include "game/ui/controls/ButtonWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class BevelledRectangleWidget;
    class ClickableWidget;
    class ImageWidget;
    class LabelWidget;
    class Subtexture;

    // The game's usual button: a bevelled panel with an optional image and a caption, pressed in
    // while it is held or checked. Its children come from its own layout; it only forwards its
    // properties to them and restyles them once per layout pass. Input comes from a clickable probe
    // stretched over the button.
    class BevelledButtonWidget : public ButtonWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/BevelledButton";
        // Caption and image of a disabled button, whatever Color says.
        static constexpr Engine::Color DisabledColor{112, 112, 112, 255};

        BevelledButtonWidget();

        bool IsClicked() const override;
        // Clicks the button without the pointer (the keyboard): IsClicked is true until the button's
        // next update. A disabled button ignores it.
        void Click();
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

        const std::shared_ptr<Game::Subtexture>& Subtexture() const;
        void Subtexture(std::shared_ptr<Game::Subtexture> value);
        Engine::Color BevelColor() const;
        void BevelColor(Engine::Color value);
        Engine::Color CenterColor() const;
        void CenterColor(Engine::Color value);
        float AmbientLight() const;
        void AmbientLight(float value);
        float DirectionalLight() const;
        void DirectionalLight(float value);
        // The panel's bevel while released; pressed, it sinks to -0.5 times this.
        float BevelSize() const { return bevelSize; }
        void BevelSize(float value) { bevelSize = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        BevelledRectangleWidget* bevel = nullptr;
        ImageWidget* image = nullptr;
        LabelWidget* label = nullptr;
        ClickableWidget* clickable = nullptr;
        Engine::Color color = Engine::Color::White;
        float bevelSize = 2.0f;
    };
} // namespace Game
