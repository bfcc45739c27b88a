/*
 * Queues geometry in the 2D and 3D batches, flushes it into a small render target and checks
 * single pixels of the result. Coordinates are pixels counted from the top left for the 2D batches
 * and clip space for the 3D one, so the expected colour at a point can be worked out by hand. A
 * flush may clear what it drew or keep it, and several tests rely on that difference. Where pixels
 * cannot show how the work was split, the device's draw statistics or the GL call counter are
 * compared before and after a flush.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace BatchDrawGlTests
{
    using namespace Engine;

    namespace
    {
        constexpr int Size = 64;
        const Color Black(0, 0, 0, 255);
        const Color Red(255, 0, 0, 255);
        const Color Green(0, 255, 0, 255);
        const Color Blue(0, 0, 255, 255);

        // Draws into a 64 x 64 render target with depth and reads it back row by row from the top.
        class BatchDrawGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            // The base set-up selects the screen as target, so it has to run before the render
            // target is bound here; the other way round the tests would draw to the screen.
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                target = std::make_shared<RenderTarget>(Size, Size, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
                GraphicsDevice::RenderTarget(target);
                GraphicsDevice::Clear(Black, 1.0f);
            }

            // The base tear-down takes the target off the device first, so it is no longer the
            // current one when it is disposed.
            void TearDown() override
            {
                GraphicsGlTest::TearDown();
                target->Dispose();
            }

            std::vector<Color> Pixels()
            {
                std::vector<Color> pixels(Size * Size);
                target->GetData(pixels, 0, Rectangle(0, 0, Size, Size));
                return pixels;
            }

            // Rows follow one another from the top, so (12, 48) is element 12 + 48 * 64 = 3084.
            // There is no range check: x and y must lie in 0 .. 63.
            static Color At(const std::vector<Color>& pixels, int x, int y)
            {
                return pixels[static_cast<size_t>(x + y * Size)];
            }

            std::shared_ptr<RenderTarget> target;
        };
    } // namespace

    TEST_F(BatchDrawGlTest, SolidTriangleCoversItsPixels)
    {
        SolidBatch2D batch;
        // The slanted edge runs along x + y = 64. Points (12, 48) and (48, 12) add up to 60 and
        // are inside; (48, 48) adds up to 96 and is outside.
        batch.QueueTriangle(Vector2(8, 8), Vector2(56, 8), Vector2(8, 56), 0.0f, Red);
        batch.Flush(true);
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 12, 12), Red);
        EXPECT_EQ(At(pixels, 12, 48), Red);
        EXPECT_EQ(At(pixels, 48, 12), Red);
        EXPECT_EQ(At(pixels, 48, 48), Black);
        EXPECT_EQ(At(pixels, 4, 4), Black);
        EXPECT_TRUE(batch.IsEmpty());
    }

    TEST_F(BatchDrawGlTest, LinesAreDrawnOverTrianglesWhateverTheQueueOrder)
    {
        SolidBatch2D batch;
        // Height 20.5 is the centre of pixel row 20, so the line falls clearly on that row. It is
        // queued before the quad, which covers the same pixels from x = 10 to 30; green at (20,
        // 20) therefore shows that lines are drawn last.
        batch.QueueLine(Vector2(0, 20.5f), Vector2(64, 20.5f), 0.0f, Green);
        batch.QueueQuad(Vector2(10, 10), Vector2(30, 30), 0.0f, Red);
        batch.Flush(false);
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 20, 20), Green);
        EXPECT_EQ(At(pixels, 20, 25), Red);
        EXPECT_EQ(At(pixels, 40, 20), Green);
        EXPECT_FALSE(batch.IsEmpty()) << "flushing without clearing keeps the geometry";
    }

    TEST_F(BatchDrawGlTest, LineBoxOutlinesAndLeavesItsInsideEmpty)
    {
        SolidBatch3D batch;
        // A clip coordinate c lands on pixel (c + 1) / 2 * 64, so the edges at -0.5 and 0.5 appear
        // at 16 and 48. Front and back faces coincide because there is no perspective.
        batch.QueueBoundingBox(BoundingBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), Green);
        // Identity view-projection: the box's front and back faces fall on clip -0.5 .. 0.5.
        batch.Flush(Matrix::Identity, true);
        auto pixels = Pixels();
        // The edges fall exactly between two pixels, 15 and 16 or 47 and 48, and which one is lit
        // depends on rasterization. Searching the 3 x 3 block around the point accepts either. The
        // centre must stay at least one pixel away from the border of the picture.
        auto near = [&](int x, int y)
        {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (At(pixels, x + dx, y + dy) == Green)
                        return true;
            return false;
        };
        EXPECT_TRUE(near(32, 16));
        EXPECT_TRUE(near(32, 48));
        EXPECT_TRUE(near(16, 32));
        EXPECT_TRUE(near(48, 32));
        EXPECT_EQ(At(pixels, 32, 32), Black);
        EXPECT_EQ(At(pixels, 8, 8), Black);
    }

    TEST_F(BatchDrawGlTest, TexturedQuadShowsItsTexture)
    {
        auto image = std::make_shared<Image>(2, 2);
        image->SetPixel(0, 0, Red);
        image->SetPixel(1, 0, Green);
        image->SetPixel(0, 1, Blue);
        image->SetPixel(1, 1, Color(255, 255, 255, 255));
        auto texture = Texture::FromImage(image, 1);
        BatchRenderer2D renderer;
        TexturedBatch2D* batch =
            renderer.GetTexturedBatch(texture, false, 0, nullptr, nullptr, nullptr, SamplerState::PointClamp());
        // The quad fills the target, so with point sampling each of the four texels becomes a flat
        // block of 32 x 32 pixels, and the probes sit in the middle of those blocks.
        batch->QueueQuad(Vector2(0, 0), Vector2(Size, Size), 0.0f, Vector2(0, 0), Vector2(1, 1), Color::White);
        renderer.Flush();
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 16, 16), Red);
        EXPECT_EQ(At(pixels, 48, 16), Green);
        EXPECT_EQ(At(pixels, 16, 48), Blue);
        EXPECT_EQ(At(pixels, 48, 48), Color(255, 255, 255, 255));
        // Disposed only after the flush, since the draw samples it.
        texture->Dispose();
    }

    TEST_F(BatchDrawGlTest, AlphaTestedQuadDropsFullyTransparentTexels)
    {
        // Drawn opaque, so a transparent texel that got through would leave its colour behind.
        auto image = std::make_shared<Image>(2, 1);
        image->SetPixel(0, 0, Red);
        image->SetPixel(1, 0, Color(0, 0, 255, 0));
        auto texture = Texture::FromImage(image, 1);
        for (bool alphaTest : {true, false})
        {
            // Without this clear, the second pass would start from the picture of the first.
            GraphicsDevice::Clear(Black, 1.0f);
            BatchRenderer2D renderer;
            TexturedBatch2D* batch = renderer.GetTexturedBatch(texture, alphaTest, 0, nullptr, nullptr,
                                                               BlendState::Opaque(), SamplerState::PointClamp());
            batch->QueueQuad(Vector2(0, 0), Vector2(Size, Size), 0.0f, Vector2(0, 0), Vector2(1, 1), Color::White);
            renderer.Flush();
            auto pixels = Pixels();
            EXPECT_EQ(At(pixels, 16, 32), Red);
            // With the test on, the texel of alpha 0 is discarded and the cleared black remains.
            // With it off, opaque blending writes the texel as it is, its zero alpha included.
            EXPECT_EQ(At(pixels, 48, 32), alphaTest ? Black : Color(0, 0, 255, 0)) << "alpha test " << alphaTest;
        }
        texture->Dispose();
    }

    TEST_F(BatchDrawGlTest, TextMarksThePixelsOfItsGlyphs)
    {
        // A 16 x 8 sheet: 'A' is a solid 8 x 8 block on the left, the space is blank.
        auto sheet = std::make_shared<Image>(16, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                sheet->SetPixel(x, y, Color(255, 255, 255, 255));
        // The glyph rectangles are in texture coordinates: (0, 0) to (0.5, 1) is the left 8 of 16
        // columns over the full height. The space has an empty rectangle and still moves the pen
        // on by its width of 10.
        std::vector<GlyphFont::GlyphPtr> glyphs{
            std::make_shared<GlyphFont::Glyph>(u' ', Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), 10.0f),
            std::make_shared<GlyphFont::Glyph>(u'A', Vector2(0, 0), Vector2(0.5f, 1), Vector2(0, 0), 10.0f),
        };
        auto font = std::make_shared<GlyphFont>(Texture::FromImage(sheet, 1), glyphs, u' ', 8.0f, Vector2(0, 0), 2.0f);
        BatchRenderer2D renderer;
        TextBatch2D* batch = renderer.GetTextBatch(font, 0, nullptr, nullptr, nullptr, SamplerState::PointClamp());
        // Scale 2: glyphs of 16 x 16 pixels, 20 apart.
        batch->QueueText(u"A A", Vector2(2, 10), 0.0f, Color(255, 0, 0, 255));
        renderer.Flush();
        auto pixels = Pixels();
        // The first block starts at (2, 10) and covers columns 2 .. 17 and rows 10 .. 25. Two
        // advances of 20 put the second one at column 42, so it covers 42 .. 57. The probes lie
        // just inside opposite corners, which catches a wrong scale or advance.
        EXPECT_EQ(At(pixels, 3, 11), Red);
        EXPECT_EQ(At(pixels, 17, 25), Red);
        EXPECT_EQ(At(pixels, 30, 18), Black) << "the space draws nothing";
        EXPECT_EQ(At(pixels, 43, 11), Red);
        EXPECT_EQ(At(pixels, 57, 25), Red);
        EXPECT_EQ(At(pixels, 10, 30), Black);
        font->Dispose();
    }

    // A list past 65,536 vertices is drawn as queued: the last quad lands on its own vertices.
    TEST_F(BatchDrawGlTest, GeometryPastSixteenBitIndicesIsDrawnWhereQueued)
    {
        SolidBatch2D batch;
        // These 90,000 vertices make triangles without area, so they leave no pixels. The quad's
        // first vertex is then number 90,000, which cut to 16 bits would be 24,464, a vertex of an
        // empty triangle, and no red would appear.
        for (int i = 0; i < 30000; ++i)
            batch.QueueTriangle(Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), 0.0f, Blue);
        batch.QueueQuad(Vector2(40, 40), Vector2(60, 60), 0.0f, Red);
        auto before = GraphicsDevice::Statistics().DrawCalls;
        batch.Flush(true);
        // The vertices do not fit one 16-bit range, so the flush splits them over two draws.
        EXPECT_EQ(GraphicsDevice::Statistics().DrawCalls - before, 2);
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 50, 50), Red);
        EXPECT_EQ(At(pixels, 20, 20), Black);
    }

    // One index list longer than a draw takes is drawn in whole-primitive chunks: 196,608 triangle
    // indices as 196,605 + 3 and 131,072 line indices as 131,070 + 2. Only the last primitive of each
    // list has area or length, so it shows only when the second chunk starts where the first ended.
    TEST_F(BatchDrawGlTest, LongIndexListsAreDrawnInWholePrimitiveChunks)
    {
        SolidBatch2D batch;
        batch.QueueTriangle(Vector2(8, 8), Vector2(56, 8), Vector2(8, 30), 0.0f, Red);
        batch.QueueLine(Vector2(4, 48.5f), Vector2(60, 48.5f), 0.0f, Green);
        // Setting the count directly stretches the index list far beyond the three queued indices
        // while the vertices stay as they are.
        batch.TriangleIndices.Count(196608);
        std::fill_n(batch.TriangleIndices.Array(), 196605, uint16_t{0});
        batch.TriangleIndices[196606] = 1;
        batch.TriangleIndices[196607] = 2;
        batch.LineIndices.Count(131072);
        // Pairs of equal indices are lines without length. The last pair is 0 and 1, the two ends
        // of the queued line; these indices count the line vertices, apart from the triangle
        // vertices.
        std::fill_n(batch.LineIndices.Array(), 131071, uint16_t{0});
        batch.LineIndices[131071] = 1;

        auto before = GraphicsDevice::Statistics();
        batch.Flush(true);
        auto after = GraphicsDevice::Statistics();
        // Two chunks for the triangles and two for the lines.
        EXPECT_EQ(after.DrawCalls - before.DrawCalls, 4);
        // 196,608 / 3 triangles and 131,072 / 2 lines. Primitives without area or length count as
        // well.
        EXPECT_EQ(after.PrimitivesCount - before.PrimitivesCount, 65536 + 65536);
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 12, 12), Red);
        EXPECT_EQ(At(pixels, 30, 48), Green);
        EXPECT_EQ(At(pixels, 40, 40), Black);
    }

    // Flushing again with nothing changed sends no state: each draw needs only its two attribute
    // pointers (the batches' arrays differ) and the draw call.
    TEST_F(BatchDrawGlTest, ReflushingWithUnchangedStateIssuesOnlyTheDraws)
    {
        BatchRenderer2D renderer;
        renderer.GetSolidBatch(0)->QueueQuad(Vector2(0, 0), Vector2(8, 8), 0.0f, Red);
        renderer.GetSolidBatch(1)->QueueQuad(Vector2(8, 8), Vector2(16, 16), 0.0f, Green);
        // The first flush sets the state up and, by not clearing, leaves both quads queued for the
        // second one. The counters are read after it so that they measure the repeat alone.
        renderer.Flush(false);
        auto before = GL::CallCount();
        auto draws = GraphicsDevice::Statistics().DrawCalls;
        renderer.Flush(false);
        EXPECT_EQ(GraphicsDevice::Statistics().DrawCalls - draws, 2);
        // Two draws of two pointers and one draw call make six; the bound lets a cheaper flush
        // pass.
        EXPECT_LE(GL::CallCount() - before, 6u);
    }

    TEST_F(BatchDrawGlTest, LayersAboveTheLimitKeepTheirGeometry)
    {
        BatchRenderer2D renderer;
        // The layers are asked for out of order, 5, 2 and 7, so the limit has to go by layer
        // number and not by the order of creation.
        renderer.GetSolidBatch(5)->QueueQuad(Vector2(20, 0), Vector2(30, 10), 0.0f, Green);
        renderer.GetSolidBatch(2)->QueueQuad(Vector2(0, 0), Vector2(10, 10), 0.0f, Red);
        renderer.GetSolidBatch(7)->QueueQuad(Vector2(40, 0), Vector2(50, 10), 0.0f, Blue);
        renderer.Flush(true, 4);
        auto pixels = Pixels();
        EXPECT_EQ(At(pixels, 5, 5), Red);
        // With a limit of 4, layer 5 is neither drawn nor cleared, although clearing was
        // requested.
        EXPECT_EQ(At(pixels, 25, 5), Black);
        EXPECT_TRUE(renderer.GetSolidBatch(2)->IsEmpty());
        EXPECT_FALSE(renderer.GetSolidBatch(5)->IsEmpty());
        // The target is not cleared in between, so green and blue can only come from this second
        // flush, which draws what the first one held back.
        renderer.Flush(true, INT_MAX);
        pixels = Pixels();
        EXPECT_EQ(At(pixels, 25, 5), Green);
        EXPECT_EQ(At(pixels, 45, 5), Blue);
        EXPECT_TRUE(renderer.GetSolidBatch(7)->IsEmpty());
    }
} // namespace BatchDrawGlTests
