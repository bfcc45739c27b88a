/*
 * Checks how a glyph sheet becomes a font: finding cells inside a magenta frame, measuring their
 * ink, and deriving advances, offsets, texture coordinates and kerning. The sheets are drawn in
 * memory by Sheet, whose callback inks one cell at a time, and From supplies parameters that
 * number the cells from a chosen first code. Fonts are built with the last argument false, so no
 * texture is needed. Expected values follow from the cell geometry, so a change to the helpers'
 * layout shifts the numbers in the tests.
 */
#include "engine/media/data/GlyphFontBuilder.h"
#include "engine/core/Exceptions.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"

#include <gtest/gtest.h>

namespace GlyphFontBuilderTests
{
    using namespace Engine;

    namespace
    {
        const Color Ink(255, 255, 255, 255);

        // A sheet of cells on one row inside a magenta frame; fill(cell index, image, cell rectangle)
        // draws the ink.
        std::shared_ptr<Image> Sheet(int cells, int cellWidth, int cellHeight,
                                     const std::function<void(int, Image&, const Rectangle&)>& fill)
        {
            // Cells share their one-pixel separators, and a last magenta column closes the row.
            // Two 10 x 12 cells give 1 + 2 * 11 = 23 by 14 pixels.
            auto sheet = std::make_shared<Image>(1 + cells * (cellWidth + 1), cellHeight + 2, Color::Magenta);
            for (int i = 0; i < cells; ++i)
            {
                // The second 10-pixel cell starts at 1 + 1 * 11 = 12.
                Rectangle cell(1 + i * (cellWidth + 1), 1, cellWidth, cellHeight);
                // The cell is cleared before the callback runs, so whatever the callback leaves
                // alone is transparent and counts as no ink.
                for (int y = cell.Top; y < cell.Top + cell.Height; ++y)
                    for (int x = cell.Left; x < cell.Left + cell.Width; ++x)
                        sheet->SetPixel(x, y, Color::Transparent);
                fill(i, *sheet, cell);
            }
            return sheet;
        }

        // An inset of 0 inks the whole cell; an inset of 1 in a 10 x 12 cell leaves an 8 x 10
        // block.
        void FillInset(Image& image, const Rectangle& cell, int inset)
        {
            for (int y = cell.Top + inset; y < cell.Top + cell.Height - inset; ++y)
                for (int x = cell.Left + inset; x < cell.Left + cell.Width - inset; ++x)
                    image.SetPixel(x, y, Ink);
        }

        GlyphFontBuilder::Parameters From(char16_t first)
        {
            GlyphFontBuilder::Parameters p;
            p.FirstCode = first;
            // The fallback has to be a code the font contains, and the first cell supplies this
            // one.
            p.FallbackCode = first;
            return p;
        }
    } // namespace

