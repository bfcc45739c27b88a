// Round shadows under bodies on the tops of the blocks below them: on a thin layer's top rather than
// the block under it, not through water, fading with the height above the ground and with the
// distance from the eye, weighed by the block that takes it, none with the setting off; and a picture of shadows on a
// meshed floor under an open sky.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/Vector4.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/ShadowSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/sky/gl/SkyGlFixture.h"

namespace ShadowGlTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Sand = 7;
        constexpr int Water = 18;
        constexpr int SnowLayer = 61;

        class ShadowGlTest : public GameTests::SkySubsystemGlTest
        {
        protected:
            void SetUp() override
            {
                SkySubsystemGlTest::SetUp();
                shadows = world->FindSubsystem<ShadowSubsystem>(true);
                // A sand floor whose top is y 64, with a thin layer of snow on one cell and a pool.
                GameTests::FillFloor(*terrain, 1, 64, CellValue::Make(Sand, 0, 0));
                terrain->WriteCellUnchecked(3, 64, 3, CellValue::Make(SnowLayer, 0, 0));
                for (int y = 61; y < 64; ++y)
                    terrain->WriteCellUnchecked(6, y, 6, CellValue::Make(Water, 0, 0));
                SetTime(0.5f);
                camera.SetupView(Vector3(0.5f, 70, 8.5f), Vector3(0, -0.6f, -1), Vector3(0, 1, 0));
                camera.PrepareForDrawing(std::nullopt);
                sky->Draw(camera, sky->DrawOrders()[0]);
            }

            // The quads of one shadow queued alone: their height and alpha (of the first), or none.
            struct Quads
            {
                int Count = 0;
                float Y = 0.0f;
                float Alpha = 0.0f;
            };
            Quads Queue(const Vector3& position, float diameter = 0.6f, float strength = 1.0f)
            {
                shadows->Draw(camera, 200);
                shadows->QueueShadow(camera, position, diameter, strength);
                Quads quads;
                quads.Count = shadows->QueuedQuadsCount();
                if (quads.Count > 0)
                {
                    const auto& vertex = shadows->ShadowBatch()->TriangleVertices[0];
                    quads.Y = vertex.Position.Y;
                    quads.Alpha = vertex.Color.A() / 255.0f;
                }
                return quads;
            }

            ShadowSubsystem* shadows = nullptr;
        };
    } // namespace

    TEST_F(ShadowGlTest, AShadowLiesOnTheFirstTopBelowAndFadesWithHeight)
    {
        // Standing on the floor: one full quad just above its top.
        Quads standing = Queue(Vector3(0.5f, 64.0f, 0.5f));
        ASSERT_EQ(standing.Count, 1);
        EXPECT_GT(standing.Y, 64.0f);
        EXPECT_LT(standing.Y, 64.1f);
        EXPECT_NEAR(standing.Alpha, 0.4f, 0.01f);

        struct Case
        {
            float Height;
            float Fade;
        };
        // One unit above the ground the shadow is half as strong; two above it is gone.
        for (const Case& c : {Case{0.5f, 0.75f}, Case{1.0f, 0.5f}, Case{1.5f, 0.25f}, Case{2.0f, 0.0f}})
        {
            Quads q = Queue(Vector3(0.5f, 64.0f + c.Height, 0.5f));
            if (c.Fade == 0.0f)
                EXPECT_EQ(q.Count, 0) << c.Height;
            else
            {
                ASSERT_EQ(q.Count, 1) << c.Height;
                EXPECT_NEAR(q.Alpha, 0.4f * c.Fade, 0.01f) << c.Height;
            }
        }

        // On the snow layer's top, not on the sand under it.
        Quads layer = Queue(Vector3(3.5f, 64.2f, 3.5f));
        ASSERT_EQ(layer.Count, 1);
        EXPECT_GT(layer.Y, 64.1f);
        EXPECT_LT(layer.Y, 65.0f);
        // Water stops the search: no shadow on the pool's bed.
        EXPECT_EQ(Queue(Vector3(6.5f, 64.0f, 6.5f)).Count, 0);
        // Weaker bodies cast weaker shadows; far from the eye (48 and more) none.
        EXPECT_NEAR(Queue(Vector3(0.5f, 64.0f, 0.5f), 0.6f, 0.5f).Alpha, 0.2f, 0.01f);
        EXPECT_EQ(Queue(Vector3(0.5f, 64.0f, -45.0f)).Count, 0);
        // A wide shadow covers every column under its square.
        EXPECT_EQ(Queue(Vector3(10.5f, 64.0f, 10.5f), 2.2f).Count, 9);
        shadows->Draw(camera, 200);
        EXPECT_EQ(shadows->QueuedQuadsCount(), 0) << "drawn and emptied";
    }

    TEST_F(ShadowGlTest, EachBlockWeighsTheShadowOnItsTopAndTheSettingTurnsShadowsOff)
    {
        constexpr int RedFlower = 20;
        // A flower on the sand takes no shadow itself: it falls through onto the sand below.
        terrain->WriteCellUnchecked(8, 65, 8, CellValue::Make(RedFlower, 0, 0));
        BlockType& sand = *BlockRegistry::Block(Sand);
        const float savedFactor = sand.AreaEffectStrength;
        const bool savedSetting = SettingsManager::GraphicsSwitchB();
        struct Case
        {
            const char* What;
            float SandFactor;
            bool Setting;
            Vector3 Position;
            int Count;
            float Alpha;
            float Y;
        };
        const Case cases[] = {
            {"on the sand", 1.0f, true, Vector3(0.5f, 64.0f, 0.5f), 1, 0.4f, 64.0f},
            {"on sand that takes half", 0.5f, true, Vector3(0.5f, 64.0f, 0.5f), 1, 0.2f, 64.0f},
            {"on sand that takes none", 0.0f, true, Vector3(0.5f, 64.0f, 0.5f), 0, 0.0f, 0.0f},
            {"through the flower onto the sand", 1.0f, true, Vector3(8.5f, 65.0f, 8.5f), 1, 0.2f, 64.0f},
            {"with the setting off", 1.0f, false, Vector3(0.5f, 64.0f, 0.5f), 0, 0.0f, 0.0f},
            {"the snow's own factor", 0.0f, true, Vector3(3.5f, 64.2f, 3.5f), 1, 0.4f * (1.0f - 0.075f / 2.0f),
             64.125f},
        };
        for (const Case& c : cases)
        {
            sand.AreaEffectStrength = c.SandFactor;
            SettingsManager::GraphicsSwitchB(c.Setting);
            Quads q = Queue(c.Position);
            EXPECT_EQ(q.Count, c.Count) << c.What;
            if (q.Count > 0)
            {
                EXPECT_NEAR(q.Alpha, c.Alpha, 0.01f) << c.What;
                EXPECT_NEAR(q.Y, c.Y, 0.1f) << c.What;
            }
        }
        sand.AreaEffectStrength = savedFactor;
        SettingsManager::GraphicsSwitchB(savedSetting);
        // Cubes, slabs and stairs take shadows fully; fluids and plants not at all.
        for (int content : {Sand, SnowLayer})
            EXPECT_EQ(BlockRegistry::Block(content)->AreaEffectStrength, 1.0f) << content;
        for (int content : {Water, RedFlower})
            EXPECT_EQ(BlockRegistry::Block(content)->AreaEffectStrength, 0.0f) << content;
    }

    TEST_F(ShadowGlTest, ShadowsDarkenTheMeshedFloor)
    {
        FramesUntilMeshed(pictureCamera, -8, -8, 23, 23, 2);
        pictureCamera.SetupView(Vector3(4.5f, 68, 12.5f), Vector3(0, -0.55f, -1), Vector3(0, 1, 0));
        auto frame = [&](bool withShadows)
        {
            Engine::GraphicsDevice::RenderTarget(pictureTarget);
            Engine::GraphicsDevice::Clear(Color(0, 0, 0, 255), 1.0f);
            pictureCamera.PrepareForDrawing(std::nullopt);
            sky->Draw(pictureCamera, sky->DrawOrders()[0]);
            sky->Draw(pictureCamera, sky->DrawOrders()[1]);
            terrainSubsystem->Draw(pictureCamera, 0);
            terrainSubsystem->Draw(pictureCamera, 100);
            // A body the size of a calf, one of a bear, and one leaping a unit up.
            if (withShadows)
            {
                shadows->QueueShadow(pictureCamera, Vector3(2.5f, 64.0f, 6.5f), 1.0f, 1.0f);
                shadows->QueueShadow(pictureCamera, Vector3(6.0f, 64.0f, 6.0f), 2.2f, 1.0f);
                shadows->QueueShadow(pictureCamera, Vector3(4.5f, 65.0f, 9.0f), 1.2f, 1.0f);
            }
            shadows->Draw(pictureCamera, 200);
            sky->Draw(pictureCamera, sky->DrawOrders()[2]);
            auto image = pictureTarget->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        };
        auto bare = frame(false);
        auto shaded = frame(true);
        {
            std::ofstream out("shadows_floor.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*shaded, out, Engine::ImageFileFormat::Png, false);
        }
        // Where the bear's shadow falls the floor is darker; the sky is untouched.
        Engine::Vector4 clip =
            Engine::Vector4::Transform(Engine::Vector4(6.0f, 64.0f, 6.0f, 1.0f), pictureCamera.ViewProjectionMatrix());
        int x = static_cast<int>((clip.X / clip.W + 1.0f) / 2.0f * GameTests::PictureWidth);
        int y = static_cast<int>((1.0f - clip.Y / clip.W) / 2.0f * GameTests::PictureHeight);
        ASSERT_GT(x, 0);
        ASSERT_LT(x, GameTests::PictureWidth);
        ASSERT_GT(y, 0);
        ASSERT_LT(y, GameTests::PictureHeight);
        auto brightness = [](Color c) { return c.R() + c.G() + c.B(); };
        EXPECT_LT(brightness(shaded->GetPixel(x, y)), brightness(bare->GetPixel(x, y)) * 0.8f);
        EXPECT_EQ(shaded->GetPixel(x, 2), bare->GetPixel(x, 2));
    }
} // namespace ShadowGlTests
