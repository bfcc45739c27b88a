#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <memory>
#include <string>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    // The abstract base of the game's buttons: a canvas with the members that screens and dialogs
    // use without knowing the concrete button.
    class ButtonWidget : public CanvasWidget
    {
    public:
        virtual void Color(Engine::Color value) = 0;
        virtual Engine::Color Color() const = 0;
        virtual void Font(std::shared_ptr<Engine::GlyphFont> value) = 0;
        virtual std::shared_ptr<Engine::GlyphFont> Font() const = 0;
        virtual void Text(const std::string& value) = 0;
        virtual std::string Text() const = 0;
        // When true, every click toggles IsChecked.
        virtual void IsAutoCheckingEnabled(bool value) = 0;
        virtual bool IsAutoCheckingEnabled() const = 0;
        virtual void IsChecked(bool value) = 0;
        virtual bool IsChecked() const = 0;
        // True during the update in which the button was clicked.
        virtual bool IsClicked() const = 0;

    protected:
        ButtonWidget() = default;
    };
} // namespace Game
