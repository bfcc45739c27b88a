/*
 * Queues a textured shape behind enough other geometry that its vertex indices cross the 16-bit
 * limit, then reads pixels back to see that it was drawn with its own vertices. The fixture binds
 * and clears an offscreen target in SetUp. The test then fills a batch and flushes it into that
 * target, and only after the flush does At have anything to sample.
 */
#include "game/common/ShapeGeometry.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"

#include <gtest/gtest.h>

namespace ShapeGeometryGlTests
{
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        constexpr int Size = 64;

        class ShapeGeometryGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
            }

            void TearDown() override
            {
                GraphicsGlTest::TearDown();
                target->Dispose();
            }

            Color At(int x, int y)
            {
                std::vector<Color> pixel(1);
                target->GetData(pixel, 0, Engine::Rectangle(x, y, 1, 1));
                return pixel[0];
            }

            std::shared_ptr<Engine::RenderTarget> target;
        };
    } // namespace

    // A textured shape queued after 65,520 vertices of other geometry is drawn with its own vertices.
    TEST_F(ShapeGeometryGlTest, TexturedShapePastTheFirst65536VerticesDrawsInPlace)
    {
        auto white = std::make_shared<Engine::Texture>(4, 4, 1, Engine::TextureFormat::Rgba8888);
        // 16 texels fill the 4 by 4 texture, and plain white lets the vertex colour through to the
        // pixel unchanged.
        white->SetData(0, std::vector<Color>(16, Color::White));
        Engine::TexturedBatch2D batch;
        batch.Texture = white;
        // Far outside the target: none of this may reach a pixel.
        for (int i = 0; i < 16380; ++i)
            batch.QueueQuad(Vector2(-500, -500), Vector2(-490, -490), 0, Vector2(0, 0), Vector2(1, 1), Color::Red);
        const Color blue(0, 0, 255, 255);
        Game::ShapeGeometry::DrawTexturedRoundedRectangle(batch, Vector2(8, 8), Vector2(56, 56), Vector2(1, 1),
                                                          Vector2(0, 0), 1, 0, 0, 6, 4, true, blue, Color::Transparent,
                                                          0, 1);
        // The 16380 quads take 4 vertices each, 65520 in all, so the shape has to add more than 16
        // to pass 65536. With fewer, the pixel checks could succeed without the limit ever being
        // crossed.
        ASSERT_GT(batch.TriangleVertices.Count(), 65536);
        batch.Flush(true);

        EXPECT_EQ(At(32, 32), blue);
        EXPECT_EQ(At(12, 30), blue);
        EXPECT_EQ(At(52, 52), blue);
        // This pixel lies outside the shape, which starts at 8, so it keeps the clear colour.
        EXPECT_EQ(At(3, 3), Color(0, 0, 0, 255));
    }
} // namespace ShapeGeometryGlTests
