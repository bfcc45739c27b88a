// Fire: the double-sided quads it writes on the side planes of its cell, which tile of its column
// each quad takes from the fire above it, and that its vertices ignore the cell's light.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/SideQuadBlock.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace SideQuadBlockTests
{
    namespace
    {
        using Engine::Vector3;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::SideQuadBlock;
        using Game::TerrainVertex;

        constexpr int Fire = SideQuadBlock::Index;

        int SlotOf(const TerrainVertex& v)
        {
            return static_cast<int>(static_cast<float>(v.Tx) / 32767.0f * 16.0f) +
                   16 * static_cast<int>(static_cast<float>(v.Ty) / 32767.0f * 16.0f);
        }

        // One emitted quad: its four corners relative to the cell and the slot of its texture.
        struct Quad
        {
            std::vector<Vector3> Corners;
            int Slot = -1;
        };

        class SideQuadBlockTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(false); }

            void SetUp() override { slot = BlockRegistry::Block(Fire)->AtlasSlot; }

            std::vector<Quad> Quads(int x, int y, int z)
            {
                auto geometry = cells.Emit(x, y, z);
                const auto& vertices = *geometry->SubsetAlphaTest->Vertices;
                const auto& indices = *geometry->SubsetAlphaTest->Indices;
                for (const auto& subset : geometry->Subsets)
                    if (subset.get() != geometry->SubsetAlphaTest)
                    {
                        EXPECT_EQ(subset->Vertices->Count(), 0);
                    }
                EXPECT_EQ(vertices.Count() % 4, 0);
                EXPECT_EQ(indices.Count(), vertices.Count() / 4 * 12);
                std::vector<Quad> quads;
                for (int q = 0; q < vertices.Count() / 4; ++q)
                {
                    Quad quad;
                    for (int i = 0; i < 4; ++i)
                    {
                        const TerrainVertex& v = vertices[4 * q + i];
                        quad.Corners.push_back(Vector3(v.X - x, v.Y - y, v.Z - z));
                        EXPECT_EQ(v.Color, Engine::Color::White.PackedValue) << "unlit";
                        if (i == 0)
                            quad.Slot = SlotOf(v);
                        EXPECT_EQ(SlotOf(v), quad.Slot);
                    }
                    // Both sides: each triangle once in each winding.
                    const int t = 4 * q;
                    const int expected[12] = {t, t + 1, t + 2, t + 2, t + 1, t, t + 2, t + 3, t, t, t + 3, t + 2};
                    for (int i = 0; i < 12; ++i)
                        EXPECT_EQ(indices[12 * q + i], expected[i]);
                    quads.push_back(quad);
                }
                return quads;
            }

            BlockTests::MeshedCells cells;
            int slot = 0;
        };
    } // namespace

    TEST_F(SideQuadBlockTest, QuadsStandOnTheSidePlanesOfTheFacesInTheData)
    {
        struct Case
        {
            int Data;
            std::vector<int> Faces;
        };
        const Case cases[] = {{0, {0, 1, 2, 3}}, {5, {0, 2}}, {2, {1}}, {8, {3}}, {15, {0, 1, 2, 3}}, {16 | 4, {2}}};
        // Per face: the plane's fixed coordinate (axis and value) and the corners in the table's order.
        const std::vector<Vector3> corners[4] = {
            {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(1, 1, 1), Vector3(0, 1, 1)},
            {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 1, 1), Vector3(1, 0, 1)},
            {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
            {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(0, 0, 1)},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            for (int face = 0; face < 4; ++face)
                EXPECT_EQ(SideQuadBlock::HasFace(c.Data, face),
                          std::find(c.Faces.begin(), c.Faces.end(), face) != c.Faces.end());
            // Light 3 in the cell: the quads stay white.
            cells.Set(5, 10, 5, CellValue::Make(Fire, 3, c.Data));
            std::vector<Quad> quads = Quads(5, 10, 5);
            ASSERT_EQ(quads.size(), c.Faces.size());
            for (std::size_t i = 0; i < quads.size(); ++i)
            {
                EXPECT_EQ(quads[i].Corners, corners[c.Faces[i]]);
                EXPECT_EQ(quads[i].Slot, slot);
            }
        }
    }

    TEST_F(SideQuadBlockTest, AColumnOfFireTakesTheLowerTilesBelowItsTips)
    {
        // Three cells of fire on all sides: base tile at the bottom, middle tile, tips on top.
        for (int y = 10; y < 13; ++y)
            cells.Set(5, y, 5, CellValue::Make(Fire, 15, 0));
        const int expected[3] = {32, 16, 0};
        for (int y = 10; y < 13; ++y)
            for (const Quad& quad : Quads(5, y, 5))
                EXPECT_EQ(quad.Slot, slot + expected[y - 10]) << y;

        // A fire above that burns on other planes does not carry this cell's quad.
        cells.Set(5, 11, 5, CellValue::Make(Fire, 15, 2));
        cells.Set(5, 12, 5, 0);
        for (const Quad& quad : Quads(5, 10, 5))
        {
            const bool onPlusX = quad.Corners[0].X == 1.0f && quad.Corners[3].X == 1.0f;
            EXPECT_EQ(quad.Slot, onPlusX ? slot + 16 : slot);
        }
    }

    TEST_F(SideQuadBlockTest, AQuadContinuesIntoTheSamePlaneOfTheCellBeyondAndAbove)
    {
        // The +z plane of (5, 10, 5) is the -z plane of (5, 11, 6): a fire there on face 2 carries it.
        cells.Set(5, 10, 5, CellValue::Make(Fire, 15, 1));
        cells.Set(5, 11, 6, CellValue::Make(Fire, 15, 4));
        std::vector<Quad> quads = Quads(5, 10, 5);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].Slot, slot + 16);
        // Two cells of it: the base tile.
        cells.Set(5, 12, 6, CellValue::Make(Fire, 15, 0));
        EXPECT_EQ(Quads(5, 10, 5)[0].Slot, slot + 32);
        // The same cell burning only on its own +z side is not on that plane.
        cells.Set(5, 11, 6, CellValue::Make(Fire, 15, 1));
        cells.Set(5, 12, 6, 0);
        EXPECT_EQ(Quads(5, 10, 5)[0].Slot, slot);
        // Another content with matching data bits carries nothing.
        cells.Set(5, 11, 5, CellValue::Make(3, 15, 1));
        EXPECT_EQ(Quads(5, 10, 5)[0].Slot, slot);
    }

    TEST_F(SideQuadBlockTest, FireAtTheTopOfTheWorldAndAsAnItem)
    {
        // Above the world reads as empty.
        cells.Set(5, 255, 5, CellValue::Make(Fire, 15, 0));
        cells.Set(5, 254, 5, CellValue::Make(Fire, 15, 0));
        for (const Quad& quad : Quads(5, 255, 5))
            EXPECT_EQ(quad.Slot, slot);
        for (const Quad& quad : Quads(5, 254, 5))
            EXPECT_EQ(quad.Slot, slot + 16);

        const Game::BlockType& fire = *BlockRegistry::Block(Fire);
        EXPECT_TRUE(fire.ShouldAvoid(Fire));
        EXPECT_FALSE(fire.IsCollidable);
        EXPECT_GT(fire.EmittedLight, 0);
    }
} // namespace SideQuadBlockTests
