// Water in a whole game session of the shipped templates: poured at the top of a walled slope of
// granite steps it runs down, step by step, into the basin at the foot and settles; a world saved
// while the water is still running, closed and opened again, goes on flowing to the same end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/data/Image.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/GameSessionGlFixture.h"
#include "tests/game/support/TestCamera.h"

namespace FluidSessionGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Water = 18;
        constexpr int Granite = 3;
        // The channel runs along +x at z 7..9 between walls at z 6 and 10; five steps of two cells drop
        // one cell each, then the basin from x 11 to 14 lies on the ground. Wall ends at x 0 and x 15.
        constexpr int ChannelZ0 = 7, ChannelZ1 = 9;
        constexpr int SourceX = 1, SourceZ = 8;
        constexpr int BasinX0 = 11, BasinX1 = 14;

        class FluidSessionGlTest : public GameTests::GameSessionGlFixture
        {
        protected:
            FluidSessionGlTest() : GameSessionGlFixture(256) { KeepClockRunning = true; }

            Game::Terrain& Cells() { return *Terrain().Terrain(); }
            Fluid18BehaviourSubsystem& WaterHandler()
            {
                return *GameSession::Container()->FindSubsystem<Fluid18BehaviourSubsystem>(true);
            }

            int Ground()
            {
                int y = 254;
                while (y > 0 && Cells().ReadCellContent(8, y, 8) == 0)
                    --y;
                return y;
            }

            // The floor top of the channel at x: two cells a step, from ground + 5 down to the ground.
            int FloorTop(int x) const { return x >= BasinX0 ? ground : ground + 5 - (x - 1) / 2; }

            void BuildSlope()
            {
                ground = Ground();
                for (int x = 0; x <= 15; ++x)
                    for (int z = ChannelZ0 - 1; z <= ChannelZ1 + 1; ++z)
                    {
                        bool wall = x == 0 || x == 15 || z < ChannelZ0 || z > ChannelZ1;
                        int top = wall ? ground + 7 : FloorTop(x);
                        for (int y = ground + 1; y <= ground + 8; ++y)
                            Terrain().ChangeCell(x, y, z, y <= top ? CellValue::Make(Granite, 0, 0) : 0);
                    }
                Terrain().ProcessModifiedCells();
            }

            void Pour() { Terrain().ChangeCell(SourceX, FloorTop(SourceX) + 1, SourceZ, CellValue::Make(Water, 0, 0)); }

            // The water cells of the channel and basin.
            std::vector<int> Snapshot()
            {
                std::vector<int> cells;
                for (int x = 0; x <= 15; ++x)
                    for (int z = ChannelZ0; z <= ChannelZ1; ++z)
                        for (int y = ground + 1; y <= ground + 8; ++y)
                        {
                            int value = Cells().ReadCell(x, y, z);
                            cells.push_back(CellValue::Content(value) == Water ? CellValue::WithLight(value, 0) : 0);
                        }
                return cells;
            }
            int BasinWaterCells()
            {
                int n = 0;
                for (int x = BasinX0; x <= BasinX1; ++x)
                    for (int z = ChannelZ0; z <= ChannelZ1; ++z)
                        n += Cells().ReadCellContent(x, ground + 1, z) == Water ? 1 : 0;
                return n;
            }

            // Frames until the water has stood still for two seconds; the frames it took, or -1.
            int FramesUntilSettled(Camera& camera, int limit)
            {
                std::vector<int> last = Snapshot();
                int still = 0;
                for (int frame = 0; frame < limit; ++frame)
                {
                    Frame(camera);
                    std::vector<int> now = Snapshot();
                    still = now == last ? still + 1 : 0;
                    last = now;
                    if (still >= 120)
                        return frame;
                }
                return -1;
            }

            // From in front of the slope's foot, above and to the side, looking up the channel.
            void LookAtSlope(GameTests::TestCamera& camera) const
            {
                float g = static_cast<float>(ground);
                camera.Look(Vector3(7.5f, g + 17.0f, 3.0f), Vector3(7.5f, g + 2.0f, 8.5f), Vector3(0, 1, 0));
            }

            int ground = 0;
        };

        GameTests::TestCamera SlopeCamera()
        {
            return GameTests::TestCamera(0, Vector3(8, 200, 8), Vector3(8, 0, 9), Vector3(0, 1, 0));
        }
    } // namespace

    TEST_F(FluidSessionGlTest, WaterPouredAtTheTopOfASlopeRunsDownIntoTheBasinAndSettles)
    {
        std::string directory = NewFlatWorld("Slope", "slope");
        Open(directory);
        auto camera = SlopeCamera();
        Frames(camera);
        BuildSlope();
        LookAtSlope(camera);
        auto dry = FramesUntilMeshed(camera, 8, 8);
        SavePng(dry, "fluid_slope_dry.png");

        Pour();
        std::shared_ptr<Engine::Image> running;
        for (int i = 0; i < 60; ++i)
            running = Frame(camera);
        SavePng(running, "fluid_slope_running.png");
        int frames = FramesUntilSettled(camera, 60 * 60);
        ASSERT_GE(frames, 0) << "the water never settled";
        auto wet = FramesUntilMeshed(camera, 8, 8);
        SavePng(wet, "fluid_slope_settled.png");

        EXPECT_EQ(WaterHandler().QueuedCellCount(), 0u);
        // The source stays a source, and the water reached the basin over every step.
        int source = Cells().ReadCell(SourceX, FloorTop(SourceX) + 1, SourceZ);
        EXPECT_EQ(CellValue::Content(source), Water);
        EXPECT_EQ(FluidLikeBlock::GetLevel(CellValue::Data(source)), 0);
        for (int x = SourceX; x < BasinX0; ++x)
            EXPECT_EQ(Cells().ReadCellContent(x, FloorTop(x) + 1, SourceZ), Water) << "x " << x;
        EXPECT_GT(BasinWaterCells(), 0);
        // The water runs downhill only: past the fall from the last step (at the basin's first cells)
        // nothing stands two cells deep in the basin.
        for (int x = BasinX0 + 1; x <= BasinX1; ++x)
            EXPECT_NE(Cells().ReadCellContent(x, ground + 2, SourceZ), Water) << "x " << x;
        EXPECT_GT(ChangedPixels(*wet, *dry), Size * Size / 50);
    }

    TEST_F(FluidSessionGlTest, AWorldSavedWhileTheWaterRunsFlowsOnWhenOpenedAgain)
    {
        std::string directory = NewFlatWorld("Running", "slope");
        Open(directory);
        auto camera = SlopeCamera();
        Frames(camera);
        BuildSlope();
        Pour();
        // Half a second: the water is on its way, still above the basin.
        for (int i = 0; i < 30; ++i)
            Frame(camera);
        ASSERT_EQ(BasinWaterCells(), 0);
        ASSERT_GT(WaterHandler().QueuedCellCount(), 0u);
        std::vector<int> running = Snapshot();
        GameSession::SaveWorld(true, true);
        GameSession::CloseWorld();

        Open(directory);
        Frames(camera);
        LookAtSlope(camera);
        int frames = FramesUntilSettled(camera, 60 * 60);
        ASSERT_GE(frames, 0) << "the water never settled";
        SavePng(FramesUntilMeshed(camera, 8, 8), "fluid_slope_reopened.png");
        EXPECT_NE(Snapshot(), running);
        EXPECT_GT(BasinWaterCells(), 0);
        for (int x = SourceX; x < BasinX0; ++x)
            EXPECT_EQ(Cells().ReadCellContent(x, FloorTop(x) + 1, SourceZ), Water) << "x " << x;
    }
} // namespace FluidSessionGlTests
