/*
 * Checks where text batches put the quads of each glyph, in screen space and in the world. Layout
 * walks the string with a pen: a visible glyph adds four vertices and six indices at the pen plus
 * its offset, and the pen then moves on by the advance, less any kerning. Anchors shift the lines,
 * and scale, spacing, rotation or direction vectors map the result to its final place. A small
 * hand-made font keeps the numbers whole, so the positions can be checked by adding offsets and
 * advances.
 */
#include "engine/graphics/TextBatch2D.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"

#include <gtest/gtest.h>

#include <numbers>

namespace TextLayoutTests
{
    using namespace Engine;

    namespace
    {
        // A 16 x 16 sheet: 'A' uses its left half (8 x 16 texels), drawn 1 right and 2 down of the
        // pen, advance 10; the space is blank with advance 10; line height 12.
        std::shared_ptr<GlyphFont> SheetFont()
        {
            std::vector<GlyphFont::GlyphPtr> glyphs{
                std::make_shared<GlyphFont::Glyph>(u' ', Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), 10.0f),
                std::make_shared<GlyphFont::Glyph>(u'A', Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 2), 10.0f),
            };
            auto font = std::make_shared<GlyphFont>();
            // Glyph sizes follow from the image: texture coordinates up to (0.5, 1) on 16 x 16
            // texels give 8 x 16.
            font->Initialize(nullptr, std::make_shared<Image>(16, 16), glyphs, u' ', 12.0f, Vector2(0, 0), 1.0f);
            return font;
        }

        std::unique_ptr<TextBatch2D> NewBatch()
        {
            auto batch = std::make_unique<TextBatch2D>();
            batch->Font = SheetFont();
            return batch;
        }

        // Counts quads rather than characters, since a blank stores no vertices. Corner 0 is the
        // top left, 2 the bottom right and 3 the bottom left of the unrotated glyph.
        Vector3 Corner(const TextBatch& batch, int glyph, int corner = 0)
        {
            return batch.TriangleVertices[4 * glyph + corner].Position;
        }
    } // namespace

    TEST(TextLayoutTest, VisibleGlyphsGetQuadsAndBlanksOnlyAdvance)
    {
        auto owner = NewBatch();
        TextBatch2D& batch = *owner;
        batch.QueueText(u"A A\r\u200BA", Vector2(0, 0), 0.5f, Color::White);
        ASSERT_EQ(batch.TriangleVertices.Count(), 12);
        ASSERT_EQ(batch.TriangleIndices.Count(), 18);
        EXPECT_EQ(Corner(batch, 0), Vector3(1, 2, 0.5f));
        // Top left (1, 2) plus the glyph size of 8 x 16.
        EXPECT_EQ(Corner(batch, 0, 2), Vector3(9, 18, 0.5f));
        EXPECT_EQ(batch.TriangleVertices[2].TextureCoordinate, Vector2(0.5f, 1));
        // The first glyph and the space advance 10 each, so the pen is at 20 and the glyph offset
        // adds 1.
        EXPECT_EQ(Corner(batch, 1), Vector3(21, 2, 0.5f));
        EXPECT_EQ(Corner(batch, 2), Vector3(31, 2, 0.5f)) << "carriage return and zero-width space take no room";
        // Indices address the whole vertex list, so the second quad starts at vertex 4; its two
        // triangles begin and end on that corner.
        EXPECT_EQ(batch.TriangleIndices[6], 4);
        EXPECT_EQ(batch.TriangleIndices[11], 4);
    }

    TEST(TextLayoutTest, AnEmojiGetsOneFallbackQuadAndOneAdvance)
    {
        // A font whose fallback is the visible 'A': every character it lacks draws as one 'A'.
        std::vector<GlyphFont::GlyphPtr> glyphs{
            std::make_shared<GlyphFont::Glyph>(u'A', Vector2(0, 0), Vector2(0.5f, 1), Vector2(1, 2), 10.0f),
        };
        auto font = std::make_shared<GlyphFont>();
        font->Initialize(nullptr, std::make_shared<Image>(16, 16), glyphs, u'A', 12.0f, Vector2(0, 0), 1.0f);
        TextBatch2D batch;
        batch.Font = font;
        // The emoji takes two UTF-16 units. Handling each unit alone would draw two fallback
        // glyphs and push the last letter to 31.
        batch.QueueText(u"A😀A", Vector2(0, 0), 0.0f, Color::White);
        ASSERT_EQ(batch.TriangleVertices.Count(), 12) << "three characters, three quads";
        EXPECT_EQ(Corner(batch, 1).X, 11.0f);
        EXPECT_EQ(Corner(batch, 2).X, 21.0f);

        // In world text too.
        TextBatch3D world;
        world.Font = font;
        world.QueueText(u"😀😀", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Color::White);
        ASSERT_EQ(world.TriangleVertices.Count(), 8);
        EXPECT_FLOAT_EQ(Corner(world, 1).X, 11.0f);
    }

    TEST(TextLayoutTest, AnchorOffsetsPreferTheCentre)
    {
        auto owner = NewBatch();
        TextBatch2D& batch = *owner;
        const std::u16string text = u"AAAA\nA";
        // The widest line has 4 glyphs, so the block is 40 wide and 2 x 12 = 24 high before
        // scaling.
        EXPECT_EQ(batch.CalculateTextOffset(text, 0, 6, TextAnchor::Default, Vector2(1, 1), Vector2(0, 0)),
                  Vector2(0, 0));
        // When centre and right are both set, centre wins and moves the text by half the width,
        // 20.
        EXPECT_EQ(batch.CalculateTextOffset(text, 0, 6, TextAnchor::HorizontalCenter | TextAnchor::Right, Vector2(1, 1),
                                            Vector2(0, 0)),
                  Vector2(-20, 0));
        // The horizontal scale of 2 doubles the width to 80, while the height stays 24.
        EXPECT_EQ(
            batch.CalculateTextOffset(text, 0, 6, TextAnchor::Right | TextAnchor::Bottom, Vector2(2, 1), Vector2(0, 0)),
            Vector2(-80, -24));
        // Centre wins over bottom in the same way: half of 24 is 12.
        EXPECT_EQ(batch.CalculateTextOffset(text, 0, 6, TextAnchor::VerticalCenter | TextAnchor::Bottom, Vector2(1, 1),
                                            Vector2(0, 0)),
                  Vector2(0, -12));
    }

    TEST(TextLayoutTest, EachLineIsCentredOnItsOwnWidth)
    {
        auto owner = NewBatch();
        TextBatch2D& batch = *owner;
        batch.QueueText(u"AA\nA", Vector2(100, 50), 0.0f, Color::White, TextAnchor::HorizontalCenter, Vector2(1, 2),
                        Vector2(0, 1), 0.0f);
        ASSERT_EQ(batch.TriangleVertices.Count(), 12);
        // Half the line spacing shifts the block down by 1 (0.5 x 2); lines are 13 x 2 apart.
        EXPECT_EQ(Corner(batch, 0), Vector3(91, 55, 0));
        EXPECT_EQ(Corner(batch, 1), Vector3(101, 55, 0));
        // The second line is only 10 wide, so it starts at 95 rather than 90.
        EXPECT_EQ(Corner(batch, 2), Vector3(96, 81, 0));
        EXPECT_EQ(Corner(batch, 2, 3), Vector3(96, 113, 0)) << "glyph height 16 texels, scaled by 2";
    }

    TEST(TextLayoutTest, LineOriginsSnapToWholePixelsUnlessAsked)
    {
        auto owner = NewBatch();
        TextBatch2D& batch = *owner;
        batch.QueueText(u"A", Vector2(10.4f, 20.6f), 0.0f, Color::White);
        // The origin rounds to (10, 21) before the glyph offset (1, 2) is added.
        EXPECT_EQ(Corner(batch, 0), Vector3(11, 23, 0));
        batch.Clear();
        batch.QueueText(u"A", Vector2(10.4f, 20.6f), 0.0f, Color::White, TextAnchor::NoPixelSnap);
        EXPECT_FLOAT_EQ(Corner(batch, 0).X, 11.4f);
        EXPECT_FLOAT_EQ(Corner(batch, 0).Y, 22.6f);
        batch.Clear();
        // Turned a quarter clockwise: the text runs down the screen.
        batch.QueueText(u"AA", Vector2(10.4f, 20.6f), 0.0f, Color::White, TextAnchor::Default, Vector2(1, 1),
                        Vector2(0, 0), std::numbers::pi_v<float> / 2);
        // After the quarter turn the text's right points down the screen and its down points left.
        // From the snapped origin (10, 21), the offset of 2 down lowers x to 8, and the advance of
        // 10 plus the offset of 1 raises y to 32.
        EXPECT_NEAR(Corner(batch, 1).X, 10.0f - 2.0f, 1e-4f);
        EXPECT_NEAR(Corner(batch, 1).Y, 21.0f + 10.0f + 1.0f, 1e-4f);
    }

    TEST(TextLayoutTest, KerningShortensTheAdvance)
    {
        auto owner = NewBatch();
        TextBatch2D& batch = *owner;
        // Each call to NewBatch builds its own font, so this kerning does not reach the other
        // tests.
        batch.Font->SetKerning(u'A', u'A', 3.0f);
        batch.QueueText(u"AAA", Vector2(0, 0), 0.0f, Color::White);
        // The pair advances 10 - 3 = 7, so the pens stand at 7 and 14 before the offset of 1.
        EXPECT_EQ(Corner(batch, 1).X, 8.0f);
        EXPECT_EQ(Corner(batch, 2).X, 15.0f);
    }

    TEST(TextLayoutTest, WorldTextFollowsItsRightAndDownVectors)
    {
        TextBatch3D batch;
        batch.Font = SheetFont();
        // The vectors give the world size of one texel; down is negative y because the world's y
        // axis points up.
        batch.QueueText(u"A\nA", Vector3(0, 0, 1), Vector3(0.02f, 0, 0), Vector3(0, -0.02f, 0), Color::White);
        ASSERT_EQ(batch.TriangleVertices.Count(), 8);
        Vector3 first = Corner(batch, 0);
        EXPECT_FLOAT_EQ(first.X, 0.02f);
        EXPECT_FLOAT_EQ(first.Y, -0.04f);
        EXPECT_FLOAT_EQ(first.Z, 1.0f);
        Vector3 far = Corner(batch, 0, 2);
        // The far corner adds 8 texels to the right and 16 down, at 0.02 each.
        EXPECT_FLOAT_EQ(far.X, 0.02f + 0.16f);
        EXPECT_FLOAT_EQ(far.Y, -0.04f - 0.32f);
        EXPECT_FLOAT_EQ(Corner(batch, 1).Y, -0.24f - 0.04f) << "the second line starts one line height lower";
        EXPECT_FLOAT_EQ(Corner(batch, 1).X, 0.02f);

        batch.Clear();
        batch.QueueText(u"AA\nA", Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Color::White,
                        TextAnchor::Right);
        // The block is 20 wide, so both lines shift by -20 and the offset adds 1. Aligning the
        // shorter line on its own width would put it at -9.
        EXPECT_FLOAT_EQ(Corner(batch, 0).X, -19.0f);
        EXPECT_FLOAT_EQ(Corner(batch, 2).X, -19.0f) << "the block is aligned as a whole";
    }
} // namespace TextLayoutTests
