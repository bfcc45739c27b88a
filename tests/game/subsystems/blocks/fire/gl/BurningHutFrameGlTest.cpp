// A hut of planks on a stone slab in a flat world, set on fire at one corner and drawn through the
// terrain renderer as the fire takes it: before, while it burns and once part of it has burned
// away. The frames are saved as burning_hut.png in the working folder.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/media/data/Image.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/blocks/BlockFrameGlTest.h"
#include "tests/game/blocks/FrameMosaic.h"
#include "tests/game/support/TestCamera.h"

namespace BurningHutFrameGlTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 160;
        const Engine::Color SkyColor(120, 170, 230, 255);
        constexpr int Granite = 3;
        constexpr int Planks = PlanksBlock::Index;
        constexpr int Fire = FireBehaviourSubsystem::FireContent;
        constexpr int Y = 120;
        constexpr int X0 = 4;
        constexpr int Z0 = 4;

        class BurningHutFrameGlTest : public BlockFrameGlTest
        {
        protected:
            BurningHutFrameGlTest() : BlockFrameGlTest(Size, SkyColor) {}

            void SetUp() override
            {
                BlockFrameGlTest::SetUp();
                OpenFlatWorld("data:Worlds/BurningHut", SkyColor);
                fire = world->FindSubsystem<FireBehaviourSubsystem>(true);
                clock = world->FindSubsystem<GameClockSubsystem>(true);
                fire->Random() = Engine::RandomGenerator(77);
            }

            int Count(int content) const
            {
                int count = 0;
                for (int x = X0 - 2; x <= X0 + 6; ++x)
                    for (int y = Y; y <= Y + 6; ++y)
                        for (int z = Z0 - 2; z <= Z0 + 6; ++z)
                            count += CellValue::Content(terrain->ReadCell(x, y, z)) == content ? 1 : 0;
                return count;
            }

            // Game seconds of the fire, with the terrain drawn along so that it keeps up.
            void Burn(Camera& camera, float seconds)
            {
                for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i)
                {
                    clock->FixedTimeStep(0.1f);
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                    terrainSubsystem->ProcessModifiedCells();
                    fire->Update(0.1f);
                    if (i % 10 == 0)
                        Frame(camera);
                }
            }

            FireBehaviourSubsystem* fire = nullptr;
            GameClockSubsystem* clock = nullptr;
        };
    } // namespace

    TEST_F(BurningHutFrameGlTest, AHutOfPlanksCatchesFireAndBurnsAway)
    {
        TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        camera.Look(Vector3(X0 - 5.0f, Y + 6.0f, Z0 - 6.0f), Vector3(X0 + 2.5f, Y + 1.5f, Z0 + 2.5f), Vector3(0, 1, 0));
        FramesUntilMeshed(camera, X0 - 8, Z0 - 8, X0 + 8, Z0 + 8, 4);
        // A stone slab, and on it a hut 5 x 5 with walls 3 high, a doorway and a flat roof.
        for (int x = X0 - 1; x <= X0 + 5; ++x)
            for (int z = Z0 - 1; z <= Z0 + 5; ++z)
                terrainSubsystem->ChangeCell(x, Y, z, Granite);
        for (int x = X0; x <= X0 + 4; ++x)
            for (int z = Z0; z <= Z0 + 4; ++z)
                for (int y = Y + 1; y <= Y + 4; ++y)
                {
                    bool wall = x == X0 || x == X0 + 4 || z == Z0 || z == Z0 + 4;
                    bool doorway = z == Z0 && x == X0 + 2 && y <= Y + 2;
                    if ((y == Y + 4 || wall) && !doorway)
                        terrainSubsystem->ChangeCell(x, y, z, Planks);
                }
        // The hut's cells are meshed over a few frames.
        FramesUntilMeshed(camera, X0 - 8, Z0 - 8, X0 + 8, Z0 + 8, 30);
        const auto before = Frame(camera);
        const int planks = Count(Planks);

        ASSERT_TRUE(fire->SetCellOnFire(X0, Y + 1, Z0, 1.0f));
        Burn(camera, 30.0f);
        Frame(camera);
        const auto burning = Frame(camera);
        EXPECT_GT(Count(Fire), 0);

        Burn(camera, 20.0f);
        Frame(camera);
        const auto later = Frame(camera);
        SaveMosaic({before, burning, later}, Size, 3, "burning_hut.png");

        // The flames change the picture, and burned planks leave holes that change it again.
        EXPECT_GT(DifferingPixels(*burning, *before, Size), Size * Size / 100);
        EXPECT_GT(DifferingPixels(*later, *burning, Size), Size * Size / 100);
        EXPECT_LT(Count(Planks), planks);
        // The slab does not burn.
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(X0 + 2, Y, Z0 + 2)), Granite);
    }
} // namespace BurningHutFrameGlTests
