/*
 * Edits one line of UTF-16 text that changes in a single place, SetText, which cuts to maxLength,
 * re-clamps the caret and raises TextChanged. Two routes lead there: Update turns hardware
 * characters and editing keys into insertions, erasures and caret moves, and the platform entry
 * opened by HasFocus(true) hands a whole string to OnTextEntered. CaretPosition keeps the caret
 * out of the middle of a surrogate pair, and the editing code relies on that. Draw shifts the text
 * by scroll and corrects scroll for the next frame while the caret is showing.
 */
#include "game/ui/controls/TextBoxWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SamplerState.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <cmath>

namespace Game
{
    using Engine::Key;
    using Engine::Vector2;

    namespace
    {
        // The caret shows while the time since caretMoveTime, modulo 0.5, is below 0.25, so a
        // caret that has just been moved is visible at once.
        constexpr double BlinkPeriod = 0.5;
        constexpr double BlinkOnTime = 0.25;

        bool IsControlCharacter(char16_t c)
        {
            // The low range, delete (0x7F) and the range after it. Backspace (0x08) or Enter
            // (0x0D) arriving as characters are thus not inserted; Update handles those through
            // LastKey instead.
            return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        }

        bool IsHighSurrogate(char16_t c)
        {
            return c >= 0xD800 && c <= 0xDBFF;
        }

        bool IsLowSurrogate(char16_t c)
        {
            return c >= 0xDC00 && c <= 0xDFFF;
        }

        // True when position lies between the two halves of a surrogate pair (one character outside
        // the basic plane, such as an emoji), where the text must be neither cut nor entered.
        bool SplitsPair(const std::u16string& text, size_t position)
        {
            // Both ends of the text count as no split. The bounds are tested before the indexing,
            // so position 0 does not wrap around to a huge index.
            return position > 0 && position < text.size() && IsHighSurrogate(text[position - 1]) &&
                   IsLowSurrogate(text[position]);
        }

        // The length of the longest start of the text of at most limit units that keeps every pair whole.
        size_t CutLength(const std::u16string& text, size_t limit)
        {
            if (text.size() <= limit)
                return text.size();
            // With a limit of 32 and a pair at indexes 31 and 32, a cut at 32 would leave a lone
            // first half, so 31 is returned. The subtraction cannot wrap, because position 0 never
            // splits a pair.
            return SplitsPair(text, limit) ? limit - 1 : limit;
        }
    }

    // The box is the lasting owner of this cell. The entry's callbacks hold weak references to it,
    // so a pending entry does not keep it in existence.
    TextBoxWidget::TextBoxWidget() : self(std::make_shared<TextBoxWidget*>(this))
    {
        ClampToBounds(true);
        font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(LabelWidget::DefaultFontName);
    }

    TextBoxWidget::~TextBoxWidget()
    {
        *self = nullptr;
    }

    std::string TextBoxWidget::Text() const
    {
        return Engine::TextForms::Utf16ToUtf8(text);
    }

    void TextBoxWidget::Text(const std::string& value)
    {
        SetText(Engine::TextForms::Utf8ToUtf16(value));
    }

    void TextBoxWidget::SetText(std::u16string value)
    {
        // The cut comes before the comparison: with maxLength 3, setting "abcd" over "abc" changes
        // nothing and raises nothing. The cast relies on maxLength never being negative.
        value.resize(CutLength(value, static_cast<size_t>(maxLength)));
        if (value == text)
            return;
        text = std::move(value);
        // Passing the caret its own value clamps it to the new text, and this happens before the
        // event so that handlers find a valid position.
        CaretPosition(caretPosition);
        TextChanged.Raise(*this);
    }

    void TextBoxWidget::MaxLength(std::int32_t value)
    {
        // The limit is cast to size_t where it is used; a negative one would turn into a huge
        // limit.
        maxLength = std::max(value, 0);
        if (text.size() > static_cast<size_t>(maxLength))
            SetText(text);
    }

    void TextBoxWidget::HasFocus(bool value)
    {
        // Repeating the current state does nothing, so the entry is opened once per gain and
        // FocusLost is raised once per loss.
        if (value == hasFocus)
            return;
        // Stored before the entry opens or the event is raised, so that code reached from either
        // already reads the new state.
        hasFocus = value;
        if (value)
        {
            CaretPosition(static_cast<std::int32_t>(text.size()));
            std::weak_ptr<TextBoxWidget*> handle = self;
            Engine::Keyboard::ShowKeyboard(title, description, Text(), false,
                                           [handle](const std::string& entered)
                                           {
                                               if (auto box = handle.lock(); box && *box)
                                                   (*box)->OnTextEntered(entered);
                                           },
                                           // A cancelled entry leaves the text as it was and the box
                                           // without the focus, so that keys reach the screen again.
                                           [handle]
                                           {
                                               if (auto box = handle.lock(); box && *box)
                                                   (*box)->HasFocus(false);
                                           },
                                           // The entry refuses what would not fit as it is typed.
                                           maxLength);
        }
        else
            FocusLost.Raise(*this);
    }

