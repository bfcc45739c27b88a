/*
 * Checks a font's glyph lookup, text measuring, kerning, line fitting and cloning without any
 * texture. AsciiFont builds a font of simple advances, 10 for a glyph and 4 for 'i', so that
 * expected widths can be worked out by hand. Measured widths add advance and spacing, subtract
 * kerning and then apply the scales. Lengths and results of fitting count UTF-16 units, which
 * matters for surrogate pairs.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/data/GlyphFont.h"

#include <gtest/gtest.h>

namespace GlyphFontTests
{
    using namespace Engine;

    namespace
    {
        using Glyph = GlyphFont::Glyph;

        // Codes 32..126, all with advance 10 apart from 'i' (4); the space is blank. Glyph height 12.
        std::vector<GlyphFont::GlyphPtr> AsciiGlyphs()
        {
            std::vector<GlyphFont::GlyphPtr> glyphs;
            for (char16_t c = 32; c <= 126; ++c)
            {
                // The 95 glyphs share a strip one unit wide: 'A' (65) spans 33/95 to 34/95. The
                // space gets two equal corners, an empty rectangle, and is expected to report
                // itself as blank.
                Vector2 tc1(static_cast<float>(c - 32) / 95.0f, 0.0f);
                Vector2 tc2 = c == u' ' ? tc1 : Vector2(static_cast<float>(c - 31) / 95.0f, 1.0f);
                glyphs.push_back(std::make_shared<Glyph>(c, tc1, tc2, Vector2(0.0f, 0.0f), c == u'i' ? 4.0f : 10.0f));
            }
            return glyphs;
        }

        std::shared_ptr<GlyphFont> AsciiFont(Vector2 spacing = Vector2(0.0f, 0.0f), float scale = 1.0f)
        {
            // The fallback '_' (95) must be among the glyphs, or the constructor throws.
            return std::make_shared<GlyphFont>(nullptr, AsciiGlyphs(), u'_', 12.0f, spacing, scale);
        }
    } // namespace

    TEST(GlyphFontTest, GlyphLookupFallsBackOutsideTheTable)
    {
        auto font = AsciiFont();
        EXPECT_EQ(font->MaxGlyphCode, 126);
        EXPECT_EQ(font->GetGlyph(u'A').Code, u'A');
        // Addresses are compared to prove that the fallback object itself comes back. 0x4E00 lies
        // beyond the table, while 31 lies inside its range but has no glyph.
        EXPECT_EQ(&font->GetGlyph(0x4E00), font->FallbackGlyph.get());
        EXPECT_EQ(&font->GetGlyph(31), font->FallbackGlyph.get());
        EXPECT_EQ(font->FallbackGlyph->Code, u'_');
        EXPECT_TRUE(font->GetGlyph(u' ').IsBlank);
        EXPECT_FALSE(font->GetGlyph(u'A').IsBlank);
        EXPECT_FLOAT_EQ(font->LineHeight, 12.0f);
    }

    TEST(GlyphFontTest, LaterGlyphWithSameCodeWinsAndMissingFallbackIsRefused)
    {
        auto glyphs = AsciiGlyphs();
        glyphs.push_back(std::make_shared<Glyph>(u'A', Vector2(0, 0), Vector2(1, 1), Vector2(0, 0), 33.0f));
        GlyphFont font(nullptr, glyphs, u'_', 12.0f, Vector2(0, 0), 1.0f);
        EXPECT_FLOAT_EQ(font.GetGlyph(u'A').Width, 33.0f);
        // Code 0x7f is 127, one past the last glyph, so the fallback cannot be found. A
        // default-constructed font has no fallback at all, so its lookup throws as well.
        EXPECT_THROW(GlyphFont(nullptr, glyphs, u'\x7f', 12.0f, Vector2(0, 0), 1.0f), ArgumentException);
        EXPECT_THROW(GlyphFont().GetGlyph(u'A'), InvalidOperationException);
    }

    TEST(GlyphFontTest, MeasuresLinesAndSkipsControlCharacters)
    {
        auto font = AsciiFont(Vector2(1.0f, 2.0f), 2.0f);
        // A line is glyph height plus vertical spacing, here 14 before scaling.
        const float line = 12.0f + 2.0f;
        struct Case
        {
            std::u16string text;
            float width;
            float height;
        };
        // Widths are unscaled: 'A' takes 10 + 1 = 11 and 'i' takes 4 + 1 = 5. An empty text still
        // has one line, and a final line feed opens another. Carriage returns and the zero-width
        // space add nothing, not even spacing, but the no-break space takes a full 11. With
        // several lines the widest counts, so "AAA\nB" is 33.
        const Case cases[] = {
            {u"", 0.0f, line},
            {u"A\n", 11.0f, 2 * line},
            {u"\r\r", 0.0f, line},
            {u"AB", 22.0f, line},
            {u"AAA\nB", 33.0f, 2 * line},
            {u"A\r\u200BA", 22.0f, line},
            {u"i\u00A0i", 5.0f + 11.0f + 5.0f, line},
        };
        for (const Case& c : cases)
        {
            Vector2 size = font->MeasureText(c.text, Vector2(1.0f, 1.0f), Vector2(0.0f, 0.0f));
            // The font's scale 2 applies to both axes.
            EXPECT_FLOAT_EQ(size.X, c.width * 2.0f) << std::string(c.text.begin(), c.text.end());
            EXPECT_FLOAT_EQ(size.Y, c.height * 2.0f) << std::string(c.text.begin(), c.text.end());
        }
        // The caller's scale and spacing add to the font's.
        Vector2 size = font->MeasureText(u"AB", Vector2(0.5f, 1.0f), Vector2(1.0f, 1.0f));
        // Each glyph takes 10 + 1 + 1 = 12, so two take 24, times the font's scale 2 and the
        // caller's 0.5. The height is 12 + 2 + 1 = 15, times 2.
        EXPECT_FLOAT_EQ(size.X, 24.0f * 2.0f * 0.5f);
        EXPECT_FLOAT_EQ(size.Y, 15.0f * 2.0f);
    }

    TEST(GlyphFontTest, KerningReducesAdvanceAndLooksPastTheRange)
    {
        auto font = AsciiFont(Vector2(1.0f, 0.0f));
        font->SetKerning(u'A', u'V', 2.0f);
        // The pair measures (10 + 1 - 2) + (10 + 1) = 20.
        EXPECT_FLOAT_EQ(font->MeasureText(u"AV", Vector2(1, 1), Vector2(0, 0)).X, 20.0f);
        // Measuring only the 'A' still subtracts the kerning with the 'V' that follows in the text.
        EXPECT_FLOAT_EQ(font->MeasureText(u"AV", 0, 1, Vector2(1, 1), Vector2(0, 0)).X, 9.0f);
        // MeasureTextWidth clamps its count to the text, so 99 means both characters and -3 means
        // none. The range overload of MeasureText throws instead when start plus count passes the
        // end.
        EXPECT_FLOAT_EQ(font->MeasureTextWidth(u"AV", 99, Vector2(1, 1), Vector2(0, 0)), 20.0f);
        EXPECT_FLOAT_EQ(font->MeasureTextWidth(u"AV", -3, Vector2(1, 1), Vector2(0, 0)), 0.0f);
        EXPECT_THROW(font->MeasureText(u"AV", 1, 2, Vector2(1, 1), Vector2(0, 0)), IndexOutOfRangeException);
    }

    TEST(GlyphFontTest, KerningAmountsAreTruncatedToSixteenBits)
    {
        auto font = AsciiFont();
        EXPECT_EQ(font->GetKerning(u'A', u'B'), 0.0f);
        // Fractions are dropped toward zero, so -2.9 becomes -2 and not -3. Values too large for
        // 16 bits stop at 32767 rather than wrapping, and a pair that was not set reads as 0.
        font->SetKerning(u'A', u'B', 2.9f);
        font->SetKerning(u'B', u'A', -2.9f);
        font->SetKerning(u'C', u'D', 1.0e9f);
        EXPECT_EQ(font->GetKerning(u'A', u'B'), 2.0f);
        EXPECT_EQ(font->GetKerning(u'B', u'A'), -2.0f);
        EXPECT_EQ(font->GetKerning(u'C', u'D'), 32767.0f);
    }

    TEST(GlyphFontTest, FitTextStopsOnlyWhenStrictlyWider)
    {
        auto font = AsciiFont();
        // Two glyphs of 10 fill 20 exactly and still fit; at 19.9 the second one is too wide.
        EXPECT_EQ(font->FitText(u"AAAA", 20.0f, 1.0f, 0.0f), 2);
        EXPECT_EQ(font->FitText(u"AAAA", 19.9f, 1.0f, 0.0f), 1);
        EXPECT_EQ(font->FitText(u"AAAA", 0.0f, 1.0f, 0.0f), 0);
        // A line feed restarts the line.
        EXPECT_EQ(font->FitText(u"AA\nAA", 20.0f, 1.0f, 0.0f), 5);
        // The result is a count from the start of the range, not an index into the text: starting
        // at 1, two glyphs fit and the answer is 2, not 3.
        EXPECT_EQ(font->FitText(u"AAAA", 1, 3, 20.0f, 1.0f, 0.0f), 2);
        // At half scale the whole text fits in 40, so the result is its length.
        EXPECT_EQ(font->FitText(u"AAAA", 40.0f, 0.5f, 1.0f), 4);
    }

    TEST(GlyphFontTest, CloneSharesTablesButTakesNewMetrics)
    {
        auto font = AsciiFont(Vector2(0.0f, 3.0f));
        auto clone = font->Clone(3.0f, Vector2(1.0f, 10.0f));
        // The line height carries over from the source font, 12 + 3 = 15; the clone's own vertical
        // spacing of 10 does not change it.
        EXPECT_FLOAT_EQ(clone->LineHeight, 15.0f);
        EXPECT_FLOAT_EQ(clone->Scale, 3.0f);
        EXPECT_EQ(&clone->GetGlyph(u'A'), &font->GetGlyph(u'A'));
        // Kerning set on the original after cloning shows up in the clone, because both use one
        // table. Changing either font's kerning therefore affects the other.
        font->SetKerning(u'A', u'B', 4.0f);
        EXPECT_EQ(clone->GetKerning(u'A', u'B'), 4.0f);
    }

    TEST(GlyphFontTest, ASurrogatePairTakesTheRoomOfOneFallbackGlyph)
    {
        // The fallback '_' is 10 wide; an emoji (two UTF-16 units) is one character the font lacks.
        auto font = AsciiFont();
        struct Case
        {
            std::u16string text;
            float width;
        };
        const Case cases[] = {
            {u"\U0001F600", 10.0f},
            {u"A\U0001F600A", 30.0f},
            {u"\U0001F600\U0001F600", 20.0f},
            // Halves that make no pair are a fallback glyph each.
            {u"A\xD83D", 20.0f},
            {u"\xDE00\xD83D", 20.0f},
        };
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(font->MeasureText(c.text, Vector2(1, 1), Vector2(0, 0)).X, c.width)
                << c.text.size() << " units";
        // A range that starts inside a pair measures the lone second half as a character of its own.
        EXPECT_FLOAT_EQ(font->MeasureText(u"\U0001F600", 1, 1, Vector2(1, 1), Vector2(0, 0)).X, 10.0f);
        // Fitting never ends a line between the halves of a pair.
        EXPECT_EQ(font->FitText(u"\U0001F600\U0001F600", 10.0f, 1.0f, 0.0f), 2);
        // One emoji is two units, so a result of 2 means one character. The second needs a total
        // of 20, and at 19.9 the fit falls back to the end of the first.
        EXPECT_EQ(font->FitText(u"\U0001F600\U0001F600", 19.9f, 1.0f, 0.0f), 2);
        EXPECT_EQ(font->FitText(u"\U0001F600\U0001F600", 20.0f, 1.0f, 0.0f), 4);
    }
} // namespace GlyphFontTests
