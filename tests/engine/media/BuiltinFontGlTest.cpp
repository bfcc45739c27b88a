/*
 * Checks the font built into the engine, both through its glyph table and through the pixels it
 * draws. The fixture gives each test a GL context; Draw clears it, queues one string, flushes the
 * batch and reads the picture back, and Lit turns that picture into coordinates of bright pixels.
 * The drawing test holds those coordinates against the size MeasureText reports, and the last test
 * compares the built-in font with the one loaded from the shipped content.
 */
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "engine/media/data/GlyphFont.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/ShippedContent.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <map>

namespace BuiltinFontGlTests
{
    using namespace Engine;

    namespace
    {
        class BuiltinFontGlTest : public ::testing::Test
        {
        protected:
            // The context is a fixture member, so every test has a new one, while the static flag
            // lets Initialize run only once. Reset therefore runs before each test, so that state
            // cached for an earlier context is not taken as still set in this one.
            void SetUp() override
            {
                static bool initialized = false;
                if (!initialized)
                {
                    GLStateCache::Initialize();
                    initialized = true;
                }
                GLStateCache::Reset();
                GraphicsDevice::BackbufferSize(Point2(context.Width(), context.Height()));
                GraphicsDevice::RenderTarget(nullptr);
            }

            // Draws the text in white at (2, 2) on black and returns the pixels, top row first.
            std::vector<std::uint32_t> Draw(std::u16string_view text)
            {
                GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
                BatchRenderer2D renderer;
                renderer.GetTextBatch(nullptr)->QueueText(text, Vector2(2, 2), 0.0f, Color(255, 255, 255, 255));
                // Queued text must be flushed before the read below, or the picture would be plain
                // black.
                renderer.Flush();
                int w = context.Width(), h = context.Height();
                std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(w * h));
                glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
                std::vector<std::uint32_t> pixels(bottomUp.size());
                // glReadPixels delivers the bottom row first, so row y is copied from row h - 1 -
                // y to make y grow downwards as in the text coordinates.
                for (int y = 0; y < h; ++y)
                    std::copy_n(bottomUp.begin() + (h - 1 - y) * w, w, pixels.begin() + y * w);
                return pixels;
            }

            // Pixels lit brighter than half.
            static std::vector<std::pair<int, int>> Lit(const std::vector<std::uint32_t>& pixels, int width)
            {
                std::vector<std::pair<int, int>> lit;
                // The low byte is red on a little-endian machine; one channel is enough because
                // the text is white on black.
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    if ((pixels[i] & 0xFF) > 128)
                        lit.emplace_back(static_cast<int>(i) % width, static_cast<int>(i) / width);
                return lit;
            }

