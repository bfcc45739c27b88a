#pragma once

#include "engine/graphics/PrimitiveBatch.h"
#include "game/ui/WidgetBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
    class GlyphFont;
}

namespace Game
{
    // Text in one bitmap font: split into lines at line feeds, optionally wrapped at word boundaries
    // to the available width and cut to a number of lines with an ellipsis, measured for layout and
    // drawn with an anchor, a scale, extra spacing, an optional drop shadow and an optional rotation.
    // The line layout is kept until a text property changes or the available size leaves the range
    // in which the kept wrapping is still valid. Labels are not hit-test visible.
    class LabelWidget : public WidgetBase
    {
    public:
        // The content name of the font a label uses until it is given another.
        static constexpr const char* DefaultFontName = "Fonts/Engine";
        // Ends a line that was cut short.
        static constexpr const char16_t* EllipsisMarker = u"...";

        LabelWidget();

        // UTF-8.
        const std::string& Text() const { return text; }
        void Text(const std::string& value);
        // Loaded from the content cache on first use; null goes back to the default font.
        const std::shared_ptr<Engine::GlyphFont>& Font() const;
        void Font(std::shared_ptr<Engine::GlyphFont> value);
        // 0 horizontal; 1 turned a quarter to the left (reading upwards).
        std::int32_t TextOrientation() const { return textOrientation; }
        void TextOrientation(std::int32_t value);
        // Extra room between glyphs (X) and between lines (Y), in font units before scaling.
        Engine::Vector2 FontSpacing() const { return fontSpacing; }
        void FontSpacing(Engine::Vector2 value);
        float FontScale() const { return fontScale; }
        void FontScale(float value);
        std::int32_t MaxLines() const { return maxLines; }
        void MaxLines(std::int32_t value);
        bool WordWrap() const { return wordWrap; }
        void WordWrap(bool value);
        bool Ellipsis() const { return ellipsis; }
        void Ellipsis(bool value);
        // A negative component takes that dimension from the laid-out text.
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }
        // Horizontal centre, vertical centre, right, bottom; Default is left and top.
        Engine::TextAnchor TextAnchor() const { return textAnchor; }
        void TextAnchor(Engine::TextAnchor value) { textAnchor = value; }
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }
        bool DropShadow() const { return dropShadow; }
        void DropShadow(bool value) { dropShadow = value; }
        // True draws with linear filtering, false with point sampling.
        bool TextureLinearFilter() const { return textureLinearFilter; }
        void TextureLinearFilter(bool value) { textureLinearFilter = value; }

        // The laid-out lines (UTF-16) of the last layout.
        const std::vector<std::u16string>& Lines() const { return lines; }
        // The size of the last layout: the widest line by the height of the block.
        std::optional<Engine::Vector2> LayoutSize() const { return layoutSize; }
        // From the top of one line to the top of the next.
        float LineStep() const;
        // Lays the lines out for an available width and height (skipped while the kept layout holds).
        void UpdateLines(float width, float height);

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        void Invalidate() { layoutSize.reset(); }
        // Stores a different value of a property that shapes the lines and drops the kept layout.
        template <typename T> void Change(T& field, const T& value)
        {
            if (value != field)
            {
                field = value;
                Invalidate();
            }
        }
        float LastLineHeight() const;
        float BlockHeight() const;
        float MeasureWidth(std::u16string_view line) const;
        int Fit(std::u16string_view line, float width) const;
        void WrapParagraph(std::u16string_view paragraph, float width, float ellipsisWidth, int lineBudget, bool& stop);

        std::string text;
        std::u16string text16;
        mutable std::shared_ptr<Engine::GlyphFont> font;
        std::vector<std::u16string> lines;
        std::int32_t textOrientation = 0;
        Engine::Vector2 fontSpacing;
        float fontScale = 1.0f;
        std::int32_t maxLines = 2147483647;
        bool wordWrap = false;
        bool ellipsis = false;
        std::optional<Engine::Vector2> layoutSize;
        std::optional<float> widthLimit;
        std::optional<float> heightLimit;
        Engine::Vector2 size{-1.0f, -1.0f};
        Engine::TextAnchor textAnchor = Engine::TextAnchor::Default;
        Engine::Color color = Engine::Color::White;
        bool dropShadow = false;
        bool textureLinearFilter = true;
    };
} // namespace Game
