#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    // A single-line text field. A click on it gives it the focus; while focused it takes characters
    // and editing keys from a hardware keyboard, and when it gains the focus it opens the platform's
    // text entry with its title, description and text, whose result replaces the text. The text is
    // clipped to the box and scrolled sideways so that the caret stays in view. Lengths and the caret
    // count UTF-16 code units.
    class TextBoxWidget : public WidgetBase
    {
    public:
        // What an empty, unsized box measures, so that it is one line high.
        static constexpr const char16_t* EmptyMeasureSample = u"Xy";

        TextBoxWidget();
        ~TextBoxWidget() override;

        // All five are raised with the text box. TextEntered: the platform's text entry that the
        // focus opened was finished (Done or Return) and its text is the box's now.
        Engine::Event<TextBoxWidget&> TextChanged;
        Engine::Event<TextBoxWidget&> Enter;
        Engine::Event<TextBoxWidget&> Escape;
        Engine::Event<TextBoxWidget&> FocusLost;
        Engine::Event<TextBoxWidget&> TextEntered;

        // UTF-8. Cut to MaxLength; a different text re-clamps the caret and raises TextChanged.
        std::string Text() const;
        void Text(const std::string& value);
        std::int32_t MaxLength() const { return maxLength; }
        // Negative stores 0; a longer text is cut (raising TextChanged).
        void MaxLength(std::int32_t value);
        bool HasFocus() const { return hasFocus; }
        // Gaining the focus puts the caret at the end and opens the platform text entry; losing it
        // raises FocusLost.
        void HasFocus(bool value);
        std::int32_t CaretPosition() const { return caretPosition; }
        // Clamped to the text; restarts the caret's blink.
        void CaretPosition(std::int32_t value);

        const std::string& Title() const { return title; }
        void Title(const std::string& value) { title = value; }
        const std::string& Description() const { return description; }
        void Description(const std::string& value) { description = value; }
        const std::shared_ptr<Engine::GlyphFont>& Font() const { return font; }
        void Font(std::shared_ptr<Engine::GlyphFont> value);
        float FontScale() const { return fontScale; }
        void FontScale(float value) { fontScale = value; }
        Engine::Vector2 FontSpacing() const { return fontSpacing; }
        void FontSpacing(Engine::Vector2 value) { fontSpacing = value; }
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }
        bool TextureLinearFilter() const { return textureLinearFilter; }
        void TextureLinearFilter(bool value) { textureLinearFilter = value; }
        bool OverwriteMode() const { return overwriteMode; }
        void OverwriteMode(bool value) { overwriteMode = value; }
        // (0, 0) while no size is set: the box then measures its text.
        Engine::Vector2 Size() const { return size.value_or(Engine::Vector2(0.0f, 0.0f)); }
        void Size(Engine::Vector2 value) { size = value; }
        // How far the text is shifted left to keep the caret in view, in widget pixels.
        float Scroll() const { return scroll; }

        void Update() override;
        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        void SetText(std::u16string value);
        void InsertText(const std::u16string& inserted);
        // The caret positions one character before and after a position: a surrogate pair (a
        // character outside the basic plane, such as an emoji) counts as one.
        std::int32_t CharacterBefore(std::int32_t position) const;
        std::int32_t CharacterAfter(std::int32_t position) const;
        void OnTextEntered(const std::string& entered);

        std::shared_ptr<Engine::GlyphFont> font;
        std::u16string text;
        std::string title;
        std::string description;
        std::int32_t maxLength = 32;
        bool hasFocus = false;
        std::int32_t caretPosition = 0;
        double caretMoveTime = 0.0;
        float scroll = 0.0f;
        std::optional<Engine::Vector2> size;
        bool overwriteMode = false;
        float fontScale = 1.0f;
        Engine::Vector2 fontSpacing;
        Engine::Color color = Engine::Color::White;
        bool textureLinearFilter = true;
        // Cleared when the box is destroyed, so that an entry finishing later does not reach it.
        std::shared_ptr<TextBoxWidget*> self;
    };
} // namespace Game
