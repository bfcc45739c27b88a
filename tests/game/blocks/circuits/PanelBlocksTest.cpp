// The facing panels: data bits, the mesh of each facing, material and state, placement towards the
// viewer over all six faces, drops, the catalogue and which neighbours show next to them.

#include <gtest/gtest.h>

#include "engine/math/MathHelpers.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace PanelBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;

    namespace
    {
        // Fixture whose suite setup loads the shipped blocks before the first test, because the
        // tests take block instances by reference and read meshes, names and shadow values from
        // them. The tests share those instances and only query them, so their order does not
        // matter.
        class PanelBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
        };

        constexpr float Pi = Engine::MathHelpers::Pi;
    } // namespace

    // Pins the packed layout. The circuit panel keeps open in bit 0, material in bits 1-2, facing
    // in bits 3-5 and setting A in bits 6-8. The terrain panel keeps material in bits 0-1 and open
    // in bit 2.
    TEST_F(PanelBlocksTest, TheSettersChangeOnlyTheirOwnBits)
    {
        EXPECT_EQ(CircuitPanelBlock::SetSettingC(0x3FFF, 0), 0x0FFF);
        EXPECT_EQ(CircuitPanelBlock::SetSettingC(0, 7), 0x3000);
        EXPECT_EQ(CircuitPanelBlock::GetSettingC(0x4000), 4);
        // Clearing bits 6-8 of 0xFFFF leaves 0xFE3F, and 2 shifted by 6 adds 0x80, which gives
        // 0xFEBF.
        EXPECT_EQ(CircuitPanelBlock::SetSettingA(0xFFFF, 2), 0xFEBF);
        EXPECT_EQ(CircuitPanelBlock::GetSettingB(CircuitPanelBlock::SetSettingB(0, 6)), 6);
        EXPECT_EQ(CircuitPanelBlock::SetFacing(7, 4), 0x27);
        // 0x39 is open, material 0, facing 7. Material 2 adds 2 << 1 = 4, so the result is 0x3D
        // with both neighbouring fields intact.
        EXPECT_EQ(CircuitPanelBlock::SetMaterial(0x39, 2), 0x3D);
        // Facing 5 adds 40 to material 2, giving 0x2A, and the open bit adds 4 to make 0x2E.
        EXPECT_EQ(TerrainPanelBlock::SetOpen(TerrainPanelBlock::SetFacing(2, 5), true), 0x2E);
    }

    TEST_F(PanelBlocksTest, EachFacingMaterialAndStateHasItsMeshAndOthersNone)
    {
        auto& panel = Block<CircuitPanelBlock>();
        // The mesh index is the low six data bits: 36 is 4 * 8 + 2 * 2, so facing 4, material 2,
        // closed, and 37 is the same panel open.
        EXPECT_TRUE(panel.HasTerrainMesh[36]);
        EXPECT_TRUE(panel.HasTerrainMesh[37]);
        for (int facing = 0; facing < 6; ++facing)
        {
            // Offsets 6 and 7 are material 3, closed and open, which has no mesh on any facing.
            EXPECT_FALSE(panel.HasTerrainMesh[static_cast<std::size_t>(6 + 8 * facing)]);
            EXPECT_FALSE(panel.HasTerrainMesh[static_cast<std::size_t>(7 + 8 * facing)]);
            // Closed, the panel fills its cell; its front carries the material's tile.
            const BlockMesh& mesh = panel.TerrainMeshes[static_cast<std::size_t>(2 * 2 + 8 * facing)];
            const Engine::BoundingBox box = mesh.CalculateBoundingBox();
            EXPECT_NEAR(box.Min.X, 0.0f, 1e-5f);
            EXPECT_NEAR(box.Max.Y, 1.0f, 1e-5f);
            // Starts false so that a mesh without vertices on its front fails. Each front vertex
            // overwrites the flag, so the last one decides.
            bool frontOnMaterial = false;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
                if (mesh.Vertices[i].Face == facing)
                    frontOnMaterial = mesh.Vertices[i].TextureCoordinates.Y > 15.0f / 16.0f;
            EXPECT_TRUE(frontOnMaterial) << facing;
        }
        EXPECT_EQ(Connectors(panel, CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C0), 3), "IIIIII");
        EXPECT_EQ(panel.GetConnectionMask(0), 0x7FFFFFFF);
    }

    TEST_F(PanelBlocksTest, APanelFacesTheViewerKeepsItsMaterialAndSettingsAndOpensItsSides)
    {
        auto& panel = Block<CircuitPanelBlock>();
        CircuitBlockTests::Placer alongZ(Pi);
        // A viewer looking straight down. The members are declared in dependency order, so the
        // miner is destroyed before the hub it was given, and the hub before the model.
        struct Down
        {
            Down()
            {
                // A pitch of minus a quarter turn points the view straight down, so the yaw of 0.3
                // has no influence on the facing.
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(0.3f, -Pi / 2.0f, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            CreatureModelComponent model;
            CreatureHub hub;
            MinerComponent miner;
        } down;
        // 0x1C3 is setting A 7, material 1 and the open bit.
        const int item = CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C3);
        // The hit is on face 1 but the facing becomes 2, so it comes from the view and not from
        // the clicked side.
        const int placed = panel.GetPlacement(nullptr, &alongZ.miner, item, Hit(0, 9, 0, 1)).Value;
        EXPECT_EQ(CircuitPanelBlock::GetFacing(CellValue::Data(placed)), 2);
        // Masking out bits 3-5 compares everything but the facing, which shows that the open bit
        // is carried over too.
        EXPECT_EQ(CellValue::Data(placed) & ~0x38, 0x1C3);
        EXPECT_EQ(CircuitPanelBlock::GetFacing(
                      CellValue::Data(panel.GetPlacement(nullptr, &down.miner, item, Hit(0, 9, 0, 1)).Value)),
                  4);

        // Broken open, material 1, facing 3, setting A 5: the item keeps material and settings.
        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        panel.CollectDrops(nullptr, CellValue::Make(CircuitPanelBlock::Index, 0, 1 | 2 | (3 << 3) | (5 << 6)), 0, 0,
                           drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        // The old data is 0x15B. Dropping the open bit and facing 3 leaves material 1 (2) and
        // setting A 5 (0x140), so 0x142.
        EXPECT_EQ(drops[0].Value, CellValue::Make(CircuitPanelBlock::Index, 0, 0x142));
        // One entry for each of the three materials, closed, with facing 0 and setting A at 7.
        EXPECT_EQ(panel.EnumerateCatalogValues(),
                  (std::vector<int>{CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C0),
                                    CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C2),
                                    CellValue::Make(CircuitPanelBlock::Index, 0, 0x1C4)}));
        EXPECT_NE(panel.GetDisplayName(nullptr, CellValue::Make(CircuitPanelBlock::Index, 0, 2)),
                  panel.GetDisplayName(nullptr, CellValue::Make(CircuitPanelBlock::Index, 0, 4)));
        // Data 6 is material 3, which has no mesh; its name falls back to that of material 0.
        EXPECT_EQ(panel.GetDisplayName(nullptr, CellValue::Make(CircuitPanelBlock::Index, 0, 6)),
                  panel.GetDisplayName(nullptr, CellValue::Make(CircuitPanelBlock::Index, 0, 0)));

        const int open = CellValue::Make(CircuitPanelBlock::Index, 0, 1);
        const int closed = CellValue::Make(CircuitPanelBlock::Index, 0, 0);
        for (int face = 0; face < 6; ++face)
        {
            // With facing 0, an open panel still hides neighbours behind its front and the
            // opposite face 2; the four sides let them show.
            EXPECT_EQ(panel.SeeThroughFace(nullptr, face, open), face != 0 && face != 2) << face;
            EXPECT_FALSE(panel.SeeThroughFace(nullptr, face, closed));
        }

        auto& wall = Block<TerrainPanelBlock>();
        EXPECT_TRUE(wall.HasTerrainMesh[static_cast<std::size_t>(TerrainPanelBlock::SetOpen(2, true))]);
        EXPECT_FALSE(wall.HasTerrainMesh[3]);
        // Data 4 is the open bit alone: an open terrain panel casts no shadow, a closed one the
        // block's own strength.
        EXPECT_EQ(wall.GetShadowStrength(CellValue::Make(TerrainPanelBlock::Index, 0, 4)), 0);
        EXPECT_EQ(wall.GetShadowStrength(CellValue::Make(TerrainPanelBlock::Index, 0, 0)), wall.ShadowStrength);
        // Even closed, the terrain panel covers only its front: with facing 2, face 2 hides the
        // neighbour while the opposite face 0 shows it.
        EXPECT_FALSE(wall.SeeThroughFace(nullptr, 2, CellValue::Make(TerrainPanelBlock::Index, 0, 2 << 3)));
        EXPECT_TRUE(wall.SeeThroughFace(nullptr, 0, CellValue::Make(TerrainPanelBlock::Index, 0, 2 << 3)));
    }
} // namespace PanelBlocksTests
