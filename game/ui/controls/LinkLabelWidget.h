#pragma once

#include "engine/graphics/PrimitiveBatch.h"
#include "engine/math/Color.h"
#include "game/ui/ContainerWidget.h"

#include <memory>
#include <string>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    class ClickableWidget;
    class LabelWidget;

    // A line of text that the player clicks like a link. Its owner polls IsClicked to run its own
    // action; when it holds a web address, a click also opens that address in the system browser.
    // Its layout gives it a label and an invisible click probe, and its text properties go to the
    // label, so that layouts style it like a plain label.
    class LinkLabelWidget : public ContainerWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/LinkLabel";

        LinkLabelWidget();

        LabelWidget& Label() const { return *label; }
        ClickableWidget& ClickProbe() const { return *clickProbe; }

        std::string Text() const;
        void Text(const std::string& value);
        std::shared_ptr<Engine::GlyphFont> Font() const;
        void Font(std::shared_ptr<Engine::GlyphFont> value);
        Engine::Color Color() const;
        void Color(Engine::Color value);
        Engine::TextAnchor TextAnchor() const;
        void TextAnchor(Engine::TextAnchor value);
        // The label's own size; -1 on an axis takes it from the text.
        Engine::Vector2 LabelSize() const;
        void LabelSize(Engine::Vector2 value);
        bool DropShadow() const;
        void DropShadow(bool value);

        // Empty: a click opens nothing.
        const std::string& Url() const { return url; }
        void Url(const std::string& value) { url = value; }

        // Clicked in this frame.
        bool IsClicked() const;
        bool IsPressed() const;

        void Update() override;
        // As large as its label, so that only the text takes clicks.
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;

    private:
        LabelWidget* label;
        ClickableWidget* clickProbe;
        std::string url;
    };
} // namespace Game