            Tests::GlTestContext context;
        };
    } // namespace

    TEST_F(BuiltinFontGlTest, HasAGlyphForEveryPrintableAsciiAndLatin1Character)
    {
        std::shared_ptr<GlyphFont> font = GlyphFont::DebugFont();
        ASSERT_TRUE(font);
        ASSERT_TRUE(font->Texture);
        EXPECT_EQ(font->MaxGlyphCode, 255);
        EXPECT_EQ(font->FallbackGlyph->Code, u'?');
        for (char16_t c = 32; c <= 255; ++c)
        {
            // Jumps over 127 to 159, which are control characters; the loop goes on with 160, the
            // no-break space, which is blank like 32.
            if (c == 127)
                c = 160;
            const GlyphFont::Glyph& glyph = font->GetGlyph(c);
            EXPECT_EQ(glyph.Code, c);
            EXPECT_GT(glyph.Width, 0.0f) << static_cast<int>(c);
            EXPECT_EQ(glyph.IsBlank, c == 32 || c == 160) << static_cast<int>(c);
        }
        // Compares addresses: a code above MaxGlyphCode yields the fallback glyph object itself,
        // not a copy.
        EXPECT_EQ(&font->GetGlyph(0x4E00), font->FallbackGlyph.get());
        EXPECT_GE(font->GlyphHeight, 14.0f);
        EXPECT_LE(font->GlyphHeight, 24.0f);
        EXPECT_EQ(GlyphFont::DebugFont(), font) << "one font for the life of the process";

        // Narrow letters measure narrower than wide ones; lines stack.
        Vector2 one(1, 1);
        EXPECT_LT(font->MeasureText(u"iiii", one, Vector2()).X, font->MeasureText(u"WWWW", one, Vector2()).X);
        EXPECT_EQ(font->MeasureText(u"", one, Vector2()), Vector2(0, font->GlyphHeight));
        EXPECT_EQ(font->MeasureText(u"A\nB", one, Vector2()).Y, 2 * font->GlyphHeight);
    }

    TEST_F(BuiltinFontGlTest, DrawsReadableTextInsideItsMeasuredBox)
    {
        std::shared_ptr<GlyphFont> font = GlyphFont::DebugFont();
        ASSERT_TRUE(font);
        int width = context.Width();
        Vector2 size = font->MeasureText(u"Hi", Vector2(1, 1), Vector2());
        std::vector<std::pair<int, int>> lit = Lit(Draw(u"Hi"), width);
        ASSERT_GT(lit.size(), 20u) << "the text leaves ink";
        for (auto [x, y] : lit)
        {
            // The text starts at 2, and one pixel of slack is left on either side for filtering
            // and rounding.
            EXPECT_GE(x, 1);
            EXPECT_LE(x, 2 + static_cast<int>(size.X) + 1);
            EXPECT_GE(y, 1);
            EXPECT_LE(y, 2 + static_cast<int>(size.Y) + 1);
        }

        // Letters are told apart: 'H' has two full-height stems, 'I' one; '.' is small.
        auto stems = [&](std::u16string_view text)
        {
            std::vector<std::pair<int, int>> ink = Lit(Draw(text), width);
            std::map<int, int> columns;
            for (auto [x, y] : ink)
                ++columns[x];
            int tallest = 0;
            for (auto [x, n] : columns)
                tallest = std::max(tallest, n);
            int tall = 0;
            // A column counts as a stem when its ink is within one pixel of the tallest. Thickness
            // cancels out in the comparison below: with stems two pixels wide, 'H' gives 4 and 'I'
            // gives 2.
            for (auto [x, n] : columns)
                tall += n >= tallest - 1;
            return std::make_pair(tall, ink.size());
        };
        auto [hStems, hInk] = stems(u"H");
        auto [iStems, iInk] = stems(u"I");
        auto [dotStems, dotInk] = stems(u".");
        EXPECT_EQ(hStems, 2 * iStems);
        EXPECT_GT(hInk, iInk);
        EXPECT_LT(dotInk, iInk / 2);
        EXPECT_NE(Draw(u"ab"), Draw(u"ba"));
        EXPECT_NE(Draw(u"\u00e9"), Draw(u"e")) << "Latin-1 letters have their own pictures";
    }

    TEST_F(BuiltinFontGlTest, ShippedPackageHoldsTheSameFontReadWithTheBuildKeys)
    {
        Tests::AddShippedContent();
        auto shipped = ContentCache::Get<std::shared_ptr<GlyphFont>>("Fonts/Engine");
        std::shared_ptr<GlyphFont> builtin = GlyphFont::DebugFont();
        ASSERT_TRUE(shipped && builtin);
        // Two separate objects, so the equal measurements below compare two loaded fonts rather
        // than one font with itself.
        EXPECT_NE(shipped, builtin);
        EXPECT_EQ(shipped->MeasureText(u"Cellworld", Vector2(1, 1), Vector2()),
                  builtin->MeasureText(u"Cellworld", Vector2(1, 1), Vector2()));
        EXPECT_FALSE(ContentPackages::DirectoryKey().empty());
    }
} // namespace BuiltinFontGlTests
