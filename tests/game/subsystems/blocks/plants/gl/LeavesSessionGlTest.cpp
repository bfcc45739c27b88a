// Leaves in a whole game session of the shipped templates: a tree turns its autumn and winter
// colours when the block poll passes over it, and once its trunk is cut its leaves fall away over
// the following checks of the game clock, with falling leaves drawn from the crown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Point2.h"
#include "engine/math/Vector4.h"
#include "engine/media/data/Image.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/plants/LeafDecayBehaviourSubsystem.h"
#include "game/subsystems/particles/FallingLeavesParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace LeavesSessionGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int OakWood = 9;
        constexpr int OakLeaves = 12;
        constexpr int TreeX = 8, TreeZ = 8;

        class LeavesSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            LeavesSessionGlTest() : GameSessionGlFixture(256) { KeepClockRunning = true; }

            Entities::EntityContainer& World() { return *GameSession::Container(); }
            Game::Terrain& Cells() { return *Terrain().Terrain(); }

            int Ground()
            {
                int y = 254;
                while (y > 0 && Cells().ReadCellContent(TreeX, y, TreeZ) == 0)
                    --y;
                return y;
            }

            // A trunk of five cells with a crown of leaves over its top three.
            void PlantTree()
            {
                ground = Ground();
                for (int y = ground + 4; y <= ground + 6; ++y)
                {
                    int r = y == ground + 6 ? 1 : 2;
                    for (int x = -r; x <= r; ++x)
                        for (int z = -r; z <= r; ++z)
                            Terrain().ChangeCell(TreeX + x, y, TreeZ + z, CellValue::Make(OakLeaves, 0, 0));
                }
                for (int y = ground + 1; y <= ground + 5; ++y)
                    Terrain().ChangeCell(TreeX, y, TreeZ, CellValue::Make(OakWood, 0, 0));
                Terrain().ProcessModifiedCells();
            }

            int LeavesCount()
            {
                // Counted after every step of the decay: the terrain is looked up once.
                Game::Terrain& cells = Cells();
                int n = 0;
                for (int y = ground + 4; y <= ground + 6; ++y)
                    for (int x = -2; x <= 2; ++x)
                        for (int z = -2; z <= 2; ++z)
                            n += cells.ReadCellContent(TreeX + x, y, TreeZ + z) == OakLeaves ? 1 : 0;
                return n;
            }
            // The seasonal state of the crown's top cell.
            int CrownState()
            {
                return SeasonalTintedCubeBlock::GetState(CellValue::Data(Cells().ReadCell(TreeX, ground + 6, TreeZ)));
            }

            // One whole pass of the block poll over the loaded world at this time of the year, then the
            // queued cell changes written, and frames until the tree's chunk is meshed again.
            std::shared_ptr<Engine::Image> PollAtTimeOfYear(Camera& camera, float timeOfYear)
            {
                World().FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->TimeOfYear = timeOfYear;
                auto* poll = World().FindSubsystem<BlockPollSubsystem>(true);
                int pass = poll->PollPass();
                for (int i = 0; i < 2000 && poll->PollPass() < pass + 2; ++i)
                    poll->Update(1.0f);
                EXPECT_GE(poll->PollPass(), pass + 2) << "the poll never went round";
                World().FindSubsystem<CellChangeQueueSubsystem>(true)->ApplyChanges();
                Terrain().ProcessModifiedCells();
                return FramesUntilMeshed(camera, TreeX, TreeZ);
            }

            // One game step of the given length (1/60 s by default) without a picture.
            void Tick(float step = 1.0f / 60.0f)
            {
                auto* clock = World().FindSubsystem<GameClockSubsystem>(true);
                clock->FixedTimeStep(step);
                clock->TimeSpeed(1.0f);
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = step;
                GameSession::UpdateWorld();
            }

            // A frame with the particles drawn over the terrain.
            std::shared_ptr<Engine::Image> FrameWithParticles(Camera& camera)
            {
                auto* particles = World().FindSubsystem<ParticleSubsystem>(true);
                Step(camera);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Engine::Color(120, 170, 230, 255), 1.0f);
                Terrain().Draw(camera, 0);
                Terrain().Draw(camera, 100);
                for (int order : particles->DrawOrders())
                    particles->Draw(camera, order);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // The mean colour of the square of pixels around (x, y).
            Engine::Vector3 MeanColor(const Engine::Image& image, int cx, int cy, int r)
            {
                Engine::Vector3 sum(0.0f, 0.0f, 0.0f);
                int n = 0;
                for (int y = cy - r; y <= cy + r; ++y)
                    for (int x = cx - r; x <= cx + r; ++x, ++n)
                    {
                        Engine::Color c = image.GetPixel(x, y);
                        sum += Engine::Vector3(c.R(), c.G(), c.B());
                    }
                return sum / static_cast<float>(n);
            }

            // The pixel of the middle of the crown's front face (between its two lower rows, at the
            // tree's column), where the camera of LookAtTree sees it.
            Engine::Point2 CrownFront(GameTests::TestCamera& camera) const
            {
                Engine::Vector4 clip = Engine::Vector4::Transform(
                    Engine::Vector4(Vector3(TreeX + 0.5f, static_cast<float>(ground) + 5.0f, TreeZ - 2.0f), 1.0f),
                    camera.ViewProjectionMatrix());
                float x = (clip.X / clip.W + 1.0f) * 0.5f * static_cast<float>(Size);
                float y = (1.0f - clip.Y / clip.W) * 0.5f * static_cast<float>(Size);
                return Engine::Point2(static_cast<int>(x), static_cast<int>(y));
            }

            void LookAtTree(GameTests::TestCamera& camera) const
            {
                float g = static_cast<float>(ground);
                camera.Look(Vector3(TreeX + 0.5f, g + 8.0f, TreeZ - 9.0f),
                            Vector3(TreeX + 0.5f, g + 4.0f, TreeZ + 0.5f), Vector3(0, 1, 0));
            }

            int ground = 0;
        };
    } // namespace

    TEST_F(LeavesSessionGlTest, ATreeTurnsWithTheSeasonsAndLosesItsLeavesWhenItsTrunkIsCut)
    {
        Open(NewFlatWorld("Leaves", "leaves"));
        GameTests::TestCamera camera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        Frames(camera);
        PlantTree();
        LookAtTree(camera);
        const int leaves = LeavesCount();
        ASSERT_EQ(leaves, 5 * 5 * 2 - 2 + 9);

        // Summer: green; autumn: turned towards red; winter: bare.
        auto summer = PollAtTimeOfYear(camera, 0.1f);
        EXPECT_EQ(CrownState(), 0);
        SavePng(summer, "leaves_summer.png");
        auto autumn = PollAtTimeOfYear(camera, 0.45f);
        EXPECT_EQ(CrownState(), 1);
        SavePng(autumn, "leaves_autumn.png");
        auto winter = PollAtTimeOfYear(camera, 0.7f);
        EXPECT_EQ(CrownState(), 2);
        SavePng(winter, "leaves_winter.png");
        // The crown's front face in the picture: green in summer, redder in autumn. The square lies on the
        // crown alone: what shows around it (the sky, or the far land the updater meshes in slices of real
        // time) depends on how fast the machine is.
        Engine::Point2 face = CrownFront(camera);
        Engine::Vector3 green = MeanColor(*summer, face.X, face.Y, 6);
        Engine::Vector3 red = MeanColor(*autumn, face.X, face.Y, 6);
        EXPECT_GT(green.Y, green.X);
        EXPECT_GT(red.X, red.Y);
        EXPECT_GT(red.X - red.Y, green.X - green.Y + 20.0f);
        EXPECT_EQ(LeavesCount(), leaves);

        // Back to autumn, leaves falling from the crown; then the trunk is cut.
        PollAtTimeOfYear(camera, 0.45f);
        auto* particles = World().FindSubsystem<ParticleSubsystem>(true);
        for (int x = -2; x <= 2; x += 2)
            particles->AddParticleSystem(std::make_unique<FallingLeavesParticleSystem>(
                &Terrain(), Engine::Point3(TreeX + x, ground + 4, TreeZ - 2), 8, false, nullptr,
                Cells().ReadCell(TreeX + x, ground + 4, TreeZ - 2)));
        std::shared_ptr<Engine::Image> falling;
        for (int i = 0; i < 40; ++i)
            falling = FrameWithParticles(camera);
        SavePng(falling, "leaves_falling.png");
        auto still = FramesUntilMeshed(camera, TreeX, TreeZ);
        EXPECT_GT(ChangedPixels(*falling, *still), 20) << "the falling leaves are drawn";

        auto* decay = World().FindSubsystem<LeafDecayBehaviourSubsystem>(true);
        for (int y = ground + 5; y >= ground + 1; --y)
            Terrain().ChangeCell(TreeX, y, TreeZ, 0);
        Terrain().ProcessModifiedCells();
        EXPECT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves));
        // The checks come every 20 seconds of game time, ten leaves at a time: waited out in steps of a
        // tenth of a second, the game clock's longest, ten to a second.
        constexpr int StepsPerSecond = 10;
        int frames = 0;
        std::shared_ptr<Engine::Image> half;
        while (LeavesCount() > 0 && frames < StepsPerSecond * 20 * 8)
        {
            Tick(1.0f / StepsPerSecond);
            ++frames;
            if (!half && LeavesCount() <= leaves / 2)
                half = FramesUntilMeshed(camera, TreeX, TreeZ);
        }
        EXPECT_EQ(LeavesCount(), 0);
        EXPECT_GT(frames, StepsPerSecond * 20 * 3) << "a batch at a time, not all at once";
        ASSERT_TRUE(half);
        SavePng(half, "leaves_half_fallen.png");
        SavePng(FramesUntilMeshed(camera, TreeX, TreeZ), "leaves_gone.png");
    }
} // namespace LeavesSessionGlTests