    TEST(GlyphFontBuilderTest, CellsMarginsAdvancesAndTextureCoordinates)
    {
        // Two 10 x 12 cells with ink exactly one pixel inside on every side.
        auto sheet = Sheet(2, 10, 12, [](int, Image& image, const Rectangle& cell) { FillInset(image, cell, 1); });
        std::vector<Rectangle> cells = GlyphFontBuilder::FindGlyphCells(*sheet);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0], Rectangle(1, 1, 10, 12));
        EXPECT_EQ(cells[1], Rectangle(12, 1, 10, 12));
        // The cell at (12, 1) inset by one pixel on all sides gives (13, 2) and a size of 10 - 2
        // by 12 - 2.
        EXPECT_EQ(GlyphFontBuilder::FindInkBounds(*sheet, cells[1]), Rectangle(13, 2, 8, 10));

        auto font = GlyphFontBuilder::Build(sheet, From(u'A'), false);
        EXPECT_FALSE(font->Texture);
        ASSERT_TRUE(font->GetImage());
        // The glyph height matches the 10 rows of ink, not the 12 rows of the cell.
        EXPECT_EQ(font->GlyphHeight, 10.0f);
        const GlyphFont::Glyph& b = font->GetGlyph(u'B');
        EXPECT_EQ(b.Code, u'B');
        EXPECT_EQ(b.Width, 8.0f);
        // The offset moves the glyph back by the same half pixel that the texture rectangle
        // reaches beyond the ink.
        EXPECT_EQ(b.Offset, Vector2(-0.5f, -0.5f));
        float w = static_cast<float>(sheet->Width), h = static_cast<float>(sheet->Height);
        EXPECT_EQ(b.TexCoord1, Vector2(12.5f / w, 1.5f / h)) << "half a pixel beyond the ink";
        // The right edge is 13 + 8 + 0.5 = 21.5 and the bottom edge 2 + 10 + 0.5 = 12.5, both
        // divided by the sheet size of 23 x 14.
        EXPECT_EQ(b.TexCoord2, Vector2(21.5f / w, 12.5f / h));
        for (const Color& pixel : font->GetImage()->Pixels)
            EXPECT_NE(pixel, Color::Magenta);
        // Pixel (0, 0) belongs to the frame, so it must have turned transparent, while (3, 3) lies
        // in the first cell's ink and must be unchanged.
        EXPECT_EQ(font->GetImage()->GetPixel(0, 0), Color::Transparent);
        EXPECT_EQ(font->GetImage()->GetPixel(3, 3), Ink);
    }

    TEST(GlyphFontBuilderTest, BlankCellsNarrowGlyphsAndEmptySheets)
    {
        // Cell 0 is blank (a space); cell 1 has a 3-pixel-wide bar touching its cell's sides.
        auto sheet = Sheet(2, 3, 5,
                           [](int i, Image& image, const Rectangle& cell)
                           {
                               if (i == 1)
                                   FillInset(image, cell, 0);
                           });
        GlyphFontBuilder::Parameters p = From(u' ');
        // Both glyphs start 3 pixels wide, so a minimum of 5 widens each by 2 and moves it right
        // by half of that, 1.
        p.MinimumWidth = 5.0f;
        p.Offset = Vector2(1.0f, 2.0f);
        auto font = GlyphFontBuilder::Build(sheet, p, false);
        const GlyphFont::Glyph& space = font->GetGlyph(u' ');
        EXPECT_TRUE(space.IsBlank);
        // A blank glyph has no ink to sample, so its texture coordinates stay at zero and its
        // offset has no half-pixel part.
        EXPECT_EQ(space.TexCoord1, Vector2());
        EXPECT_EQ(space.Width, 5.0f);
        EXPECT_EQ(space.Offset, Vector2(2.0f, 2.0f)) << "the parameter offset plus half the widening";
        const GlyphFont::Glyph& bar = font->GetGlyph(u'!');
        EXPECT_EQ(bar.Width, 5.0f);
        // Half a pixel back, the parameter offset of 1 and half the widening give x = 1.5; height
        // is not widened, so y is only -0.5 + 2 = 1.5.
        EXPECT_EQ(bar.Offset, Vector2(-0.5f + 1.0f + 1.0f, -0.5f + 2.0f));

        // A sheet of nothing but frame colour contains no cells, which is an error rather than an
        // empty font.
        EXPECT_THROW(GlyphFontBuilder::Build(std::make_shared<Image>(8, 8, Color::Magenta), p, false),
                     InvalidOperationException);
        EXPECT_THROW(GlyphFontBuilder::Build(sheet, p, true), InvalidOperationException)
            << "no texture without the graphics module";
    }

    TEST(GlyphFontBuilderTest, ProfilesWideningAndHistogram)
    {
        // With radius 1, an entry may exceed a neighbour by at most the slope: 5 beside 0 becomes
        // 0 + 2 = 2. With slope 0.5 the limit of 0.5 truncates to 0. A negative slope is refused.
        EXPECT_EQ(GlyphFontBuilder::DilateProfile({5, 0, 5}, 1, 2.0f), (std::vector<int>{2, 0, 2}));
        EXPECT_EQ(GlyphFontBuilder::DilateProfile({5, 0, 5}, 1, 0.5f), (std::vector<int>{0, 0, 0}));
        EXPECT_THROW(GlyphFontBuilder::DilateProfile({1}, 1, -1.0f), ArgumentOutOfRangeException);

        Image image(6, 2);
        image.SetPixel(2, 0, Ink);
        image.SetPixel(3, 0, Ink);
        auto [left, right] = GlyphFontBuilder::ComputeProfiles(image, Rectangle(0, 0, 6, 2));
        // Row 0 has ink in columns 2 and 3, leaving 2 free pixels on the left and 6 - 4 = 2 on the
        // right. Row 1 has none, so both gaps are the full width of 6.
        EXPECT_EQ(left, (std::vector<int>{2, 6}));
        EXPECT_EQ(right, (std::vector<int>{2, 6}));

        GapHistogram histogram;
        histogram.Add(40);
        histogram.Add(3);
        EXPECT_EQ(histogram.Counts.size(), 64u);
        EXPECT_EQ(histogram.Read(40), 1);
        // The smaller gap added later leaves the maximum alone.
        EXPECT_EQ(histogram.MaxGap, 40);
        histogram.Clear();
        EXPECT_EQ(histogram.Read(3), 0);
        // After clearing, -1 marks an empty histogram, since 0 is a gap that can really occur.
        EXPECT_EQ(histogram.MaxGap, -1);
    }

    // The pair of the edge cases: 'a' leaves 2, 2 and 5 pixels to the right of its ink rectangle on the
    // three rows it shares with 'b' (its fourth row reaches the rectangle's edge), 'b' is a column.
    TEST(GlyphFontBuilderTest, AutomaticKerningFromRowGaps)
    {
        auto build = [](int limit, int tolerance)
        {
            auto sheet = Sheet(2, 6, 4,
                               [](int i, Image& image, const Rectangle& cell)
                               {
                                   if (i == 0)
                                   {
                                       // These are the last inked columns, inclusive. In a
                                       // 6-pixel-wide ink rectangle they leave 6 - 1 - 3 = 2, 2, 5
                                       // and 0 free pixels.
                                       int ends[4] = {3, 3, 0, 5};
                                       for (int y = 0; y < 4; ++y)
                                           for (int x = 0; x <= ends[y]; ++x)
                                               image.SetPixel(cell.Left + x, cell.Top + y, Ink);
                                   }
                                   else
                                       for (int y = 0; y < 3; ++y)
                                           image.SetPixel(cell.Left, cell.Top + y, Ink);
                               });
            GlyphFontBuilder::Parameters p = From(u'a');
            GlyphFontKerningSettings settings;
            settings.Limit = limit;
            settings.Tolerance = tolerance;
            // Radius and slope of 0 switch off the widening of the profiles, so the row gaps above
            // decide the result directly.
            settings.Radius = 0;
            settings.Slope = 0.0f;
            p.Kerning = settings;
            return GlyphFontBuilder::Build(sheet, p, false);
        };
        // Tolerance is the number of rows that may overlap. A shift of 2 overlaps none, but 3
        // overlaps the two rows with a gap of 2, more than the 1 allowed.
        EXPECT_EQ(build(5, 1)->GetKerning(u'a', u'b'), 2.0f) << "a shift of 3 would overlap two rows";
        // With two overlapping rows allowed, the shift can grow until it would also overlap the
        // row with a gap of 5, which is just where the limit of 5 stops it.
        EXPECT_EQ(build(5, 2)->GetKerning(u'a', u'b'), 5.0f) << "capped by the limit";
        EXPECT_EQ(build(1, 2)->GetKerning(u'a', u'b'), 1.0f);
        // The column of 'b' fills its own ink rectangle and 'a' starts at its left edge, so a
        // shift of 1 would already overlap three rows.
        EXPECT_EQ(build(5, 1)->GetKerning(u'b', u'a'), 0.0f) << "no room the other way round";
    }
} // namespace GlyphFontBuilderTests
