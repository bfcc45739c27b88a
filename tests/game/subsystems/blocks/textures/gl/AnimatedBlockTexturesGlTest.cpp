#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/support/ShippedAtlas.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace AnimatedBlockTexturesGlTests
{
    using namespace Game;
    using Engine::Color;

    namespace
    {
        constexpr int Tile = 16;
        // Water in the middle of the atlas, magma near the top edge, fire in the last column.
        constexpr int WaterSlot = 5 * 16 + 5;
        constexpr int MagmaSlot = 0 * 16 + 9;
        constexpr int FireSlot = 8 * 16 + 15;

        // Every texel of the water tile is different, so that any shift shows.
        Color WaterTexel(int x, int y)
        {
            return Color(16 * x + 8, 16 * y + 8, 200, 255);
        }

        std::shared_ptr<Engine::Image> MakeAtlasImage()
        {
            auto image = std::make_shared<Engine::Image>(16 * Tile, 16 * Tile, Color(40, 40, 40, 255));
            for (int y = 0; y < Tile; ++y)
                for (int x = 0; x < Tile; ++x)
                {
                    image->SetPixel(WaterSlot % 16 * Tile + x, WaterSlot / 16 * Tile + y, WaterTexel(x, y));
                    image->SetPixel(MagmaSlot % 16 * Tile + x, MagmaSlot / 16 * Tile + y, Color(255, 16 * y, 0, 255));
                    image->SetPixel(FireSlot % 16 * Tile + x, FireSlot / 16 * Tile + y, Color(0, 0, 0, 0));
                }
            return image;
        }

        class AnimatedBlockTexturesGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                savedFrameDuration = Engine::Time::FrameDuration;
                savedMipmaps = SettingsManager::TerrainShaderSwitch();
                SettingsManager::TerrainShaderSwitch(false);
                atlasImage = MakeAtlasImage();
                atlas = Engine::Texture::FromImage(atlasImage, 1);
                // The shipped package has an atlas of its own: register it first, then replace it.
                GameTests::AddShippedContent();
                Engine::ContentCache::Add("Textures/Blocks", atlas);
                world = GameTests::BuildWorld({"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem",
                                               "BlocksTextureSubsystem", "AnimatedBlockTextures"});
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                // A world without players stands still: one player keeps the clock running.
                player->PlayerComponent(&playerComponent);
                world->FindSubsystem<PlayerRegistrySubsystem>(true)->AddPlayer(player);
                textures = world->FindSubsystem<AnimatedBlockTextures>(true);
                // The block table comes with the blocks; until then the tiles are named here.
                textures->TextureSlotOfContent = [](int content)
                {
                    return content == AnimatedBlockTextures::WaterContent   ? WaterSlot
                           : content == AnimatedBlockTextures::MagmaContent ? MagmaSlot
                           : content == AnimatedBlockTextures::FireContent  ? FireSlot
                                                                            : -1;
                };
            }

            void TearDown() override
            {
                world->Dispose();
                Engine::Time::FrameDuration = savedFrameDuration;
                SettingsManager::TerrainShaderSwitch(savedMipmaps);
                GameTests::RestoreShippedBlockAtlas();
                GraphicsGlTest::TearDown();
            }

            // Steps the game clock by 0.1 s per frame until it reaches the time, then updates the textures.
            void UpdateAt(double gameTime)
            {
                Engine::Time::FrameDuration = 0.1f;
                while (clock->GameTime() < gameTime - 1e-6)
                    clock->Update();
                textures->Update(clock->FrameDelta());
            }

            std::shared_ptr<Engine::Image> Animated() { return textures->AnimatedTexture()->GetImage(); }

            // The texels of a tile, row by row.
            static std::vector<Color> TileOf(const Engine::Image& image, int column, int row)
            {
                std::vector<Color> texels;
                for (int y = 0; y < Tile; ++y)
                    for (int x = 0; x < Tile; ++x)
                        texels.push_back(image.GetPixel(column * Tile + x, row * Tile + y));
                return texels;
            }

            // The water tile shifted by (du, dv) texels, wrapping inside the tile.
            static std::vector<Color> ShiftedWater(int du, int dv)
            {
                std::vector<Color> texels;
                for (int y = 0; y < Tile; ++y)
                    for (int x = 0; x < Tile; ++x)
                        texels.push_back(WaterTexel((x + du) % Tile, (y + dv) % Tile));
                return texels;
            }

            PlayerComponent playerComponent;
            std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
            std::unique_ptr<Entities::EntityContainer> world;
            GameClockSubsystem* clock = nullptr;
            AnimatedBlockTextures* textures = nullptr;
            std::shared_ptr<Engine::Image> atlasImage;
            std::shared_ptr<Engine::Texture> atlas;
            float savedFrameDuration = 0.0f;
            bool savedMipmaps = false;
        };
    } // namespace

    TEST_F(AnimatedBlockTexturesGlTest, CopiesTheAtlasAndScrollsTheWaterTilesOverTime)
    {
        const int c = WaterSlot % 16, r = WaterSlot / 16;
        EXPECT_EQ(textures->Texture(), atlas) << "the plain atlas until the first update";

        // At game time 0.3 water's layers weigh 0.3 (A) and 1 (B, on top); with both offsets 0 the
        // tiles show B alone: the straight scroll is floor(frac(1.75 x 0.3) x 16) = 8 texels, the
        // diagonal one floor(frac(1.75 / sqrt(2) x 0.3) x 16) = 5.
        UpdateAt(0.2);
        textures->Fluid18Animation = FluidTileAnimation{false, Engine::Vector2(0, 0), Engine::Vector2(0, 0)};
        UpdateAt(0.3);
        ASSERT_EQ(textures->Texture(), textures->AnimatedTexture());
        auto image = Animated();
        EXPECT_EQ(TileOf(*image, c, r), ShiftedWater(0, 0)) << "the still surface";
        EXPECT_EQ(TileOf(*image, c - 1, r), ShiftedWater(8, 0)) << "left: u..u+1";
        EXPECT_EQ(TileOf(*image, c + 1, r), ShiftedWater(8, 0)) << "right: 1-u..2-u";
        EXPECT_EQ(TileOf(*image, c, r - 1), ShiftedWater(0, 8)) << "above: v from u";
        EXPECT_EQ(TileOf(*image, c - 1, r + 1), ShiftedWater(5, 11)) << "lower left: w..w+1 across, 1-w.. down";
        EXPECT_EQ(TileOf(*image, 2, 12), TileOf(*atlasImage, 2, 12)) << "other tiles are copied";
        {
            std::ofstream out("animated_block_textures.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, true);
        }

        // At 0.6 the straight scroll is back at 0 (1.75 x 0.6 = 1.05); the diagonal one is at 11.
        textures->Fluid18Animation = FluidTileAnimation{false, Engine::Vector2(0, 0), Engine::Vector2(0, 0)};
        UpdateAt(0.6);
        image = Animated();
        EXPECT_EQ(TileOf(*image, c - 1, r), ShiftedWater(0, 0));
        EXPECT_EQ(TileOf(*image, c + 1, r + 1), ShiftedWater(5, 5)) << "lower right: 1 - w = 5/16 on both axes";
    }

    TEST_F(AnimatedBlockTexturesGlTest, TheHiddenLayerTakesANewOffsetWhenTheCycleTurns)
    {
        // Water's cycle turns at t = 1: layer B (weight 0 from then) gets a new offset and A goes on top.
        UpdateAt(0.9);
        FluidTileAnimation before = textures->Fluid18Animation;
        EXPECT_FALSE(before.FirstLayerOnTop);
        UpdateAt(1.0);
        UpdateAt(1.1);
        const FluidTileAnimation& after = textures->Fluid18Animation;
        EXPECT_TRUE(after.FirstLayerOnTop);
        EXPECT_EQ(after.OffsetA, before.OffsetA);
        EXPECT_NE(after.OffsetB, before.OffsetB);
        for (float f : {after.OffsetB.X, after.OffsetB.Y})
        {
            EXPECT_GE(f, 0.0f);
            EXPECT_LT(f, 1.0f);
        }
    }

    TEST_F(AnimatedBlockTexturesGlTest, FireFlickersInsideItsTile)
    {
        const int c = FireSlot % 16, r = FireSlot / 16;
        auto lit = [](const std::vector<Color>& texels)
        {
            int n = 0;
            for (Color t : texels)
                n += t.A() > 0;
            return n;
        };
        std::vector<std::vector<Color>> frames;
        for (int frame = 1; frame <= 12; ++frame)
        {
            UpdateAt(0.1 * frame);
            frames.push_back(TileOf(*Animated(), c, r));
        }
        int litFrames = 0, changes = 0;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            litFrames += lit(frames[i]) > 0;
            changes += i > 0 && frames[i] != frames[i - 1];
        }
        EXPECT_GE(litFrames, 8) << "flames burn in the fire tile";
        EXPECT_GE(changes, 8) << "and move from update to update";
        auto image = Animated();
        EXPECT_EQ(TileOf(*image, c, r - 1), TileOf(*atlasImage, c, r - 1)) << "flames stay inside their tile";
        EXPECT_EQ(TileOf(*image, c - 1, r), TileOf(*atlasImage, c - 1, r));
    }

    TEST_F(AnimatedBlockTexturesGlTest, LaterUpdatesPaintTheSameTexelsAsAWholeCopyOfTheAtlas)
    {
        // An update after the first copies only the animated tiles from the atlas again; the rest of
        // the target keeps the first copy. Fire's flames take random numbers as they are born, so this
        // compares the fluids alone.
        textures->TextureSlotOfContent = [](int content)
        {
            return content == AnimatedBlockTextures::WaterContent   ? WaterSlot
                   : content == AnimatedBlockTextures::MagmaContent ? MagmaSlot
                                                                    : -1;
        };
        // Through water's turn at 1.0 (a new offset) to 1.45, where neither fluid turns, so that an
        // update at the same time again chooses nothing anew.
        for (int frame = 1; frame <= 14; ++frame)
            UpdateAt(0.1 * frame);
        UpdateAt(1.45);
        std::vector<Color> later = Animated()->Pixels;
        FluidTileAnimation water = textures->Fluid18Animation, magma = textures->Fluid92Animation;

        // A new target at the same time is copied whole before the same tiles are painted over it.
        textures->Dispose();
        textures->Update(clock->FrameDelta());
        EXPECT_EQ(textures->Fluid18Animation.OffsetB, water.OffsetB);
        EXPECT_EQ(textures->Fluid92Animation.OffsetA, magma.OffsetA);
        EXPECT_TRUE(Animated()->Pixels == later) << "every texel as a whole copy paints it";
        EXPECT_NE(TileOf(*Animated(), WaterSlot % 16 - 1, WaterSlot / 16),
                  TileOf(*atlasImage, WaterSlot % 16 - 1, WaterSlot / 16))
            << "the flowing water beside the still tile is painted";

        // After a lost device every texel is gone, the atlas's too (the content cache loads it again,
        // here its image): the next update copies the atlas whole.
        Engine::GraphicsDevice::HandleDeviceLost();
        Engine::GraphicsDevice::HandleDeviceReset();
        atlas->SetData(0, atlasImage->Pixels);
        textures->Update(clock->FrameDelta());
        EXPECT_TRUE(Animated()->Pixels == later) << "the whole atlas again after a reset";
    }

    TEST_F(AnimatedBlockTexturesGlTest, ATargetIsRemadeForAnotherAtlasSizeOrMipmapSetting)
    {
        UpdateAt(0.1);
        auto first = textures->AnimatedTexture();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Width(), 16 * Tile);
        EXPECT_EQ(first->MipLevelsCount(), 1);

        SettingsManager::TerrainShaderSwitch(true);
        UpdateAt(0.2);
        auto mipmapped = textures->AnimatedTexture();
        EXPECT_NE(mipmapped, first);
        EXPECT_EQ(mipmapped->MipLevelsCount(), 4);

        auto smaller = Engine::Texture::FromColor(Color(1, 2, 3, 255), 128, 128);
        world->FindSubsystem<BlocksTextureSubsystem>(true)->AtlasTexture(smaller);
        UpdateAt(0.3);
        EXPECT_EQ(textures->AnimatedTexture()->Width(), 128);
        EXPECT_EQ(textures->AnimatedTexture()->GetImage()->GetPixel(3, 3), Color(1, 2, 3, 255));
        world->FindSubsystem<BlocksTextureSubsystem>(true)->AtlasTexture(atlas);
    }

    TEST_F(AnimatedBlockTexturesGlTest, NothingIsAnimatedWhileDisabledOrWhileTheClockIsStepped)
    {
        textures->IsDisabled = true;
        UpdateAt(0.1);
        EXPECT_FALSE(textures->AnimatedTexture());
        EXPECT_EQ(textures->Texture(), atlas);

        textures->IsDisabled = false;
        clock->FixedTimeStep(0.05f);
        textures->Update(0.05f);
        EXPECT_FALSE(textures->AnimatedTexture());

        clock->FixedTimeStep(std::nullopt);
        UpdateAt(0.3);
        ASSERT_TRUE(textures->AnimatedTexture());
        textures->IsDisabled = true;
        EXPECT_EQ(textures->Texture(), atlas) << "disabled: the plain atlas even with a target";
    }

    TEST(GameClock, StepsByTheFrameDurationTimesTheSpeedWithinItsLimit)
    {
        float saved = Engine::Time::FrameDuration;
        GameClockSubsystem clock;
        Engine::Time::FrameDuration = 0.5f;
        clock.Update();
        EXPECT_FLOAT_EQ(clock.FrameDelta(), 0.1f) << "at most 0.1 s at normal speed";
        clock.TimeSpeed(2);
        clock.Update();
        EXPECT_FLOAT_EQ(clock.FrameDelta(), 1.0f);
        EXPECT_FLOAT_EQ(clock.PreviousFrameDelta(), 0.1f);
        EXPECT_NEAR(clock.GameTime(), 1.1, 1e-6);
        clock.TimeSpeed(5000);
        EXPECT_EQ(clock.TimeSpeed(), 1024.0f);
        clock.TimeSpeed(-1);
        EXPECT_EQ(clock.TimeSpeed(), 0.0f);
        clock.Update();
        EXPECT_EQ(clock.FrameDelta(), 0.0f) << "paused";
        clock.TimeSpeed(1);
        clock.FixedTimeStep(0.05f);
        clock.Update();
        EXPECT_FLOAT_EQ(clock.FrameDelta(), 0.05f);
        Engine::Time::FrameDuration = saved;
    }
} // namespace AnimatedBlockTexturesGlTests
