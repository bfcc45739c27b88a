#pragma once

#include "game/ui/controls/CompositeButtonWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class BevelledRectangleWidget;
    class ImageWidget;
    class Subtexture;

    // The game's usual button: a bevelled panel with an optional image and a caption, pressed in
    // while it is held or checked. Its children come from its own layout; it only forwards its
    // properties to them and restyles them once per layout pass. Input comes from a clickable probe
    // stretched over the button.
    class BevelledButtonWidget : public CompositeButtonWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/BevelledButton";
        BevelledButtonWidget();

        // Clicks the button without the pointer (the keyboard): IsClicked is true until the button's
        // next update. A disabled button ignores it.
        void Click();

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
        float bevelSize = 2.0f;
    };
} // namespace Game
