// The axis conductor cubes: their axis in the data bits, the tiles of their ends and sides, the way
// placement turns them, and the faces that carry signals through them.

#include <gtest/gtest.h>

#include "engine/math/MathHelpers.h"
#include "game/blocks/circuits/AxisConductorCubeBlock.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace ConductorBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;

    namespace
    {
        class ConductorBlocksTest : public ::testing::Test
        {
        protected:
            // GoogleTest runs this once before the first test of the suite, so the registry is
            // filled by the time Block<T>() looks a cube up by its Index.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(false); }
        };

        constexpr float Pi = Engine::MathHelpers::Pi;

        // Takes a pitch as well as a yaw, unlike the shared Placer with its fixed tilt, because a
        // vertical axis can only come from a steep view.
        struct Looker
        {
            Looker(float yaw, float pitch)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, pitch, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            // Declared in the order of the links, so that the miner is destroyed before the hub
            // and the hub before the model.
            CreatureModelComponent model;
            CreatureHub hub;
            MinerComponent miner;
        };
    } // namespace

    TEST_F(ConductorBlocksTest, TheEndsShowTheEndTileAndTheSidesTheSideTile)
    {
        auto& cube = Block<AxisConductorCube168Block>();
        // One string per axis code, indexed by face: code 0 has its ends on faces 0 and 2, code 1
        // on 1 and 3, code 2 on 4 and 5. Code 3 shows the same tiles as code 2.
        const std::string ends[4] = {"EsEsss", "sEsEss", "ssssEE", "ssssEE"};
        for (int code = 0; code < 4; ++code)
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(cube.GetAtlasSlotOfFace(face, CellValue::Make(AxisConductorCube168Block::Index, 0, code)),
                          ends[code][static_cast<std::size_t>(face)] == 'E' ? 168 : 4)
                    << code << face;
        // The second argument is a face, not an axis code: face 3 gives code 1, so 0xFC becomes
        // 0xFD, and the bits above the lowest two stay.
        EXPECT_EQ(AxisConductorCubeBlock::SetAxis(0xFC, 3), 0xFD);
        EXPECT_EQ(AxisConductorCubeBlock::SetAxis(0xFF, 2), 0xFC);
        EXPECT_EQ(AxisConductorCubeBlock::SetAxis(0, 5), 2);
        EXPECT_EQ(AxisConductorCubeBlock::GetAxisFace(3), 4);
    }

    TEST_F(ConductorBlocksTest, PlacementTurnsTheAxisAlongTheViewOverAllSixFaces)
    {
        auto& cube = Block<AxisConductorCube184Block>();
        // In order, these look along -Y, +X and +Z, the last one tilted slightly up without
        // changing the nearest axis.
        Looker down(0.0f, -Pi / 2.0f), alongX(-Pi / 2.0f, 0.0f), alongZ(Pi, 0.1f);
        // Light 4 and a full data field show that neither carries over: the expected values have
        // light 0 and only the axis code as data.
        const int item = CellValue::Make(AxisConductorCube184Block::Index, 4, 0xFFF);
        EXPECT_EQ(cube.GetPlacement(nullptr, &down.miner, item, Hit(0, 9, 0, 4)).Value,
                  CellValue::Make(AxisConductorCube184Block::Index, 0, 2));
        EXPECT_EQ(cube.GetPlacement(nullptr, &alongX.miner, item, Hit(0, 9, 0, 4)).Value,
                  CellValue::Make(AxisConductorCube184Block::Index, 0, 1));
        EXPECT_EQ(cube.GetPlacement(nullptr, &alongZ.miner, item, Hit(0, 9, 0, 4)).Value,
                  CellValue::Make(AxisConductorCube184Block::Index, 0, 0));
    }

    TEST_F(ConductorBlocksTest, SignalsPassOnlyBetweenTheTwoEndFaces)
    {
        auto& cube = Block<AxisConductorCube216Block>();
        const int vertical = CellValue::Make(AxisConductorCube216Block::Index, 0, 2);
        EXPECT_EQ(Connectors(cube, vertical, 4), ".....B");
        EXPECT_EQ(Connectors(cube, vertical, 5), "....B.");
        for (int face = 0; face < 4; ++face)
            EXPECT_EQ(Connectors(cube, vertical, face), "......");
        // Bit n stands for face n: 0x30 is faces 4 and 5, and 0x0A below is faces 1 and 3. A side
        // face such as 1 gives an empty mask.
        EXPECT_EQ(cube.GetConnectedWireFaces(vertical, 5), 0x30);
        EXPECT_EQ(cube.GetConnectedWireFaces(vertical, 1), 0);
        EXPECT_EQ(cube.GetConnectedWireFaces(CellValue::Make(AxisConductorCube216Block::Index, 0, 1), 3), 0x0A);
        EXPECT_EQ(cube.GetConnectionMask(vertical), 0x7FFFFFFF);
    }
} // namespace ConductorBlocksTests
