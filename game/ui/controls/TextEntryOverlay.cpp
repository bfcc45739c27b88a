/*
 * Draws the platform's open text entry anew on each call, from the entry's state and a layout
 * computed for the current view. Nearly all sizes derive from the layout's text height. Everything
 * is queued first and drawn at the end in two flushes: layers 0 and 1 hold the shade, panel,
 * buttons and fixed texts, while layers 3 and 4 hold the typed line and its caret, drawn after the
 * scissor is set to the line's box. A new element must pick its layer by whether it belongs before
 * or after that scissor change.
 */
#include "game/ui/controls/TextEntryOverlay.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/controls/LabelWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Game
{
    using Engine::Color;
    using Engine::Rectangle;
    using Engine::Vector2;

    namespace
    {
        // Alpha 160 of 255 is about 63%, so the interface behind is darkened but can still be
        // seen.
        const Color Shade(0, 0, 0, 160);
        const Color PanelColor(100, 106, 118, 255);
        const Color LineColor(24, 26, 30, 255);
        const Color ButtonColor(150, 156, 166, 255);
        const Color TextColor(236, 236, 236, 255);
        const Color HintColor(176, 180, 188, 255);
        const Color RefusedColor(255, 120, 96, 255);

        Vector2 TopLeft(const Rectangle& r)
        {
            return Vector2(static_cast<float>(r.Left), static_cast<float>(r.Top));
        }
        Vector2 BottomRight(const Rectangle& r)
        {
            // The corner just past the rectangle: Left 10 and Width 30 give 40.
            return Vector2(static_cast<float>(r.Left + r.Width), static_cast<float>(r.Top + r.Height));
        }
    }

    void TextEntryOverlay::Draw()
    {
        // Holding the shared pointer keeps the entry alive until this draw ends, even if it is
        // closed meanwhile.
        std::shared_ptr<Engine::TextEntry> entry = Engine::Keyboard::OpenEntry();
        if (!entry)
            return;
        // Built on the first call that finds an open entry, not at program start, and then kept
        // for the following frames.
        static Engine::BatchRenderer2D renderer;
        auto font = Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(LabelWidget::DefaultFontName);
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        Engine::Point2 view(viewport.Width, viewport.Height);
        Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(view);
        float unit = static_cast<float>(layout.TextHeight);
        // Makes a glyph line exactly one unit high: with TextHeight 24, GlyphHeight 16 and a font
        // Scale of 0.5, the scale is 24 / 8 = 3.
        float scale = unit / (font->GlyphHeight * font->Scale);
        Vector2 textScale(scale, scale);

        // The shapes of this layer overlap, so they are queued from back to front: shade, panel,
        // line box, buttons.
        Engine::SolidBatch2D* solid = renderer.GetSolidBatch(0);
        solid->QueueQuad(Vector2(0.0f, 0.0f), Vector2(static_cast<float>(view.X), static_cast<float>(view.Y)), 0.0f,
                         Shade);
        BevelledRectangleWidget::QueueBevelledRectangle(nullptr, solid, TopLeft(layout.Panel),
                                                        BottomRight(layout.Panel), 0.0f, 3.0f, PanelColor, PanelColor,
                                                        Color(0, 0, 0, 64), 0.6f, 0.4f, 1.0f);
        BevelledRectangleWidget::QueueBevelledRectangle(nullptr, solid, TopLeft(layout.Line), BottomRight(layout.Line),
                                                        0.0f, -2.0f, LineColor, PanelColor, Color::Transparent, 0.6f,
                                                        0.4f, 1.0f);
        for (const Rectangle* button : {&layout.DoneButton, &layout.CancelButton})
            BevelledRectangleWidget::QueueBevelledRectangle(nullptr, solid, TopLeft(*button), BottomRight(*button),
                                                            0.0f, 2.0f, ButtonColor, ButtonColor, Color(0, 0, 0, 64),
                                                            0.6f, 0.4f, 1.0f);

        Engine::TextBatch2D* text = renderer.GetTextBatch(font, 1, nullptr, nullptr, nullptr,
                                                          Engine::SamplerState::LinearClamp());
        // Serves the texts that stay outside the scissor. The typed line does not go through it,
        // because it needs a batch with its own layer and rasterizer state.
        auto queue = [&](const std::string& s, Vector2 position, Color color, Engine::TextAnchor anchor)
        { text->QueueText(Engine::TextForms::Utf8ToUtf16(s), position, 0.0f, color, anchor, textScale); };
        Vector2 panel = TopLeft(layout.Panel);
        queue(entry->Title(), panel + Vector2(unit / 2.0f, unit / 3.0f), TextColor, Engine::TextAnchor::Default);
        if (!entry->Description().empty())
            queue(entry->Description(), panel + Vector2(unit / 2.0f, unit * 1.25f), HintColor,
                  Engine::TextAnchor::Default);

        // The line keeps the caret in view: a long text scrolls so that the caret sits at the box's
        // right edge once it passes it.
        std::u16string line = Engine::TextForms::Utf8ToUtf16(entry->ShownText());
        // Leaves a margin of half a unit on both sides of the line's box.
        float lineWidth = static_cast<float>(layout.Line.Width) - unit;
        float width = font->MeasureText(line, textScale, Vector2(0.0f, 0.0f)).X;
        // Measured from the text as shown, up to the caret, so that it agrees with the glyphs
        // drawn.
        float caretX =
            font->MeasureText(Engine::TextForms::Utf8ToUtf16(entry->ShownTextBeforeCaret()), textScale, Vector2(0.0f, 0.0f))
                .X;
        // Example: a box 200 wide with unit 20 leaves 180. A text of 250 with the caret at 220
        // shifts by 40, which puts the caret at 190, the right margin. A text of 150 gives an
        // upper bound of 0 and does not shift. The inner max matters: std::clamp requires that the
        // upper bound is not below the lower one.
        float shift = std::clamp(caretX - lineWidth, 0.0f, std::max(width - lineWidth, 0.0f));
        float x = static_cast<float>(layout.Line.Left) + unit / 2.0f - shift;
        float centreY = static_cast<float>(layout.Line.Top) + static_cast<float>(layout.Line.Height) / 2.0f;
        // Clipped to the line's box by the scissor.
        Engine::TextBatch2D* lineText = renderer.GetTextBatch(font, 3, nullptr, Engine::RasterizerState::CullNoneScissor(),
                                                              nullptr, Engine::SamplerState::LinearClamp());
        lineText->QueueText(line, Vector2(x, centreY), 0.0f, TextColor, Engine::TextAnchor::VerticalCenter, textScale);
        // Visible for the first half of each period of 1. The blink follows the clock alone, so
        // unlike in the text box typing does not restart it.
        if (std::fmod(Engine::Time::RealTime(), 1.0) < 0.5)
        {
            Engine::SolidBatch2D* caret = renderer.GetSolidBatch(4);
            // Set 1 to the right of the measured text, clear of the last glyph. The width is a
            // twelfth of the unit but at least 1: unit 24 gives 2, and unit 8 still gives 1.
            float cx = x + caretX + 1.0f;
            caret->QueueQuad(Vector2(cx, centreY - unit / 2.0f), Vector2(cx + std::max(unit / 12.0f, 1.0f), centreY + unit / 2.0f),
                             0.0f, TextColor);
        }
        // A limited line shows how much of it is used, below its left end (beside the buttons); for a
        // moment after a character was refused the count turns red.
        if (entry->MaxLength() >= 0)
        {
            // A negative time counts as no refusal; without that test it could pass for a recent
            // one while the clock is still low.
            double refused = entry->RefusedTime();
            bool justRefused = refused >= 0.0 && Engine::Time::RealTime() - refused < 1.5;
            std::string count = std::to_string(entry->Length()) + "/" + std::to_string(entry->MaxLength());
            queue(count,
                  Vector2(static_cast<float>(layout.Line.Left) + unit / 4.0f,
                          static_cast<float>(layout.Line.Top + layout.Line.Height) + unit / 8.0f),
                  justRefused ? RefusedColor : HintColor, Engine::TextAnchor::Default);
        }
        auto label = [&](const Rectangle& r, const char* key)
        {
            // The middle of the button; the two anchors centre the text on it, so its length does
            // not matter.
            Vector2 centre = (TopLeft(r) + BottomRight(r)) / 2.0f;
            queue(TextTable::Get(key), centre, TextColor,
                  Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::VerticalCenter);
        };
        label(layout.DoneButton, "TextEntry.Done");
        label(layout.CancelButton, "TextEntry.Cancel");

        // The panel, its texts and buttons first; then the line with its caret, clipped to its box.
        renderer.Flush(true, 2);
        // The scissor belongs to the device and outlasts this call, so the previous one is saved
        // and put back. It has to be changed between the two flushes, since queued quads are drawn
        // at the flush and not when they are queued.
        Rectangle scissor = Engine::GraphicsDevice::ScissorRectangle();
        Engine::GraphicsDevice::ScissorRectangle(layout.Line);
        renderer.Flush();
        Engine::GraphicsDevice::ScissorRectangle(scissor);
    }
} // namespace Game
