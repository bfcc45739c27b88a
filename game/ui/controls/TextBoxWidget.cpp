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
        constexpr double BlinkPeriod = 0.5;
        constexpr double BlinkOnTime = 0.25;

        bool IsControlCharacter(char16_t c)
        {
            return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        }
    }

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
        if (value.size() > static_cast<size_t>(maxLength))
            value.resize(static_cast<size_t>(maxLength));
        if (value == text)
            return;
        text = std::move(value);
        CaretPosition(caretPosition);
        TextChanged.Raise(*this);
    }

    void TextBoxWidget::MaxLength(std::int32_t value)
    {
        maxLength = std::max(value, 0);
        if (text.size() > static_cast<size_t>(maxLength))
            SetText(text.substr(0, static_cast<size_t>(maxLength)));
    }

    void TextBoxWidget::HasFocus(bool value)
    {
        if (value == hasFocus)
            return;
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
                                           nullptr);
        }
        else
            FocusLost.Raise(*this);
    }

    void TextBoxWidget::CaretPosition(std::int32_t value)
    {
        caretPosition = std::clamp(value, 0, static_cast<std::int32_t>(text.size()));
        caretMoveTime = Engine::Time::RealTime();
    }

    void TextBoxWidget::Font(std::shared_ptr<Engine::GlyphFont> value)
    {
        font = value ? std::move(value)
                     : Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(LabelWidget::DefaultFontName);
    }

    void TextBoxWidget::OnTextEntered(const std::string& entered)
    {
        Text(entered);
        HasFocus(false);
    }

    void TextBoxWidget::InsertText(const std::u16string& inserted)
    {
        auto caret = static_cast<size_t>(caretPosition);
        std::u16string next = text;
        if (!overwriteMode)
        {
            if (text.size() + inserted.size() > static_cast<size_t>(maxLength))
                return;
            next.insert(caret, inserted);
        }
        else
        {
            if (caret + inserted.size() > static_cast<size_t>(maxLength))
                return;
            next.replace(caret, std::min(inserted.size(), text.size() - caret), inserted);
        }
        SetText(std::move(next));
        CaretPosition(caretPosition + static_cast<std::int32_t>(inserted.size()));
    }

    void TextBoxWidget::Update()
    {
        WidgetInputState& input = Input();
        if (hasFocus)
        {
            std::optional<char16_t> c = input.LastChar();
            if (c && !input.IsKeyDown(Key::Control) && !IsControlCharacter(*c))
            {
                InsertText(std::u16string(1, *c));
                input.Clear();
            }
            if (std::optional<Key> key = input.LastKey())
            {
                bool handled = true;
                auto length = static_cast<std::int32_t>(text.size());
                if (*key == Key::V && input.IsKeyDown(Key::Control))
                    InsertText(Engine::TextForms::Utf8ToUtf16(Engine::Clipboard::Text()));
                else if (*key == Key::Backspace && caretPosition > 0)
                {
                    CaretPosition(caretPosition - 1);
                    SetText(std::u16string(text).erase(static_cast<size_t>(caretPosition), 1));
                }
                else if (*key == Key::Delete && caretPosition < length)
                    SetText(std::u16string(text).erase(static_cast<size_t>(caretPosition), 1));
                else if (*key == Key::LeftArrow)
                    CaretPosition(caretPosition - 1);
                else if (*key == Key::RightArrow)
                    CaretPosition(caretPosition + 1);
                else if (*key == Key::Home)
                    CaretPosition(0);
                else if (*key == Key::End)
                    CaretPosition(length);
                else if (*key == Key::Enter)
                {
                    HasFocus(false);
                    Enter.Raise(*this);
                }
                else if (*key == Key::Escape)
                {
                    HasFocus(false);
                    Escape.Raise(*this);
                }
                else
                    handled = false;
                if (handled)
                    input.Clear();
            }
        }
        if (const auto& click = input.Click())
            HasFocus(HitTestGlobal(this, nullptr, click->Start) == this && HitTestGlobal(this, nullptr, click->End) == this);
    }

    void TextBoxWidget::MeasureOverride(Vector2 /*parentAvailableSize*/)
    {
        IsDrawRequired(true);
        if (size)
        {
            DesiredSize(*size);
            return;
        }
        Vector2 scale(fontScale, fontScale);
        Vector2 m = font->MeasureText(text.empty() ? std::u16string_view(EmptyMeasureSample) : std::u16string_view(text),
                                      scale, fontSpacing);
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
            int start = batch->TriangleVertices.Count();
            batch->QueueText(text, Vector2(-scroll, centreY), 0.0f, drawColor, Engine::TextAnchor::VerticalCenter, scale,
                             fontSpacing);
            batch->TransformTriangles(GlobalTransform(), start);
        }
        if (!hasFocus)
            return;
        double phase = std::fmod(Engine::Time::RealTime() - caretMoveTime, BlinkPeriod);
        if (phase >= BlinkOnTime)
            return;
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