    void TextBoxWidget::CaretPosition(std::int32_t value)
    {
        caretPosition = std::clamp(value, 0, static_cast<std::int32_t>(text.size()));
        // The caret never stands inside a character: between the halves of a pair it goes before it.
        if (SplitsPair(text, static_cast<size_t>(caretPosition)))
            --caretPosition;
        // Set even when the position stays the same: pressing the left arrow at the start of the
        // text still makes the caret visible.
        caretMoveTime = Engine::Time::RealTime();
    }

    void TextBoxWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        // Null selects the default font again, since measuring and drawing use the font without a
        // check.
        font = value ? std::move(value)
                     : Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(LabelWidget::DefaultFontName);
    }

    // The order decides what handlers see: the text is replaced first, then FocusLost is raised
    // with the new text in place, and TextEntered comes last, when the box no longer has the
    // focus.
    void TextBoxWidget::OnTextEntered(const std::string& entered)
    {
        Text(entered);
        HasFocus(false);
        TextEntered.Raise(*this);
    }

    std::int32_t TextBoxWidget::CharacterBefore(std::int32_t position) const
    {
        if (position <= 0)
            return 0;
        // For a pair at indexes 0 and 1 and position 2, position 1 splits the pair, so the result
        // is 0 rather than 1.
        return SplitsPair(text, static_cast<size_t>(position - 1)) ? position - 2 : position - 1;
    }

    std::int32_t TextBoxWidget::CharacterAfter(std::int32_t position) const
    {
        auto length = static_cast<std::int32_t>(text.size());
        if (position >= length)
            return length;
        // The mirror case: from position 0 before a pair at 0 and 1, position 1 splits it, so the
        // result is 2.
        return SplitsPair(text, static_cast<size_t>(position + 1)) ? position + 2 : position + 1;
    }

    // Inserts the whole string or none of it: one that does not fit is dropped, not shortened. The
    // result is built in a copy and goes through SetText, so it raises TextChanged like other
    // edits.
    void TextBoxWidget::InsertText(const std::u16string& inserted)
    {
        auto caret = static_cast<size_t>(caretPosition);
        std::u16string next = text;
        bool fits;
        if (!overwriteMode)
        {
            fits = text.size() + inserted.size() <= static_cast<size_t>(maxLength);
            if (fits)
                next.insert(caret, inserted);
        }
        else
        {
            // Only what reaches past the end makes the text longer. With maxLength 5 and "abcde",
            // typing X at caret 1 needs 1 + 1 <= 5 and gives "aXcde", although the text is already
            // full.
            fits = caret + inserted.size() <= static_cast<size_t>(maxLength);
            // The overwritten part ends after a whole character.
            size_t replaced = std::min(inserted.size(), text.size() - caret);
            // One unit typed over a pair would leave its second half alone, so the pair's other
            // unit is replaced as well.
            if (SplitsPair(text, caret + replaced))
                ++replaced;
            if (fits)
                next.replace(caret, replaced, inserted);
        }
        if (!fits)
        {
            // A keyboard sends a pair one half at a time: when the second half no longer fits, the
            // first one, just typed, goes too.
            if (!inserted.empty() && IsLowSurrogate(inserted.front()) && caret > 0 &&
                IsHighSurrogate(text[caret - 1]) && !SplitsPair(text, caret))
            {
                // Example: maxLength 5 and "abcd" plus a first half make 5 units; the second half
                // would be the sixth, so the first is erased and "abcd" remains. The target is
                // worked out beforehand because SetText may already pull the caret back when it
                // stood at the end.
                std::int32_t before = caretPosition - 1;
                SetText(std::u16string(text).erase(caret - 1, 1));
                CaretPosition(before);
            }
            return;
        }
        // Worked out before SetText, which can move the caret. When a second half joins the first
        // at caret 1, the old position now lies inside the pair and is moved to 0; the saved value
        // 2 then puts the caret after the whole character.
        std::int32_t caretAfter = caretPosition + static_cast<std::int32_t>(inserted.size());
        SetText(std::move(next));
        CaretPosition(caretAfter);
    }

    void TextBoxWidget::Update()
    {
        WidgetInputState& input = Input();
        if (hasFocus)
        {
            std::optional<char16_t> c = input.LastChar();
            // With Control held the character is ignored, so that Ctrl+V pastes without also
            // typing a letter.
            if (c && !input.IsKeyDown(Key::Control) && !IsControlCharacter(*c))
            {
                InsertText(std::u16string(1, *c));
                input.Clear();
            }
            if (std::optional<Key> key = input.LastKey())
            {
                // Stays true only for a key that did something here. Backspace at the start and
                // Delete at the end fall through to false, and the input is then left for others.
                bool handled = true;
                auto length = static_cast<std::int32_t>(text.size());
                // The paste follows the rule of InsertText: a clipboard text longer than the room
                // left is dropped whole.
                if (*key == Key::V && input.IsKeyDown(Key::Control))
                    InsertText(Engine::TextForms::Utf8ToUtf16(Engine::Clipboard::Text()));
                else if (*key == Key::Backspace && caretPosition > 0)
                {
                    // The caret moves first, so TextChanged handlers already see it in its final
                    // place; the old position is kept as the end of the erased part.
                    std::int32_t before = CharacterBefore(caretPosition);
                    std::int32_t end = caretPosition;
                    CaretPosition(before);
                    SetText(std::u16string(text).erase(static_cast<size_t>(before), static_cast<size_t>(end - before)));
                }
                else if (*key == Key::Delete && caretPosition < length)
                    SetText(std::u16string(text).erase(static_cast<size_t>(caretPosition),
                                                       static_cast<size_t>(CharacterAfter(caretPosition) - caretPosition)));
                else if (*key == Key::LeftArrow)
                    CaretPosition(CharacterBefore(caretPosition));
                else if (*key == Key::RightArrow)
                    CaretPosition(CharacterAfter(caretPosition));
                else if (*key == Key::Home)
                    CaretPosition(0);
                else if (*key == Key::End)
                    CaretPosition(length);
                else if (*key == Key::Enter)
                {
                    // FocusLost is therefore raised before Enter. TextEntered is not raised on
                    // this route.
                    HasFocus(false);
                    Enter.Raise(*this);
                }
                else if (*key == Key::Escape)
                {
                    // Leaving with Escape keeps the text typed so far; nothing is restored.
                    HasFocus(false);
                    Escape.Raise(*this);
                }
                else
                    handled = false;
                if (handled)
                    input.Clear();
            }
        }
        // Both ends of the click must hit this box. Any other click takes the focus away, which is
        // how clicking elsewhere ends the editing.
        if (const auto& click = input.Click())
            HasFocus(HitTestGlobal(this, nullptr, click->Start) == this && HitTestGlobal(this, nullptr, click->End) == this);
    }

    void TextBoxWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        IsDrawRequired(true);
        // A set size wins over the text, so a longer text scrolls inside the box instead of
        // widening it.
        if (size)
        {
            DesiredSize(*size);
            return;
        }
        Vector2 scale(fontScale, fontScale);
        Vector2 m = font->MeasureText(text.empty() ? std::u16string_view(EmptyMeasureSample) : std::u16string_view(text),
                                      scale, fontSpacing);
        // One font unit wider than the text, because a caret after the last character is drawn
        // beyond the measured width.
        DesiredSize(m + Vector2(fontScale * font->Scale, 0.0f));
    }

    void TextBoxWidget::Draw(DrawContext& dc)
    {
        Engine::Color drawColor = color * GlobalColorTransform();
        Vector2 scale(fontScale, fontScale);
        float centreY = ActualSize().Y / 2.0f;
        if (!text.empty())
        {
            Engine::TextBatch2D* batch = dc.Renderer2D().GetTextBatch(
                font, 1, nullptr, nullptr, nullptr,
                textureLinearFilter ? Engine::SamplerState::LinearClamp() : Engine::SamplerState::PointClamp());
            // The batch may already hold other vertices; only those queued from this index on get
            // this widget's transform.
            int start = batch->TriangleVertices.Count();
            batch->QueueText(text, Vector2(-scroll, centreY), 0.0f, drawColor, Engine::TextAnchor::VerticalCenter, scale,
                             fontSpacing);
            batch->TransformTriangles(GlobalTransform(), start);
        }
        if (!hasFocus)
            return;
        // The return below also skips the scroll correction. As each caret move restarts the phase
        // at 0, a moved caret is still brought into view at the next draw.
        double phase = std::fmod(Engine::Time::RealTime() - caretMoveTime, BlinkPeriod);
        if (phase >= BlinkOnTime)
            return;
        // The caret's place within the box. In a box 100 wide with scroll 0 and the caret at 130,
        // scroll becomes 31, and the next frame puts the caret at 99, its 1-wide quad ending at
        // the edge. Moved back to 10 it lands at -21, and scroll drops to 10.
        float x = font->MeasureTextWidth(text, caretPosition, scale, fontSpacing) - scroll;
        // The new scroll shows from the next frame; this frame's text is already queued.
        if (x < 0.0f)
            scroll = std::max(scroll + x, 0.0f);
        else if (x > ActualSize().X)
            scroll += x - ActualSize().X + 1.0f;
        float h = font->GlyphHeight / 2.0f * fontScale * font->Scale;
        Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(1);
        int start = batch->TriangleVertices.Count();
        batch->QueueQuad(Vector2(x, centreY - h), Vector2(x + 1.0f, centreY + h), 0.0f, drawColor);
        batch->TransformTriangles(GlobalTransform(), start);
    }
} // namespace Game
