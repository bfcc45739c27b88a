// The circuit blocks placed the way a player places them, on the top and the sides of stone posts in
// a flat world, drawn through the terrain renderer: each shows, and each looks unlike the others.
// The frame is saved as circuit_blocks.png in the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/AxisConductorCubeBlock.h"
#include "game/blocks/circuits/BatteryBlock.h"
#include "game/blocks/circuits/DisplayBlocks.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/circuits/SwitchedLightModelBlock.h"
#include "game/blocks/circuits/TargetBlock.h"
#include "game/blocks/circuits/WallGaugeBlocks.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/blocks/BlockFrameGlTest.h"
#include "tests/game/blocks/FrameMosaic.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace CircuitBlocksFrameGlTests
{
    using namespace Game;
    using namespace GameTests;
    using Engine::Color;
    using Engine::Vector3;

    namespace
    {
        constexpr int Size = 112;
        const Color SkyColor(120, 170, 230, 255);
        constexpr int PostY = 120;
        constexpr int Granite = 3;

        class CircuitBlocksFrameGlTest : public GameTests::BlockFrameGlTest
        {
        protected:
            CircuitBlocksFrameGlTest() : BlockFrameGlTest(Size, SkyColor) {}

            void SetUp() override
            {
                BlockFrameGlTest::SetUp();
                OpenFlatWorld("data:Worlds/CircuitBlocks", SkyColor);
            }

            // Places the item value as a player clicking that face of the post cell does.
            void PlaceOn(int x, int y, int z, int face, int item, float yaw, int setData)
            {
                BlockType& block = *BlockRegistry::Block(item);
                TerrainRaycastHit hit;
                hit.CellFace = CellFace{x, y, z, face};
                CircuitBlockTests::Placer placer(yaw);
                BlockPlacement placement = block.GetPlacement(terrainSubsystem, &placer.miner, item, hit);
                ASSERT_NE(placement.Value, 0) << BlockRegistry::ClassName(block);
                const Engine::Point3 d = CellFace::FaceToPoint3(face);
                terrainSubsystem->ChangeCell(
                    x + d.X, y + d.Y, z + d.Z,
                    CellValue::WithData(placement.Value, CellValue::Data(placement.Value) | setData));
            }
        };

        // One shot: which block, placed how.
        struct Piece
        {
            int Item;
            int Face;
            // The way the placer looks: 0 along -Z, pi along +Z (towards the posts).
            float Yaw = 0.0f;
            // Data bits set in the placed cell afterwards, as its element would (a switch turned on).
            int SetData = 0;
        };

        constexpr float Pi = 3.14159265f;
    } // namespace

    TEST_F(CircuitBlocksFrameGlTest, EachCircuitBlockShowsOnItsPostAndLooksUnlikeTheOthers)
    {
        const std::vector<Piece> pieces{
            {CellValue::Make(NotGateBlock::Index, 0, 0), 4},
            {CellValue::Make(AndGateBlock::Index, 0, 0), 4},
            {CellValue::Make(OrGateBlock::Index, 0, 0), 4},
            {CellValue::Make(XorGateBlock::Index, 0, 0), 4},
            {CellValue::Make(NandGateBlock::Index, 0, 0), 4},
            {CellValue::Make(NorGateBlock::Index, 0, 0), 4},
            {CellValue::Make(ChainDelayBlock::Index, 0, 0), 4},
            {CellValue::Make(AdjustableDelayBlock::Index, 0, 0), 4},
            {CellValue::Make(LatchBlock::Index, 0, 0), 4},
            {CellValue::Make(MemoryBankBlock::Index, 0, 0), 4},
            {CellValue::Make(TruthTableBlock::Index, 0, 0), 4},
            {CellValue::Make(RealTimeClockBlock::Index, 0, 0), 4},
            {CellValue::Make(RandomGeneratorBlock::Index, 0, 0), 4},
            {CellValue::Make(DigitalToAnalogBlock::Index, 0, 0), 4},
            {CellValue::Make(AnalogToDigitalBlock::Index, 0, 0), 4},
            {CellValue::Make(ToneGeneratorBlock::Index, 0, 0), 4},
            {CellValue::Make(CounterBlock::Index, 0, 0), 4},
            {CellValue::Make(BatteryBlock::Index, 0, 0), 4},
            {CellValue::Make(LampBlock::Index, 0, 0), 4},
            {CellValue::Make(LampBlock::Index, 0, LampBlock::SetLightLevel(LampBlock::SetColor(0, 2), 15)), 4},
            {CellValue::Make(SwitchBlock::Index, 0, 0), 2},
            {CellValue::Make(SwitchBlock::Index, 0, 0), 2, 0.0f, 1},
            {CellValue::Make(ButtonBlock::Index, 0, 0), 4},
            {CellValue::Make(CellValueTriggerBlock::Index, 0, 0), 4},
            {CellValue::Make(PressurePlateBlock::Index, 0, 0), 4},
            {CellValue::Make(PressurePlateBlock::Index, 0, 1), 4},
            {CellValue::Make(LedBlock::Index, 0, LedBlock::SetColor(0, 2)), 4},
            {CellValue::Make(LedBlock::Index, 0, LedBlock::SetColor(0, 5)), 4},
            {CellValue::Make(LevelLedBlock::Index, 0, 0), 4},
            {CellValue::Make(LevelLampBlock::Index, 0, 0), 2},
            {CellValue::Make(BinaryDisplayBlock::Index, 0, 0), 2},
            {CellValue::Make(SevenSegmentDisplayBlock::Index, 0, 0), 2},
            {CellValue::Make(LightSensorBlock::Index, 0, 0), 4},
            {CellValue::Make(MotionDetectorBlock::Index, 0, 0), 4},
            {CellValue::Make(TargetBlock::Index, 0, 0), 2},
            {CellValue::Make(MountedTwoStateBlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelABlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelBBlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelCBlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelAShiftedBlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelBShiftedBlock::Index, 0, 0), 4},
            {CellValue::Make(StandingCircuitModelCShiftedBlock::Index, 0, 0), 4},
            {CellValue::Make(AxisConductorCube168Block::Index, 0, 0), 4},
            {CellValue::Make(AxisConductorCube184Block::Index, 0, 0), 4},
            {CellValue::Make(AxisConductorCube216Block::Index, 0, 0), 4},
            {CellValue::Make(AxisConductorCube152Block::Index, 0, 0), 4},
            {CellValue::Make(AxisConductorCube136Block::Index, 0, 0), 4},
            {CellValue::Make(SwitchedLightModelBlock::Index, 0, 0), 4},
            {CellValue::Make(SwitchedLightModelBlock::Index, 0, 1), 4},
            {CellValue::Make(ColumnGaugeBlock::Index, 0, 0), 2},
            {CellValue::Make(DialGaugeBlock::Index, 0, 0), 2},
            {CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C2), 4, Pi},
            // The surface boards turned to the camera, on the posts and on their sides, plain and painted.
            {CellValue::Make(StandingSurfaceABlock::Index, 0, 0), 4, Pi},
            {CellValue::Make(StandingSurfaceABlock::Index, 0, 0), 2, Pi},
            {CellValue::Make(StandingSurfaceBBlock::Index, 0, 0), 4, Pi},
            {CellValue::Make(StandingSurfaceBBlock::Index, 0, 0), 2, Pi},
            {CellValue::Make(StandingSurfaceBBlock::Index, 0, StandingSurfaceBlockBase::SetColour(0, 10)), 4, Pi},
        };
        // Posts of granite in a row along +x, two cells apart, reused in batches (the terrain meshes only
        // what is near the camera); the pieces go on their tops or on their -Z sides, which face the
        // camera.
        constexpr int Batch = 10;
        const int z = 8, x0 = 2, x1 = x0 + 2 * Batch;
        const int count = static_cast<int>(pieces.size());
        GameTests::TestCamera camera(0, Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0), 1.0f, 1.0f);
        auto lookAt = [&](int x)
        {
            camera.Look(Vector3(x + 0.5f, PostY + 1.6f, z - 1.4f), Vector3(x + 0.5f, PostY + 0.6f, z + 0.5f),
                        Vector3(0, 1, 0));
        };
        lookAt(x0 + Batch);
        FramesUntilMeshed(camera, x0, z, x1, z, 60);
        // A post alone, for the difference each piece makes.
        terrainSubsystem->ChangeCell(x1, PostY, z, Granite);
        FramesUntilMeshed(camera, x0, z, x1, z, 4);
        lookAt(x1);
        Frame(camera);
        const auto bare = Frame(camera);

        std::vector<std::shared_ptr<Engine::Image>> shots;
        for (int first = 0; first < count; first += Batch)
        {
            const int n = std::min(Batch, count - first);
            for (int i = 0; i < Batch; ++i)
            {
                const int x = x0 + 2 * i;
                terrainSubsystem->ChangeCell(x, PostY + 1, z - 1, 0);
                terrainSubsystem->ChangeCell(x, PostY + 1, z, 0);
                terrainSubsystem->ChangeCell(x, PostY, z - 1, 0);
                terrainSubsystem->ChangeCell(x, PostY, z, i < n ? Granite : 0);
                if (i < n)
                {
                    const Piece& piece = pieces[static_cast<std::size_t>(first + i)];
                    PlaceOn(x, PostY, z, piece.Face, piece.Item, piece.Yaw, piece.SetData);
                }
            }
            FramesUntilMeshed(camera, x0, z, x1, z, 4);
            for (int i = 0; i < n; ++i)
            {
                lookAt(x0 + 2 * i);
                Frame(camera);
                shots.push_back(Frame(camera));
            }
        }

        // Mosaic of the shots, eight to a row.
        SaveMosaic(shots, Size, 8, "circuit_blocks.png");

        // Each piece changes its post's picture, and no two blocks look the same (the states of one block
        // may look alike by day: a lit bloom differs only in the dark).
        auto differing = [](const Engine::Image& a, const Engine::Image& b) { return DifferingPixels(a, b, Size); };
        for (int i = 0; i < count; ++i)
        {
            EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *bare), Size * Size / 200) << "piece " << i;
            for (int j = 0; j < i; ++j)
                if (CellValue::Content(pieces[static_cast<std::size_t>(i)].Item) !=
                    CellValue::Content(pieces[static_cast<std::size_t>(j)].Item))
                {
                    EXPECT_GT(differing(*shots[static_cast<std::size_t>(i)], *shots[static_cast<std::size_t>(j)]), 20)
                        << "pieces " << j << " and " << i;
                }
        }
        // A switch on a wall shows its lever up when on and down when off.
        std::vector<std::size_t> switches;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (CellValue::Content(pieces[i].Item) == SwitchBlock::Index)
                switches.push_back(i);
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_GT(differing(*shots[switches[0]], *shots[switches[1]]), 20);
    }
} // namespace CircuitBlocksFrameGlTests
