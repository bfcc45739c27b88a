/*
 * Checks how a text list of named pixel rectangles becomes texture coordinates, which malformed
 * lists are refused, and how a textured shape maps its corners onto a texture. The fixture's
 * texture is 64 by 32, so mixing up width and height would change the results. Nothing is flushed
 * or read back: the tests look at returned values, exceptions and queued vertices.
 */
#include "game/common/ShapeGeometry.h"
#include "game/common/TextureRegions.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"

#include <gtest/gtest.h>

namespace TextureRegionsGlTests
{
    namespace
    {
        // The shared GL context and device states, and a texture to draw with.
        class TextureRegionsGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                texture = std::make_shared<Engine::Texture>(64, 32, 1, Engine::TextureFormat::Rgba8888);
            }

            std::shared_ptr<Engine::Texture> texture;
        };
    } // namespace

    TEST_F(TextureRegionsGlTest, ParsesLinesAndGivesTextureCoordinates)
    {
        // Each line is a name, x, y, width and height. The empty line, both kinds of line ending,
        // repeated spaces and trailing fields are all accepted, and the prefix becomes part of the
        // name.
        Game::TextureRegions regions(texture, "all 0 0 64 32\r\n\r\nicon   16  8 16 8 extra fields\nlast 32 16 32 16",
                                     "ui/");
        EXPECT_EQ(regions.Texture(), texture);
        EXPECT_FALSE(regions.Contains("icon"));
        EXPECT_TRUE(regions.Contains("ui/icon"));
        auto all = regions.TryGetTextureCoordinates("ui/all");
        ASSERT_TRUE(all.has_value());
        EXPECT_EQ(*all, (std::array<float, 4>{0, 0, 1, 1}));
        auto icon = regions.TryGetTextureCoordinates("ui/icon");
        ASSERT_TRUE(icon.has_value());
        // Left, top, right, bottom: 16/64, 8/32, (16 + 16)/64 and (8 + 8)/32.
        EXPECT_EQ(*icon, (std::array<float, 4>{0.25f, 0.25f, 0.5f, 0.5f}));
        EXPECT_FALSE(regions.TryGetTextureCoordinates("ui/none").has_value());
    }

    TEST_F(TextureRegionsGlTest, BadLinesAreErrors)
    {
        EXPECT_THROW(Game::TextureRegions(texture, "a 1 2 3", ""), Engine::InvalidOperationException);
        // A line of spaces is an error, unlike the entirely empty line accepted above.
        EXPECT_THROW(Game::TextureRegions(texture, "ok 1 2 3 4\n     \n", ""), Engine::InvalidOperationException);
        EXPECT_THROW(Game::TextureRegions(texture, "a 1 2 x 4", ""), Engine::FormatException);
        Game::TextureRegions twice(texture, "a 0 0 1 1\na 0 0 64 32", "");
        // The later of two lines with the same name wins: its right edge is 64/64 = 1, where the
        // first would give 1/64.
        EXPECT_EQ(twice.TryGetTextureCoordinates("a")->at(2), 1.0f);
    }

    TEST_F(TextureRegionsGlTest, TexturedShapesMapPositionsToTextureCoordinates)
    {
        Engine::TexturedBatch2D batch;
        batch.Texture = texture;
        Game::ShapeGeometry::DrawTexturedRoundedRectangle(
            batch, Engine::Vector2(0, 0), Engine::Vector2(64, 32), Engine::Vector2(2, 1), Engine::Vector2(0.5f, 0), 1,
            0, 0, 0, -1, false, Engine::Color::Red, Engine::Color::Transparent, 0, 1);
        ASSERT_EQ(batch.TriangleVertices.Count(), 4);
        EXPECT_EQ(batch.TriangleIndices.Count(), 6);
        for (int i = 0; i < 4; ++i)
        {
            const auto& v = batch.TriangleVertices[i];
            // The texture is stretched to twice its width and shifted by half, so x 0 gives 0.5
            // and x 64 gives 64/128 + 0.5 = 1.
            EXPECT_FLOAT_EQ(v.TextureCoordinate.X, v.Position.X / 128.0f + 0.5f);
            EXPECT_FLOAT_EQ(v.TextureCoordinate.Y, v.Position.Y / 32.0f);
            EXPECT_EQ(v.Color, Engine::Color::Red);
        }
    }
} // namespace TextureRegionsGlTests
