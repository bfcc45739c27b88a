#pragma once

#include "game/ui/controls/ButtonWidget.h"

#include <memory>
#include <string>

namespace Game
{
    class ClickableWidget;
    class LabelWidget;

    // What the game's layout-made buttons share: the caption and the click probe of their own
    // layout, to which the button's text, font and click state are forwarded, and the colour of
    // their caption and picture. The concrete button binds the two children.
    class CompositeButtonWidget : public ButtonWidget
    {
    public:
        // Caption and image of a disabled button, whatever Color says.
        static constexpr Engine::Color DisabledColor{112, 112, 112, 255};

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

    protected:
        CompositeButtonWidget() = default;

        // Color while enabled, the grey otherwise.
        Engine::Color ShownColor() const;

        LabelWidget* label = nullptr;
        ClickableWidget* clickable = nullptr;

    private:
        Engine::Color color = Engine::Color::White;
    };
} // namespace Game
