// The mounted circuit block base, the gates and the battery: data bits, connectors per face and
// rotation, placement onto the clicked face, the orientation of every variant and of the items, and
// the drops.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "game/blocks/circuits/BatteryBlock.h"
#include "game/blocks/circuits/GateBlocks.h"
#include "game/blocks/circuits/MountedCircuitBlock.h"
#include "game/blocks/circuits/MountedModelCircuitBlock.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace GateBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;
    using CircuitBlockTests::Placer;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = Engine::MathHelpers::Pi;

        void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what)
        {
            EXPECT_NEAR(a.X, b.X, 1e-5f) << what;
            EXPECT_NEAR(a.Y, b.Y, 1e-5f) << what;
            EXPECT_NEAR(a.Z, b.Z, 1e-5f) << what;
        }

        class GateBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
        };
    } // namespace

    TEST(MountedFaceMatrixTest, PutsTheModelBaseOnTheSupportedSideWithItsTopAlongTheFace)
    {
        for (int face = 0; face < 6; ++face)
        {
            const Engine::Matrix m = MountedCircuitBlock::FaceMatrix(face);
            const Vector3 origin = Vector3::Transform(Vector3(0.0f), m);
            const Vector3 up = Vector3::TransformNormal(Vector3(0, 1, 0), m);
            // The base lies in the middle of the side that touches the supporting cell, opposite face.
            ExpectNear(origin, Vector3(0.5f) - 0.5f * CellFace::FaceToVector3(face),
                       "origin of face " + std::to_string(face));
            ExpectNear(up, CellFace::FaceToVector3(face), "top of face " + std::to_string(face));
        }
        EXPECT_THROW(MountedCircuitBlock::FaceMatrix(6), Engine::IndexOutOfRangeException);
    }

    TEST(LedPaletteTest, HoldsTheEightColoursAndNamesInOrder)
    {
        const std::vector<Engine::Color> expected{Engine::Color(255, 255, 255), Engine::Color(0, 255, 255),
                                                  Engine::Color(255, 0, 0),     Engine::Color(0, 0, 255),
                                                  Engine::Color(255, 240, 0),   Engine::Color(0, 255, 0),
                                                  Engine::Color(255, 120, 0),   Engine::Color(255, 0, 255)};
        ASSERT_EQ(LedPalette::Colors().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(LedPalette::Colors()[i], expected[i]) << i;
            EXPECT_EQ(LedPalette::Colors()[i].A(), 255) << i;
            EXPECT_FALSE(LedPalette::Names()[i].empty()) << i;
        }
        EXPECT_EQ(LedPalette::Name(2), "Red");
        EXPECT_EQ(LedPalette::Name(3), "Blue");
    }

    TEST(GateBlockDataTest, FaceAndRotationArePackedBelowTheFreeBits)
    {
        EXPECT_EQ(GateBlock::SetRotation(0x1C, 5), 0x1D);
        EXPECT_EQ(GateBlock::GetRotation(0x1D), 1);
        EXPECT_EQ(GateBlock::DataFace(0x1D), 7);
        EXPECT_EQ(GateBlock::SetDataFace(0xFFE3, 4), 0xFFF3);
        EXPECT_EQ(AdjustableDelayBlock::GetDelay(AdjustableDelayBlock::SetDelay(0x17, 200)), 200);
        EXPECT_EQ(AdjustableDelayBlock::SetDelay(0x17, 200) & 0x1F, 0x17);
        EXPECT_EQ(AdjustableDelayBlock::SetDelay(0, 0x1FF), 0xFF << 5);
        EXPECT_EQ(BatteryBlock::GetLevel(0), 15);
        EXPECT_EQ(BatteryBlock::SetLevel(0, 0), 15);
        EXPECT_EQ(BatteryBlock::GetLevel(15), 0);
        EXPECT_EQ(BatteryBlock::SetLevel(0x30, 7), 0x38);
    }

    TEST_F(GateBlocksTest, EveryGateHasTheConnectorsOfItsTable)
    {
        // On the floor (face 4) with rotation 0, connector faces 0..3 are Bottom, Left, Top and Right
        // and face 5 is the way into the support; the gate's own face carries nothing.
        struct Case
        {
            int Index;
            const char* Connectors;
        };
        const std::vector<Case> cases{{NotGateBlock::Index, "I.O..O"},         {AndGateBlock::Index, ".IOI.O"},
                                      {OrGateBlock::Index, ".IOI.O"},          {XorGateBlock::Index, ".IOI.O"},
                                      {NandGateBlock::Index, ".IOI.O"},        {NorGateBlock::Index, ".IOI.O"},
                                      {ChainDelayBlock::Index, "I.O..O"},      {AdjustableDelayBlock::Index, "I.O..O"},
                                      {LatchBlock::Index, "IIOI.O"},           {MemoryBankBlock::Index, "IIOI.I"},
                                      {TruthTableBlock::Index, "IIII.O"},      {RealTimeClockBlock::Index, "OOOO.O"},
                                      {RandomGeneratorBlock::Index, "I.O..O"}, {DigitalToAnalogBlock::Index, "IIII.O"},
                                      {AnalogToDigitalBlock::Index, "OOOO.I"}, {ToneGeneratorBlock::Index, "IIII.I"},
                                      {CounterBlock::Index, "OIOI.I"}};
        for (const Case& c : cases)
        {
            auto& gate = dynamic_cast<GateBlock&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(c.Index)]);
            const int value = CellValue::Make(c.Index, 0, GateBlock::SetDataFace(0, 4));
            EXPECT_EQ(Connectors(gate, value, 4), c.Connectors) << BlockRegistry::ClassName(gate);
            // Only the gate's own face answers.
            for (int face : {0, 1, 2, 3, 5})
                EXPECT_EQ(Connectors(gate, value, face), "......") << BlockRegistry::ClassName(gate) << face;
            EXPECT_EQ(gate.GetConnectionMask(value), 0x7FFFFFFF);
            EXPECT_EQ(gate.GetMountingFace(value), 4);
        }
    }

    TEST_F(GateBlocksTest, TheConnectorsTurnWithTheRotation)
    {
        auto& gate = Block<NotGateBlock>();
        auto value = [](int face, int rotation) {
            return CellValue::Make(NotGateBlock::Index, 0,
                                   GateBlock::SetRotation(GateBlock::SetDataFace(0, face), rotation));
        };
        // On the floor: rotation 0 takes its input from +Z and puts its outputs to -Z and the floor;
        // rotation 1 takes it from -X and puts it out to +X.
        EXPECT_EQ(Connectors(gate, value(4, 0), 4), "I.O..O");
        EXPECT_EQ(Connectors(gate, value(4, 1), 4), ".O.I.O");
        EXPECT_EQ(Connectors(gate, value(4, 2), 4), "O.I..O");
        EXPECT_EQ(Connectors(gate, value(4, 3), 4), ".I.O.O");
        // On the ceiling the top points to +Z; on a wall facing +Z the top points up.
        EXPECT_EQ(Connectors(gate, value(5, 0), 5), "O.I.O.");
        EXPECT_EQ(Connectors(gate, value(0, 0), 0), "..O.OI");
    }

    TEST_F(GateBlocksTest, AGateIsPlacedOnTheClickedFaceAndTurnedTowardsTheViewerOnlyOnFloorsAndCeilings)
    {
        auto& gate = Block<AndGateBlock>();
        struct Case
        {
            float Yaw;
            int Rotation;
        };
        // Looking along -Z, -X, +Z, +X.
        const std::vector<Case> views{{0.0f, 0}, {Pi / 2.0f, 3}, {Pi, 2}, {-Pi / 2.0f, 1}};
        for (const Case& view : views)
        {
            Placer placer(view.Yaw);
            for (int face = 0; face < 6; ++face)
            {
                // The item carries bits above the face, which stay; its face and rotation bits do not.
                const int item = CellValue::Make(AndGateBlock::Index, 5, 0x7E3);
                BlockPlacement placement = gate.GetPlacement(nullptr, &placer.miner, item, Hit(3, 10, 4, face));
                const int data = CellValue::Data(placement.Value);
                EXPECT_EQ(CellValue::Content(placement.Value), AndGateBlock::Index);
                EXPECT_EQ(CellValue::Light(placement.Value), 0);
                EXPECT_EQ(GateBlock::DataFace(data), face);
                EXPECT_EQ(GateBlock::GetRotation(data), face >= 4 ? view.Rotation : 0) << view.Yaw << " face " << face;
                EXPECT_EQ(data & ~0x1F, 0x7E0);
                EXPECT_EQ(placement.CellFace.Face, face);
                EXPECT_EQ(placement.CellFace.X, 3);
                EXPECT_EQ(placement.CellFace.Y, 10);
            }
        }
    }

    TEST_F(GateBlocksTest, EachVariantLiesAgainstTheSupportWithItsTopConnectorWhereTheTableSaysItIs)
    {
        auto& gate = Block<NotGateBlock>();
        for (int face = 0; face < 6; ++face)
            for (int rotation = 0; rotation < 4; ++rotation)
            {
                const int value = CellValue::Make(NotGateBlock::Index, 0,
                                                  GateBlock::SetRotation(GateBlock::SetDataFace(0, face), rotation));
                auto boxes = gate.GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u);
                const Engine::BoundingBox box = boxes[0];
                // Thin along the face's axis and touching the side opposite the face.
                const Vector3 n = CellFace::FaceToVector3(face);
                const float depth = std::abs(Vector3::Dot(box.Max - box.Min, n));
                EXPECT_GT(depth, 0.0f);
                EXPECT_LT(depth, 0.2f) << face << rotation;
                const Vector3 back = n.X + n.Y + n.Z > 0 ? box.Min : box.Max;
                EXPECT_NEAR(Vector3::Dot(back, n), n.X + n.Y + n.Z > 0 ? 0.0f : -1.0f, 1e-4f) << face << rotation;
                // The model's top edge (+Z of the flat model, the arrow on its label) points where the
                // direction table puts the Top connector.
                const Vector3 top =
                    Vector3::TransformNormal(Vector3(0, 0, -1), GateBlock::VariantMatrix(face, rotation));
                int topFace = -1;
                for (int f = 0; f < 6; ++f)
                    if (Vector3::Dot(top, CellFace::FaceToVector3(f)) > 0.99f)
                        topFace = f;
                ASSERT_GE(topFace, 0);
                EXPECT_EQ(CircuitSubsystem::GetConnectorDirection(face, rotation, topFace), ConnectorDirection::Top)
                    << face << rotation;
            }
        // A face field of 6 or 7 has no boxes.
        EXPECT_TRUE(gate.GetCollisionBoxes(nullptr, CellValue::Make(NotGateBlock::Index, 0, 0x18)).empty());
    }

    TEST_F(GateBlocksTest, AnAdjustableDelayDropsAnItemKeepingItsDelayWhenTheToolIsGoodEnough)
    {
        auto& gate = Block<AdjustableDelayBlock>();
        const int value = CellValue::Make(AdjustableDelayBlock::Index, 9,
                                          AdjustableDelayBlock::SetDelay(GateBlock::SetDataFace(2, 3), 200));
        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        gate.CollectDrops(nullptr, value, 0, gate.RequiredToolLevel, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_TRUE(debris);
        EXPECT_EQ(drops[0].Count, 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(AdjustableDelayBlock::Index, 0, 200 << 5));
        // Placed again, it starts with the delay.
        Placer placer(0.0f);
        const int placed = gate.GetPlacement(nullptr, &placer.miner, drops[0].Value, Hit(0, 5, 0, 4)).Value;
        EXPECT_EQ(AdjustableDelayBlock::GetDelay(CellValue::Data(placed)), 200);

        gate.RequiredToolLevel = 2;
        drops.Clear();
        debris = false;
        gate.CollectDrops(nullptr, value, 0, 1, drops, debris);
        gate.RequiredToolLevel = 0;
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_TRUE(debris);
    }

    TEST_F(GateBlocksTest, TheBatteryFeedsItsSidesAndTheBlockBelowAndKeepsItsLevelWhenBroken)
    {
        auto& battery = Block<BatteryBlock>();
        const int value = CellValue::Make(BatteryBlock::Index, 0, BatteryBlock::SetLevel(0, 7));
        EXPECT_EQ(Connectors(battery, value, 4), "OOOO.O");
        for (int face : {0, 1, 2, 3, 5})
            EXPECT_EQ(Connectors(battery, value, face), "......");
        EXPECT_EQ(battery.GetConnectionMask(value), 0x7FFFFFFF);

        // It stands on the floor of its cell.
        auto boxes = battery.GetCollisionBoxes(nullptr, value);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NEAR(boxes[0].Min.Y, 0.0f, 1e-5f);
        EXPECT_GT(boxes[0].Max.Y, 0.3f);
        EXPECT_NEAR(boxes[0].Min.X + boxes[0].Max.X, 1.0f, 1e-5f);

        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        battery.CollectDrops(nullptr, value, 0, battery.RequiredToolLevel, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(BatteryBlock::Index, 0, BatteryBlock::SetLevel(0, 7)));
        EXPECT_EQ(BatteryBlock::GetLevel(CellValue::Data(drops[0].Value)), 7);
    }

    TEST_F(GateBlocksTest, TheCircuitsJoinABatteryToAGateInputAndNotToItsOutput)
    {
        BlockTests::MeshedCells cells;
        CircuitSubsystem circuits;
        circuits.WorldCells = &cells.Terrain;
        // A NOT gate on the floor, turned 0: its input is on its +Z side, its output on its -Z side.
        const int gate = CellValue::Make(NotGateBlock::Index, 0, GateBlock::SetDataFace(0, 4));
        const int battery = CellValue::Make(BatteryBlock::Index, 0, 0);
        cells.Set(4, 10, 4, gate);
        cells.Set(4, 10, 5, battery);
        std::vector<CircuitPath> paths;
        circuits.FindPaths(4, 10, 4, 4, paths);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].DX, 0);
        EXPECT_EQ(paths[0].DY, 0);
        EXPECT_EQ(paths[0].DZ, 1);
        EXPECT_EQ(paths[0].NeighborFace, 4);
        EXPECT_EQ(paths[0].ConnectorFace, 0);
        EXPECT_EQ(paths[0].NeighborConnectorFace, 2);

        // On the output side two outputs meet: no path.
        cells.Set(4, 10, 5, 0);
        cells.Set(4, 10, 3, battery);
        paths.clear();
        circuits.FindPaths(4, 10, 4, 4, paths);
        EXPECT_TRUE(paths.empty());
    }

    TEST_F(GateBlocksTest, TheItemsOfGatesAndMountedModelsShowTheirTopToTheIconAndTheHand)
    {
        // The item mesh turns the model's top (+Y) and its +X as ItemMatrix does.
        const Engine::Matrix item = MountedCircuitBlock::ItemMatrix();
        const Vector3 top = Vector3::TransformNormal(Vector3::UnitY, item);
        const Vector3 right = Vector3::TransformNormal(Vector3::UnitX, item);
        int checked = 0;
        for (BlockType* block : BlockRegistry::GetBlocks())
        {
            if (dynamic_cast<GateBlock*>(block) == nullptr && dynamic_cast<MountedModelCircuitBlock*>(block) == nullptr)
                continue;
            ++checked;
            const std::string name = block->GetDisplayName(nullptr, CellValue::Make(block->BlockIndex, 0, 0));
            // The icon's camera looks at the origin from its view direction: the top faces it (seen from
            // behind, labels read mirrored and lights show their dark backs) and the model's +X is to the
            // right, as on a block placed on the floor by a player looking along -Z.
            const Engine::Matrix icon = Engine::Matrix::CreateLookAt(
                block->GetIconViewDirection(CellValue::Make(block->BlockIndex, 15, 0), nullptr), Vector3(0.0f),
                Vector3::UnitY);
            EXPECT_GT(Vector3::TransformNormal(top, icon).Z, 0.5f) << name;
            EXPECT_GT(Vector3::TransformNormal(right, icon).X, 0.5f) << name;
            // The hand holds it in front of the eye, which looks along -Z: the top faces the eye instead
            // of showing its edge.
            const Vector3 r = block->FirstPersonRotation * (Pi / 180.0f);
            const Engine::Matrix hand = Engine::Matrix::CreateFromYawPitchRoll(r.Y, r.X, r.Z);
            EXPECT_GT(Vector3::TransformNormal(top, hand).Z, 0.8f) << name;
        }
        EXPECT_GE(checked, 17);
    }
} // namespace GateBlocksTests
