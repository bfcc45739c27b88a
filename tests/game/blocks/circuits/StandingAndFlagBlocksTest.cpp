// The signal flag (a two-state model mounted on any face) and the standing circuit models: data
// bits, placement, boxes and connectors.

#include <gtest/gtest.h>

#include "game/blocks/circuits/MountedTwoStateBlock.h"
#include "game/blocks/circuits/StandingCircuitModelBlocks.h"
#include "game/blocks/circuits/SwitchedLightModelBlock.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace StandingAndFlagBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;

    namespace
    {
        // Fixture whose suite setup loads the shipped blocks once, since the boxes, meshes and
        // light values checked here belong to the loaded block instances. Tests read those shared
        // instances without changing them and build cell values from the static data helpers.
        class StandingAndFlagBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
        };
    } // namespace

    // Bit 0 holds the state, with 0 as the first, and the bits above it hold a face code that
    // differs from the face number. Placement writes both, whatever state the item carried.
    TEST_F(StandingAndFlagBlocksTest, AFlagPointsAwayFromTheClickedFaceInItsFirstState)
    {
        auto& flag = Block<MountedTwoStateBlock>();
        // The item is in the second state on purpose, so a placed value in the first state shows
        // that placement resets it.
        const int item = CellValue::Make(MountedTwoStateBlock::Index, 0, 1);
        EXPECT_EQ(CellValue::Data(flag.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 4)).Value), 0);
        // Clicked face 3 is stored as code 5, and 5 << 1 is 10; clicked face 4 is code 0, which
        // makes the data 0.
        EXPECT_EQ(CellValue::Data(flag.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 3)).Value), 10);
        for (int face = 0; face < 6; ++face)
        {
            const int value = flag.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, face)).Value;
            EXPECT_EQ(flag.GetMountingFace(value), face);
            EXPECT_TRUE(MountedTwoStateBlock::IsFirstState(CellValue::Data(value)));
            std::string expected = "IIIIII";
            // The connector position with the number of the mounting face is the one that is
            // missing; the other five are inputs.
            expected[static_cast<std::size_t>(face)] = '.';
            EXPECT_EQ(Connectors(flag, value, face), expected);
            EXPECT_EQ(Connectors(flag, value, (face + 1) % 6), "......");
            // Only the side that touches the carrying block hides its neighbour. A flag on top of
            // a block, face 4, covers its own underside, face 5.
            for (int f = 0; f < 6; ++f)
                EXPECT_EQ(flag.SeeThroughFace(nullptr, f, value), f != CellFace::OppositeFace(face));
        }
        EXPECT_EQ(MountedTwoStateBlock::SetFirstState(0, false), 1);
        EXPECT_EQ(MountedTwoStateBlock::SetFirstState(1, true), 0);
        // Face codes 6 and 7 read as the faces up and down; their values have no geometry and the unit box.
        EXPECT_EQ(MountedTwoStateBlock::GetMountingFaceOfData(12), 4);
        EXPECT_EQ(MountedTwoStateBlock::GetMountingFaceOfData(14), 5);
        // Data 12 is face code 6 in the first state. It still returns one box, so callers can
        // index the result even for a code that placement does not produce.
        auto boxes = flag.GetCollisionBoxes(nullptr, CellValue::Make(MountedTwoStateBlock::Index, 0, 12));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Max.Y, 1.0f);
        // The second state (the raised flag) stands taller than the first.
        auto first = flag.GetCollisionBoxes(nullptr, CellValue::Make(MountedTwoStateBlock::Index, 0, 0));
        auto second = flag.GetCollisionBoxes(nullptr, CellValue::Make(MountedTwoStateBlock::Index, 0, 1));
        EXPECT_GT(second[0].Max.Y, first[0].Max.Y + 0.2f);
        EXPECT_EQ(first[0].Min.Y, 0.0f);
    }

    TEST_F(StandingAndFlagBlocksTest, StandingModelsTakeTheirInputFromTheBlockBelowWhateverTheirData)
    {
        auto& post = Block<StandingCircuitModelABlock>();
        auto& shifted = Block<StandingCircuitModelAShiftedBlock>();
        // The last value sets all 18 data bits, so connectors and boxes are shown not to depend on
        // any of them.
        for (int data : {0, 1, 0x3FFFF})
        {
            const int value = CellValue::Make(StandingCircuitModelABlock::Index, 0, data);
            // Unlike the flag, a post accepts all six connector positions on its mounting face.
            EXPECT_EQ(Connectors(post, value, 4), "IIIIII");
            for (int face : {0, 1, 2, 3, 5})
                EXPECT_EQ(Connectors(post, value, face), "......");
            auto boxes = post.GetCollisionBoxes(nullptr, value);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Min.Y, 0.0f);
            // Min and max adding up to 1 means the box is centred in the cell along X, whatever
            // its width.
            EXPECT_NEAR(boxes[0].Min.X + boxes[0].Max.X, 1.0f, 1e-5f);
        }
        EXPECT_EQ(post.GetConnectionMask(0), 0x7FFFFFFF);
        // The marker sits at the top of the post, in the middle of the cell.
        EXPECT_NEAR(post.MarkerPoint().X, 0.5f, 1e-5f);
        EXPECT_NEAR(post.MarkerPoint().Y, 0.75f, 1e-5f);
        EXPECT_NEAR(post.MarkerPoint().Z, 0.5f, 1e-5f);
        // The shifted member shows the same shape four tiles to the left.
        ASSERT_EQ(post.TerrainMesh.Vertices.Count(), shifted.TerrainMesh.Vertices.Count());
        for (int i = 0; i < post.TerrainMesh.Vertices.Count(); ++i)
        {
            EXPECT_EQ(post.TerrainMesh.Vertices[i].Position.Y, shifted.TerrainMesh.Vertices[i].Position.Y);
            // A tile is 1/16 of the texture's width, so four tiles are 0.25.
            EXPECT_NEAR(post.TerrainMesh.Vertices[i].TextureCoordinates.X - 0.25f,
                        shifted.TerrainMesh.Vertices[i].TextureCoordinates.X, 1e-5f);
        }
    }

    TEST_F(StandingAndFlagBlocksTest, AGlowBloomLightsUpAndCastsNoShadowWhileLit)
    {
        auto& bloom = Block<SwitchedLightModelBlock>();
        const int dark = CellValue::Make(SwitchedLightModelBlock::Index, 0, 0);
        const int lit = CellValue::Make(SwitchedLightModelBlock::Index, 0, SwitchedLightModelBlock::SetLit(0, true));
        // Without a positive strength the lit and dark expectations below would be the same
        // number.
        EXPECT_GT(bloom.EmittedLight, 0);
        EXPECT_EQ(bloom.GetEmittedLight(lit), bloom.EmittedLight);
        EXPECT_EQ(bloom.GetEmittedLight(dark), 0);
        // While lit, a fixed negative strength replaces the block's own value.
        EXPECT_EQ(bloom.GetShadowStrength(lit), -99);
        EXPECT_EQ(bloom.GetShadowStrength(dark), bloom.ShadowStrength);
        // Lit is bit 0: 3 becomes 2, and the bit above it stays.
        EXPECT_EQ(SwitchedLightModelBlock::SetLit(3, false), 2);
        EXPECT_EQ(Connectors(bloom, lit, 4), "IIII.I");
        for (int face : {0, 1, 2, 3, 5})
            EXPECT_EQ(Connectors(bloom, lit, face), "......");
        // The lit bloom is drawn emissive, the dark one is not.
        ASSERT_GT(bloom.LightPartLitMesh.Vertices.Count(), 0);
        EXPECT_TRUE(bloom.LightPartLitMesh.Vertices[0].IsEmissive);
        EXPECT_FALSE(bloom.LightPartMesh.Vertices[0].IsEmissive);
    }
} // namespace StandingAndFlagBlocksTests
