/*
 * Splits text into lines, measures them and draws them along either axis of the widget.
 * MeasureOverride calls UpdateLines, which rebuilds the lines only if the kept layout no longer
 * fits, and Draw places those lines by anchor without laying them out again. Setters that shape
 * the lines drop the kept layout size, which forces the next UpdateLines to start over; those for
 * colour, anchor, shadow, filtering and fixed size do not, as the line breaks don't depend on
 * them.
 */
#include "game/ui/controls/LabelWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/serialization/TextForms.h"
#include "game/ui/DrawContext.h"

#include <algorithm>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        constexpr char16_t LineFeed = 10;

        // The no-break spaces 0xA0 and 0x202F are included, so lines can break and be trimmed
        // there too.
        bool IsWhiteSpace(char16_t c)
        {
            return c == u' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
                   (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
                   c == 0x3000;
        }

        // Where a line may break besides white space: after a hyphen or a slash.
        bool IsBreakCharacter(char16_t c)
        {
            return IsWhiteSpace(c) || c == u'-' || c == u'/';
        }

        std::u16string_view TrimEnd(std::u16string_view s)
        {
            while (!s.empty() && IsWhiteSpace(s.back()))
                s.remove_suffix(1);
            return s;
        }

        std::u16string_view TrimStart(std::u16string_view s)
        {
            while (!s.empty() && IsWhiteSpace(s.front()))
                s.remove_prefix(1);
            return s;
        }

        // The views point into the given text, which must outlive them unchanged. Empty parts are
        // kept: "a", two line feeds and "b" give "a", "" and "b", and an empty text gives one
        // empty paragraph.
        std::vector<std::u16string_view> Paragraphs(std::u16string_view text)
        {
            std::vector<std::u16string_view> result;
            size_t start = 0;
            while (true)
            {
                size_t end = text.find(LineFeed, start);
                result.push_back(
                    text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
                if (end == std::u16string_view::npos)
                    return result;
                start = end + 1;
            }
        }
    } // namespace

    LabelWidget::LabelWidget()
    {
        IsHitTestVisible(false);
    }

    void LabelWidget::Text(const std::string& value)
    {
        if (value == text)
            return;
        text = value;
        // The layout reads only the UTF-16 copy, so it has to change together with the UTF-8 text.
        text16 = Engine::TextForms::Utf8ToUtf16(text);
        Invalidate();
    }

    const std::shared_ptr<Engine::GlyphFont>& LabelWidget::Font() const
    {
        // A null font means the default one, fetched here at first use. The field is mutable so
        // that the const measuring methods can trigger this.
        if (!font)
            font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(DefaultFontName);
        return font;
    }

    void LabelWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        if (value == font)
            return;
        font = std::move(value);
        Invalidate();
    }

    void LabelWidget::TextOrientation(std::int32_t value)
    {
        Change(textOrientation, value);
    }

    void LabelWidget::FontSpacing(Vector2 value)
    {
        Change(fontSpacing, value);
    }

    void LabelWidget::FontScale(float value)
    {
        Change(fontScale, value);
    }

    void LabelWidget::MaxLines(std::int32_t value)
    {
        Change(maxLines, value);
    }

    void LabelWidget::WordWrap(bool value)
    {
        Change(wordWrap, value);
    }

    void LabelWidget::Ellipsis(bool value)
    {
        Change(ellipsis, value);
    }

    // With a glyph height of 20, font spacing of 2, extra spacing of 3, label scale 2 and font
    // scale 0.5, the step is (20 + 2 + 3) * 2 * 0.5 = 25.
    float LabelWidget::LineStep() const
    {
        const Engine::GlyphFont& f = *Font();
        return (f.GlyphHeight + f.Spacing.Y + fontSpacing.Y) * fontScale * f.Scale;
    }

    float LabelWidget::LastLineHeight() const
    {
        const Engine::GlyphFont& f = *Font();
        return f.GlyphHeight * fontScale * f.Scale;
    }

    float LabelWidget::BlockHeight() const
    {
        // Without this test, size() - 1 would wrap around to a huge unsigned number.
        if (lines.empty())
            return 0.0f;
        // The last line counts without spacing below it: three lines with a step of 25 and a glyph
        // height of 20 take 2 * 25 + 20 = 70.
        return LineStep() * static_cast<float>(lines.size() - 1) + LastLineHeight();
    }

    float LabelWidget::MeasureWidth(std::u16string_view line) const
    {
        return Font()->MeasureText(line, Vector2(fontScale, fontScale), fontSpacing).X;
    }

    // The callers use the result as the number of leading characters of the line that fit in the
    // width.
    int LabelWidget::Fit(std::u16string_view line, float width) const
    {
        return Font()->FitText(line, width, fontScale, fontSpacing.X);
    }

    // Appends the lines of one paragraph, cutting one piece off the front of t per round. Sets
    // stop once the line budget is used up, which happens only with the ellipsis on; otherwise the
    // whole paragraph is wrapped.
    void LabelWidget::WrapParagraph(std::u16string_view paragraph, float width, float ellipsisWidth, int lineBudget,
                                    bool& stop)
    {
        std::u16string_view t = TrimEnd(paragraph);
        if (t.empty())
        {
            // A blank paragraph still takes up a line, so empty rows in the text stay visible.
            lines.emplace_back();
            return;
        }
        while (!t.empty())
        {
            // The comparison is >= because blank paragraphs add lines without looking at the
            // budget, and because a budget of 0 still has to yield one line.
            bool lastLine = ellipsis && static_cast<long long>(lines.size()) + 1 >= lineBudget;
            int length = static_cast<int>(t.size());
            int n;
            if (lastLine)
            {
                // What fits whole needs no marker; otherwise the marker takes its room.
                n = Fit(t, width) >= length ? length : Fit(t, std::max(width - ellipsisWidth, 0.0f));
            }
            else
            {
                // At least one character is taken even if none fits; otherwise t would never
                // shrink and the loop would not end.
                n = std::max(Fit(t, width), 1);
                if (n < length)
                    for (int i = n - 2; i >= 0; --i)
                        if (IsBreakCharacter(t[static_cast<size_t>(i)]))
                        {
                            // The break character stays with the left part. If 6 characters of
                            // "red green" fit, the search goes back to the space at index 3, so n
                            // is 4 and the lines are "red" and "green". If no break character is
                            // found, the word is split at n.
                            n = i + 1;
                            break;
                        }
            }
            if (n >= length)
            {
                lines.emplace_back(t);
                t = {};
            }
            else
            {
                std::u16string line(TrimEnd(t.substr(0, static_cast<size_t>(n))));
                if (lastLine)
                    line += EllipsisMarker;
                lines.push_back(std::move(line));
                // White space at the break belongs to neither line, so a continued line starts
                // with its first visible character.
                t = TrimStart(t.substr(static_cast<size_t>(n)));
            }
            if (lastLine)
            {
                // Ends the caller's loop over the paragraphs as well.
                stop = true;
                return;
            }
        }
    }

    void LabelWidget::UpdateLines(float width, float height)
    {
        // The height has to match exactly because the line budget is derived from it. A missing
        // layoutSize means a property has changed since the last layout.
        if (heightLimit && *heightLimit == height && widthLimit && layoutSize)
        {
            // Any width between the widest laid-out line and the width used last time wraps alike.
            float a = layoutSize->X, b = *widthLimit;
            // With a widest line of 80 and a last width of 100, stored as 100.1, widths from about
            // 79.9 to 100.2 keep the layout. min and max are needed because an unwrapped line can
            // be wider than the limit.
            if (std::min(a, b) - 0.1f <= width && width <= std::max(a, b) + 0.1f)
                return;
        }
        // The small allowance lets text fit when it is given back its own measured width despite
        // rounding.
        width += 0.1f;
        lines.clear();
        std::vector<std::u16string_view> paragraphs = Paragraphs(text16);
        float ellipsisWidth = MeasureWidth(EllipsisMarker);
        if (wordWrap)
        {
            // A height of 100 with a step of 25 leaves room for 4 lines. The comparison is made in
            // float before converting, so an infinite height simply gives maxLines.
            float budget = Engine::MathHelpers::Floor(height / LineStep());
            int lineBudget =
                budget >= static_cast<float>(maxLines) ? maxLines : Engine::IntArithmetic::SaturatingToInt(budget);
            bool stop = false;
            for (std::u16string_view paragraph : paragraphs)
            {
                WrapParagraph(paragraph, width, ellipsisWidth, lineBudget, stop);
                if (stop)
                    break;
            }
        }
        else if (ellipsis)
        {
            // Without wrapping, each paragraph stays one line and is shortened on its own; the
            // height is not considered.
            for (std::u16string_view paragraph : paragraphs)
            {
                std::u16string_view p = TrimEnd(paragraph);
                int length = static_cast<int>(p.size());
                // What fits whole needs no marker; otherwise the marker takes its room.
                int n = Fit(p, width) >= length ? length : Fit(p, std::max(width - ellipsisWidth, 0.0f));
                if (n < length)
                    lines.push_back(std::u16string(TrimEnd(p.substr(0, static_cast<size_t>(n)))) + EllipsisMarker);
                else
                    lines.emplace_back(p);
            }
        }
        else
        {
            for (std::u16string_view paragraph : paragraphs)
                lines.emplace_back(paragraph);
        }
        // Applies the line limit to all three modes, with a negative limit counting as 0. It comes
        // before measuring so that dropped lines do not add to the layout size.
        if (static_cast<long long>(lines.size()) > std::max(maxLines, 0))
            lines.resize(static_cast<size_t>(std::max(maxLines, 0)));

        float layoutWidth = 0.0f;
        for (const std::u16string& line : lines)
            layoutWidth = std::max(layoutWidth, MeasureWidth(line));
        layoutSize = Vector2(layoutWidth, BlockHeight());
        widthLimit = width;
        heightLimit = height;
    }

    void LabelWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        IsDrawRequired(!text.empty() && color.A() != 0);
        if (textOrientation == 0)
        {
            // UpdateLines leaves layoutSize set on both of its paths, so it can be dereferenced
            // below.
            UpdateLines(parentAvailableSize.X, parentAvailableSize.Y);
            DesiredSize(Vector2(size.X >= 0.0f ? size.X : layoutSize->X, size.Y >= 0.0f ? size.Y : layoutSize->Y));
        }
        else if (textOrientation == 1)
        {
            // The text runs along the widget's height.
            UpdateLines(parentAvailableSize.Y, parentAvailableSize.X);
            DesiredSize(Vector2(size.X >= 0.0f ? size.X : layoutSize->Y, size.Y >= 0.0f ? size.Y : layoutSize->X));
        }
    }

    void LabelWidget::Draw(DrawContext& dc)
    {
        if (text.empty() || color.A() == 0)
            return;
        Engine::TextBatch2D* batch = dc.Renderer2D().GetTextBatch(
            Font(), 1, nullptr, nullptr, nullptr,
            textureLinearFilter ? Engine::SamplerState::LinearClamp() : Engine::SamplerState::PointClamp());
        // The text batch may already hold other triangles; remembering the current end limits the
        // transform at the bottom to this label's vertices.
        int start = batch->TriangleVertices.Count();

        // Anchors are taken in the text's own frame: for turned text its width runs along the
        // widget's height, and its lines follow one another to the right.
        bool turned = textOrientation == 1;
        Vector2 actual = ActualSize();
        Vector2 frame = turned ? Vector2(actual.Y, actual.X) : actual;
        auto anchor = static_cast<std::int32_t>(textAnchor);
        float blockHeight = BlockHeight();
        float y = 0.0f;
        if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::VerticalCenter))
            y = (frame.Y - blockHeight) / 2.0f;
        else if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::Bottom))
            y = frame.Y - blockHeight;
        float x = 0.0f;
        // x is only the reference point of a line, its middle or right end; the horizontal anchor
        // passed with each line does the aligning. y, in contrast, is the finished top of the
        // block: a block of 70 in a frame of 100 starts at 15 when centred and at 30 at the
        // bottom.
        if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::HorizontalCenter))
            x = frame.X / 2.0f;
        else if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::Right))
            x = frame.X;
        // The vertical flags are already accounted for in y, so only the horizontal ones are
        // passed on.
        auto lineAnchor =
            static_cast<Engine::TextAnchor>(anchor & ~(static_cast<std::int32_t>(Engine::TextAnchor::VerticalCenter) |
                                                       static_cast<std::int32_t>(Engine::TextAnchor::Bottom)));
        // A turned line with x = 0 in a widget 200 high starts at its bottom edge, at Y = 200, and
        // reads upwards; a growing y moves later lines to the right.
        float angle = turned ? -Engine::MathHelpers::Pi / 2.0f : 0.0f;

        Engine::Color textColor = color * GlobalColorTransform();
        // Sharing the text's alpha makes the shadow fade together with the text.
        Engine::Color shadowColor(Engine::Color::Black, textColor.A());
        Vector2 scale(fontScale, fontScale);
        float step = LineStep();
        for (const std::u16string& line : lines)
        {
            // The text frame's point (x, y) in widget space.
            Vector2 position = turned ? Vector2(y, actual.Y - x) : Vector2(x, y);
            // The shadow is offset by the font scale on both axes, 2 units at scale 2, and queued
            // before the text it belongs to.
            if (dropShadow)
                batch->QueueText(line, position + scale, 0.0f, shadowColor, lineAnchor, scale, fontSpacing, angle);
            batch->QueueText(line, position, 0.0f, textColor, lineAnchor, scale, fontSpacing, angle);
            y += step;
        }
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
