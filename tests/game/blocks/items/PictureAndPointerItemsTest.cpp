// The banner compass and the items drawn as flat pictures, from the shipped table: the compass drawn
// at six times the size asked for with its needle at rest along its forward side, the sea glass's
// pale tint, the ember's small unlit picture of its own texture, and no terrain geometry from any of
// them (nor from an invisible block, whose item draws nothing either).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/items/FlatPictureItemBlocks.h"
#include "game/blocks/items/TargetPointerItemBlock.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace PictureAndPointerItemsTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Matrix;
        using Game::BlockRegistry;
        using Game::CellValue;

        constexpr int Size = 200;
        const Color Background(40, 40, 48, 255);

        // The pixels of what the drawing puts into a Size x Size target seen through an orthographic view of
        // its pixels (x to the right, y upwards); the top row first.
        std::vector<Color> Picture(const std::function<void(Engine::BatchRenderer3D&)>& draw)
        {
            auto target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                 Engine::DepthFormat::Depth16);
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Background, 1.0f);
            Engine::BatchRenderer3D renderer;
            draw(renderer);
            renderer.Flush(Matrix::CreateOrthographicOffCenter(0.0f, Size, 0.0f, Size, -300.0f, 300.0f), true);
            std::vector<Color> pixels(static_cast<std::size_t>(Size * Size));
            target->GetData(pixels, 0, Engine::Rectangle(0, 0, Size, Size));
            Engine::GraphicsDevice::RenderTarget(nullptr);
            target->Dispose();
            return pixels;
        }

        // The pixels drawn over the background: how many, their extent (x to the right, y upwards) and the
        // middle of those that pass the test.
        struct Drawn
        {
            int Count = 0;
            int MinX = Size, MaxX = -1, MinY = Size, MaxY = -1;
            double SumX = 0.0, SumY = 0.0;
            int Width() const { return MaxX - MinX + 1; }
            int Height() const { return MaxY - MinY + 1; }
        };

        Drawn Measure(const std::vector<Color>& pixels, const std::function<bool(Color)>& counts = nullptr)
        {
            Drawn d;
            for (int row = 0; row < Size; ++row)
                for (int x = 0; x < Size; ++x)
                {
                    Color c = pixels[static_cast<std::size_t>(row * Size + x)];
                    if (c == Background || (counts && !counts(c)))
                        continue;
                    const int y = Size - 1 - row;
                    ++d.Count;
                    d.MinX = std::min(d.MinX, x);
                    d.MaxX = std::max(d.MaxX, x);
                    d.MinY = std::min(d.MinY, y);
                    d.MaxY = std::max(d.MaxY, y);
                    d.SumX += x;
                    d.SumY += y;
                }
            return d;
        }

        bool IsNeedleRed(Color c)
        {
            return c.R() > 120 && c.G() < 90 && c.B() < 90;
        }

        const Matrix AtCentre = Matrix::CreateTranslation(Size / 2.0f, Size / 2.0f, 0.0f);
        // Seen from above: the item's top towards the eye, its -Z side up in the picture.
        const Matrix FromAbove = Matrix::CreateRotationX(1.5707964f) * AtCentre;

        class PictureAndPointerItemsTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Game::LightingTables::Initialize();
            }

            // The suite's tests only read the shipped table: one load for all of them.
            static void SetUpTestSuite() { BlockTests::SharedShippedBlocks::Load(); }
            void TearDown() override
            {
                BlockTests::SharedShippedBlocks::ExpectUnchanged();
                GraphicsGlTest::TearDown();
            }

            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::Block(T::Index)); }

            // The picture of the item of the value drawn in the context, at the size and placement.
            static std::vector<Color> Item(int value, float size, const Matrix& matrix,
                                           const Game::BlockDrawContext* context, Color color = Color::White)
            {
                return Picture(
                    [&](Engine::BatchRenderer3D& renderer)
                    { BlockRegistry::Block(value)->DrawAsItem(renderer, value, color, size, matrix, context); });
            }
        };
    } // namespace

    TEST_F(PictureAndPointerItemsTest, TheItemsHaveTheirContentsAndBases)
    {
        EXPECT_EQ(Block<Game::TargetPointerItemBlock>().BlockIndex, 456);
        EXPECT_EQ(Block<Game::DerivedItemBlock>().BlockIndex, 457);
        EXPECT_EQ(Block<Game::TintedItemBlock>().BlockIndex, 458);
        EXPECT_EQ(Block<Game::FlatTextureItemBlock>().BlockIndex, 459);
        // The pine cone and the sea glass are item-only blocks of the flat sprite base.
        EXPECT_NE(dynamic_cast<Game::FlatSpriteItemBlock*>(BlockRegistry::Block(457)), nullptr);
        EXPECT_NE(dynamic_cast<Game::FlatSpriteItemBlock*>(BlockRegistry::Block(458)), nullptr);
        for (int content = 456; content <= 459; ++content)
        {
            const Game::BlockType& block = *BlockRegistry::Block(content);
            EXPECT_FALSE(block.IsPlaceable) << content;
            EXPECT_FALSE(block.IsCollidable) << content;
            EXPECT_FALSE(block.DisplayName.empty()) << content;
        }
    }

    TEST_F(PictureAndPointerItemsTest, TheCompassIsDrawnAtSixTimesTheSizeAskedFor)
    {
        auto& compass = Block<Game::TargetPointerItemBlock>();
        Engine::BoundingBox bounds = compass.ItemMesh.CalculateBoundingBox();
        const Engine::BoundingBox needle = compass.PointerMesh.CalculateBoundingBox();
        bounds = Engine::BoundingBox(Engine::Vector3::Min(bounds.Min, needle.Min),
                                     Engine::Vector3::Max(bounds.Max, needle.Max));
        const int value = CellValue::Make(456, 0, 0);
        for (float size : {10.0f, 20.0f})
        {
            Drawn d = Measure(Item(value, size, FromAbove, nullptr));
            EXPECT_NEAR(d.Width(), (bounds.Max.X - bounds.Min.X) * 6.0f * size, 2.0f) << size;
            EXPECT_NEAR(d.Height(), (bounds.Max.Z - bounds.Min.Z) * 6.0f * size, 2.0f) << size;
        }
        // Without a world behind it the needle rests along the case's forward side, its red point
        // towards the bow: up in the picture, in the middle across.
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        for (const Game::BlockDrawContext* context :
             {static_cast<const Game::BlockDrawContext*>(nullptr), static_cast<const Game::BlockDrawContext*>(&icon)})
        {
            // The needle is what differs from the case drawn alone. At size 100 its red half reaches
            // 5.5 / 96 x 600 = 34 pixels from the middle.
            std::vector<Color> whole = Item(value, 100.0f, FromAbove, context);
            std::vector<Color> caseAlone = Picture(
                [&](Engine::BatchRenderer3D& renderer) {
                    BlockRegistry::DrawMeshAsItem(renderer, compass.ItemMesh, Color::White, 600.0f, FromAbove, context);
                });
            for (std::size_t i = 0; i < whole.size(); ++i)
                if (whole[i] == caseAlone[i])
                    whole[i] = Background;
            const Drawn drawnNeedle = Measure(whole), red = Measure(whole, IsNeedleRed);
            ASSERT_GT(red.Count, 50);
            EXPECT_GT(red.SumY / red.Count, Size / 2.0 + 10.0);
            EXPECT_GT(red.MaxY, Size / 2 + 28);
            EXPECT_NEAR(red.SumX / red.Count, Size / 2.0, 2.0);
            // The steel half points the other way.
            EXPECT_LT(drawnNeedle.MinY, Size / 2 - 20);
            EXPECT_EQ(Game::TargetPointerItemBlock::PointerAngle(context), 0.0f);
        }
    }

    TEST_F(PictureAndPointerItemsTest, TheSeaGlassIsDrawnWithItsPaleTint)
    {
        struct Case
        {
            Color Given, Drawn;
        };
        for (const Case& c :
             {Case{Color::White, Color(248, 255, 232, 255)}, Case{Color(128, 128, 128, 255), Color(124, 128, 116, 255)},
              Case{Color(0, 0, 0, 255), Color(0, 0, 0, 255)},
              Case{Color(255, 255, 255, 128), Color(248, 255, 232, 128)}})
            EXPECT_EQ(Game::TintedItemBlock::DrawColor(c.Given), c.Drawn) << c.Given.PackedValue;

        // Every pixel of its picture is the untinted tile's times the tint.
        const int value = CellValue::Make(458, 0, 0);
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        for (Color given : {Color::White, Color(128, 128, 128, 255)})
        {
            std::vector<Color> tinted = Item(value, 60.0f, AtCentre, &icon, given);
            std::vector<Color> plain = Picture(
                [&](Engine::BatchRenderer3D& renderer)
                { BlockRegistry::DrawFlatBlock(renderer, value, 60.0f, AtCentre, nullptr, given, false, &icon); });
            int compared = 0;
            for (std::size_t i = 0; i < plain.size(); ++i)
            {
                if (plain[i] == Background)
                {
                    EXPECT_EQ(tinted[i], Background);
                    continue;
                }
                ++compared;
                EXPECT_NEAR(tinted[i].R(), plain[i].R() * 248 / 255, 2) << i;
                EXPECT_NEAR(tinted[i].G(), plain[i].G(), 2) << i;
                EXPECT_NEAR(tinted[i].B(), plain[i].B() * 232 / 255, 2) << i;
            }
            EXPECT_GT(compared, 1000);
        }
    }

    TEST_F(PictureAndPointerItemsTest, TheEmberIsASmallUnlitPictureOfItsOwnTexture)
    {
        auto& ember = Block<Game::FlatTextureItemBlock>();
        ASSERT_NE(ember.ItemTexture, nullptr);
        EXPECT_NE(ember.ItemTexture, BlockRegistry::AtlasTexture(Game::BlockDrawContext()));
        EXPECT_EQ(ember.ItemTexture->Width(), 16);

        // Asked for size 100, a flat picture of 0.18 of that: at most the quad of a flat item of size 18.
        const int value = CellValue::Make(459, 0, 0);
        Drawn d = Measure(Item(value, 100.0f, AtCentre, nullptr));
        const float side = 2.0f * 0.85f * 0.18f * 100.0f;
        EXPECT_LE(d.Width(), side + 1.0f);
        EXPECT_LE(d.Height(), side + 1.0f);
        EXPECT_GE(d.Width(), 0.7f * side);
        EXPECT_GE(d.Height(), 0.7f * side);

        // Unlit: as bright in the dark as in full light, while the lit pine cone darkens.
        Game::BlockDrawContext dark, light;
        dark.Mode = light.Mode = 3;
        dark.Light = 0;
        light.Light = 15;
        EXPECT_EQ(Item(value, 100.0f, AtCentre, &dark), Item(value, 100.0f, AtCentre, &light));
        auto brightness = [](const std::vector<Color>& pixels)
        {
            long sum = 0;
            for (Color c : pixels)
                if (c != Background)
                    sum += c.R() + c.G() + c.B();
            return sum;
        };
        const int cone = CellValue::Make(457, 0, 0);
        EXPECT_LT(brightness(Item(cone, 100.0f, AtCentre, &dark)),
                  brightness(Item(cone, 100.0f, AtCentre, &light)) / 2);
    }

    TEST_F(PictureAndPointerItemsTest, TheItemsReadNoDataBits)
    {
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        const Matrix turn = Matrix::CreateRotationY(0.6f) * Matrix::CreateRotationX(0.45f) * AtCentre;
        for (int content = 456; content <= 459; ++content)
        {
            std::vector<Color> plain = Item(CellValue::Make(content, 0, 0), 60.0f, turn, &icon);
            EXPECT_GT(Measure(plain).Count, 100) << content;
            for (int data : {1, 0x2A5, 0x3FFFF})
                EXPECT_EQ(Item(CellValue::Make(content, 0, data), 60.0f, turn, &icon), plain) << content << " " << data;
        }
    }

    TEST_F(PictureAndPointerItemsTest, ItemOnlyBlocksAndInvisibleBlocksAddNoTerrainGeometry)
    {
        BlockTests::MeshedCells cells;
        for (int content = 456; content <= 459; ++content)
        {
            cells.Set(1, 60, 1, CellValue::Make(content, 0, 0));
            auto geometry = cells.Emit(1, 60, 1);
            for (const auto& subset : geometry->Subsets)
                EXPECT_EQ(subset->Vertices->Count(), 0) << content;
        }
        // A block that is invisible altogether: nothing in the terrain, nothing as an item.
        Game::InvisibleBlock invisible;
        Game::TerrainGeometry geometry;
        invisible.EmitTerrainGeometry(cells.Mesher, geometry, 0, 1, 60, 1);
        for (const auto& subset : geometry.Subsets)
            EXPECT_EQ(subset->Vertices->Count(), 0);
        std::vector<Color> picture =
            Picture([&](Engine::BatchRenderer3D& renderer)
                    { invisible.DrawAsItem(renderer, 0, Color::White, 80.0f, AtCentre, nullptr); });
        EXPECT_EQ(Measure(picture).Count, 0);
    }
} // namespace PictureAndPointerItemsTests
