// The standing and wall surface boards built from the shipped models: their data bits, boxes,
// facings, surfaces, placement, drops, paint and connectors.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/platform/GrowableList.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/SurfaceBlocks.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace SurfaceBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;
    using CircuitBlockTests::Placer;
    using Engine::Vector3;

    namespace
    {
        constexpr float Pi = 3.14159265f;

        // Fixture for the surface boards: the suite setup loads the shipped blocks once, and the
        // tests then read the boxes, meshes and normals those blocks hold. Standing and wall
        // boards pack their data differently, so most tests build values with the setters of one
        // layout and check what arrives in the same or the other one. The shared blocks are never
        // modified, so the tests can run in any order.
        class SurfaceBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }
        };

        // Compares component by component within 1e-5, since the expected vectors come from sines
        // and cosines. A mismatch does not stop the test, and the text names the loop case that
        // failed.
        void ExpectNear(const Vector3& expected, const Vector3& actual, const std::string& what)
        {
            EXPECT_NEAR(expected.X, actual.X, 1e-5f) << what;
            EXPECT_NEAR(expected.Y, actual.Y, 1e-5f) << what;
            EXPECT_NEAR(expected.Z, actual.Z, 1e-5f) << what;
        }
    } // namespace

    // Fixes the block numbers and the links between siblings. Later tests write 97, 98, 210 and
    // 211 as literals, and placing and breaking convert between the two members of a pair, so both
    // directions have to agree.
    TEST_F(SurfaceBlocksTest, TheBoardsHaveTheirContentsAndSiblings)
    {
        auto& signpost = Block<StandingSurfaceABlock>();
        auto& notice = Block<StandingSurfaceBBlock>();
        auto& wallSign = Block<WallSurfaceABlock>();
        auto& wallNotice = Block<WallSurfaceBBlock>();
        EXPECT_EQ(signpost.BlockIndex, 97);
        EXPECT_EQ(wallSign.BlockIndex, 98);
        EXPECT_EQ(notice.BlockIndex, 210);
        EXPECT_EQ(wallNotice.BlockIndex, 211);
        EXPECT_EQ(signpost.WallContent, 98);
        EXPECT_EQ(notice.WallContent, 211);
        EXPECT_EQ(wallSign.StandingContent, 97);
        EXPECT_EQ(wallNotice.StandingContent, 210);
        EXPECT_EQ(signpost.PaintedAtlasSlot, 23);
        EXPECT_EQ(wallSign.PaintedAtlasSlot, 23);
        EXPECT_EQ(notice.PaintedAtlasSlot, 63);
        EXPECT_EQ(wallNotice.PaintedAtlasSlot, 63);
        // The two boards look different, and a wall board in the material of its standing sibling.
        EXPECT_NE(signpost.AtlasSlot, notice.AtlasSlot);
        EXPECT_EQ(signpost.AtlasSlot, wallSign.AtlasSlot);
        EXPECT_EQ(notice.AtlasSlot, wallNotice.AtlasSlot);
        // Compares the heights of the first boxes, the boards', in variant 0.
        EXPECT_NE(signpost.VariantCollisionBoxes[0][0].Max.Y - signpost.VariantCollisionBoxes[0][0].Min.Y,
                  notice.VariantCollisionBoxes[0][0].Max.Y - notice.VariantCollisionBoxes[0][0].Min.Y);
        // Wall boards are no items of their own.
        EXPECT_TRUE(wallSign.EnumerateCatalogValues().empty());
        EXPECT_TRUE(wallNotice.EnumerateCatalogValues().empty());
    }

    // Bits 0-2 are the rotation and bit 3 is hanging; together they form the variant 0-15. Bit 4
    // says that a colour is present, and bits 5-8 hold it.
    TEST_F(SurfaceBlocksTest, StandingDataBitsReadAndWriteOnlyTheirFields)
    {
        using S = StandingSurfaceBlockBase;
        // Each row gives raw data and the fields expected from it. For example 0x10 | (9 << 5) | 5
        // is 0x135: rotation 5, upright, colour 9. In 0x1F the presence bit is set over zero
        // colour bits, which is colour 0 and not the absence of one.
        const struct
        {
            int data;
            int rotation;
            bool upsideDown;
            int variant;
            std::optional<int> colour;
        } cases[] = {
            {0, 0, false, 0, std::nullopt},
            {7, 7, false, 7, std::nullopt},
            {8, 0, true, 8, std::nullopt},
            {0x1F, 7, true, 15, 0},
            {0x10 | (9 << 5) | 5, 5, false, 5, 9},
            {0x1F0 | 0xB, 3, true, 11, 15},
            // Colour bits without the presence bit read as no colour.
            {(6 << 5) | 2, 2, false, 2, std::nullopt},
            // The unused bits 9-17 do not change the fields.
            {(0x1FF << 9) | 0x10 | (4 << 5) | 9, 1, true, 9, 4},
        };
        for (const auto& c : cases)
        {
            const std::string what = "data " + std::to_string(c.data);
            EXPECT_EQ(S::GetRotation(c.data), c.rotation) << what;
            EXPECT_EQ(S::GetIsUpsideDown(c.data), c.upsideDown) << what;
            EXPECT_EQ(S::GetVariant(c.data), c.variant) << what;
            EXPECT_EQ(S::GetColour(c.data), c.colour) << what;
            // An upright board is carried on face 4, a hanging one on face 5.
            EXPECT_EQ(S::GetMountingFace(c.data), c.upsideDown ? 5 : 4) << what;
            // Writing a field back as it is changes nothing; writing another value changes only it.
            EXPECT_EQ(S::SetRotation(c.data, c.rotation), c.data) << what;
            EXPECT_EQ(S::SetIsUpsideDown(c.data, c.upsideDown), c.data) << what;
            EXPECT_EQ(S::SetVariant(c.data, c.variant), c.data) << what;
            // The exclusive or leaves only the bits that changed. Rotation 7 plus 1 wraps to 0, so
            // exactly the three rotation bits differ and no carry reaches the hanging bit.
            EXPECT_EQ(S::SetRotation(c.data, c.rotation + 1) ^ c.data, (c.rotation ^ ((c.rotation + 1) & 7))) << what;
            EXPECT_EQ(S::SetIsUpsideDown(c.data, !c.upsideDown) ^ c.data, 8) << what;
            // The mask 0x1F0 covers the presence bit and the colour together, so removing a colour
            // also clears stale colour bits.
            EXPECT_EQ(S::SetColour(c.data, std::nullopt), c.data & ~0x1F0) << what;
            // Colour 12 gives 0x10 + 0x180 = 0x190 in place of whatever was there.
            EXPECT_EQ(S::SetColour(c.data, 12), (c.data & ~0x1F0) | 0x10 | (12 << 5)) << what;
        }
        // Colours are masked to the field.
        EXPECT_EQ(S::SetColour(0, 17), 0x10 | (1 << 5));
        // Likewise 9 keeps its low three bits and does not turn the board upside down.
        EXPECT_EQ(S::SetRotation(0, 9), 1);
    }

    // Here the face takes bits 0-1, the presence bit is bit 2 and the colour is in bits 3-6. The
    // colour sits lower than in the standing layout, so data cannot be copied from one board to
    // the other unchanged.
    TEST_F(SurfaceBlocksTest, WallDataBitsReadAndWriteOnlyTheirFields)
    {
        using W = WallSurfaceBlockBase;
        // For example 4 | (15 << 3) | 2 is 0x7E: face 2, colour 15. The row with 7 << 3 has colour
        // bits but no presence bit, so it reads as no colour, and the last row fills the unused
        // bits 7-17.
        const struct
        {
            int data;
            int face;
            std::optional<int> colour;
        } cases[] = {
            {0, 0, std::nullopt},
            {3, 3, std::nullopt},
            {4 | 1, 1, 0},
            {4 | (15 << 3) | 2, 2, 15},
            {(7 << 3) | 1, 1, std::nullopt},
            {(0x7FF << 7) | 4 | (6 << 3) | 3, 3, 6},
        };
        for (const auto& c : cases)
        {
            const std::string what = "data " + std::to_string(c.data);
            EXPECT_EQ(W::GetFace(c.data), c.face) << what;
            EXPECT_EQ(W::GetColour(c.data), c.colour) << what;
            EXPECT_EQ(W::SetFace(c.data, c.face), c.data) << what;
            // Flipping the lowest bit keeps the face within 0-3, so 3 becomes 2, and a difference
            // of exactly 1 shows that the colour was not touched.
            EXPECT_EQ(W::SetFace(c.data, c.face ^ 1) ^ c.data, 1) << what;
            EXPECT_EQ(W::SetColour(c.data, std::nullopt), c.data & ~0x7C) << what;
            // 0x7C spans presence and colour; colour 10 becomes 4 + 80 = 0x54.
            EXPECT_EQ(W::SetColour(c.data, 10), (c.data & ~0x7C) | 4 | (10 << 3)) << what;
        }
    }

    // Checks the geometry of each variant: directions, boxes, and the surface on which writing is
    // drawn. The low three bits of the variant turn the board by eighths, and variants from 8 up
    // are the same boards hanging.
    TEST_F(SurfaceBlocksTest, StandingVariantsTurnInEighthsAndHangMirrored)
    {
        for (auto* block : {static_cast<StandingSurfaceBlockBase*>(&Block<StandingSurfaceABlock>()),
                            static_cast<StandingSurfaceBlockBase*>(&Block<StandingSurfaceBBlock>())})
        {
            for (int v = 0; v < StandingSurfaceBlockBase::VariantCount; ++v)
            {
                const auto i = static_cast<std::size_t>(v);
                const std::string what = block->ModelName + " variant " + std::to_string(v);
                // Masking with 7 gives a hanging variant the angle of its upright one. Variants 2
                // and 10 both have a quarter turn, so a facing direction of (-1, 0, 0) and a
                // normal of (1, 0, 0).
                const float a = static_cast<float>(v & 7) * Pi / 4.0f;
                // The placer looked along the forward axis; the surface faces back at it.
                ExpectNear(Vector3(-std::sin(a), 0.0f, -std::cos(a)), block->FacingDirections[i], what);
                ExpectNear(Vector3(std::sin(a), 0.0f, std::cos(a)), block->SurfaceNormals[i], what);
                // Each third variant is painted, which shows that the colour bits do not disturb
                // the lookup of normal, mesh and boxes by variant.
                const int data = v | (v % 3 == 0 ? StandingSurfaceBlockBase::SetColour(0, 5) : 0);
                ExpectNear(block->SurfaceNormals[i], block->GetSurfaceNormal(data), what);
                // Compares addresses: the accessor has to hand out the stored mesh of this very
                // variant, not an equal one.
                EXPECT_EQ(&block->GetSurfaceMesh(data), &block->SurfaceMeshes[i]) << what;

                // Two boxes: the board's and the stand's, each the bounds of its own mesh, inside the cell.
                auto boxes = block->GetCollisionBoxes(nullptr, CellValue::Make(block->BlockIndex, 0, data));
                // The references below index both boxes, so a different count has to end the test.
                ASSERT_EQ(boxes.size(), 2u) << what;
                const Engine::BoundingBox& board = boxes[0];
                const Engine::BoundingBox& stand = boxes[1];
                for (const auto& box : boxes)
                {
                    EXPECT_GE(box.Min.X, -1e-5f) << what;
                    EXPECT_GE(box.Min.Y, -1e-5f) << what;
                    EXPECT_GE(box.Min.Z, -1e-5f) << what;
                    EXPECT_LE(box.Max.X, 1.0f + 1e-5f) << what;
                    EXPECT_LE(box.Max.Y, 1.0f + 1e-5f) << what;
                    EXPECT_LE(box.Max.Z, 1.0f + 1e-5f) << what;
                }
                // Upright, the stand is on the floor and the board above it; hanging, the other way round.
                if (v < 8)
                {
                    EXPECT_NEAR(stand.Min.Y, 0.0f, 1e-5f) << what;
                    // The margin of 0.2 rules out a board that merely starts slightly above the
                    // foot of the stand.
                    EXPECT_GT(board.Min.Y, stand.Min.Y + 0.2f) << what;
                }
                else
                {
                    EXPECT_NEAR(stand.Max.Y, 1.0f, 1e-5f) << what;
                    EXPECT_LT(board.Max.Y, stand.Max.Y - 0.2f) << what;
                    // The mirror of the upright variant of the same rotation.
                    const auto& upright = block->VariantCollisionBoxes[i - 8][0];
                    // Mirroring maps a height y to 1 - y, which swaps bottom and top: an upright
                    // board ending at 0.9 hangs with its lower edge at 0.1.
                    EXPECT_NEAR(board.Min.Y, 1.0f - upright.Max.Y, 1e-5f) << what;
                    EXPECT_NEAR(board.Max.Y, 1.0f - upright.Min.Y, 1e-5f) << what;
                }
                // The surface lies in front of the board, along its normal.
                const BlockMesh& surface = block->SurfaceMeshes[i];
                // With no vertices the loop below would check nothing and still pass.
                ASSERT_GT(surface.Vertices.Count(), 0) << what;
                // The boards turn about the vertical axis through the middle of the cell, so
                // distances are measured from there, with height left out.
                const Vector3 centre(0.5f, 0.0f, 0.5f);
                for (int k = 0; k < surface.Vertices.Count(); ++k)
                {
                    Vector3 p = surface.Vertices[k].Position - centre;
                    p.Y = 0.0f;
                    // The distance along the normal is 0.09375 + 0.00390625 = 0.09765625 for each
                    // vertex in each rotation, so the surface is flat and turns together with its
                    // board.
                    EXPECT_NEAR(Vector3::Dot(p, block->SurfaceNormals[i]), 1.5f / 16.0f + 1.0f / 256.0f, 1e-4f) << what;
                    // The hanging surfaces have their texture turned upside down, so that writing reads
                    // the right way up.
                    const float v0 = block->SurfaceMeshes[i & 7].Vertices[k].TextureCoordinates.Y;
                    EXPECT_FLOAT_EQ(surface.Vertices[k].TextureCoordinates.Y, v < 8 ? v0 : 1.0f - v0) << what;
                    // Only the vertical coordinate is flipped; flipping this one as well would
                    // mirror the writing.
                    EXPECT_FLOAT_EQ(surface.Vertices[k].TextureCoordinates.X,
                                    block->SurfaceMeshes[i & 7].Vertices[k].TextureCoordinates.X)
                        << what;
                }
            }
        }
    }

    // A wall board has one box and one surface for each of the four side faces, chosen by the face
    // bits alone.
    TEST_F(SurfaceBlocksTest, WallBoardsLieAgainstTheirSupportAndFaceAwayFromIt)
    {
        for (auto* block : {static_cast<WallSurfaceBlockBase*>(&Block<WallSurfaceABlock>()),
                            static_cast<WallSurfaceBlockBase*>(&Block<WallSurfaceBBlock>())})
        {
            for (int f = 0; f < 4; ++f)
            {
                const std::string what = block->ModelName + " face " + std::to_string(f);
                // The face number is by itself valid unpainted data. Colour 3 is added, so face 1
                // becomes 1 + 4 + 24 = 29, to show that paint does not affect the geometry.
                const int value = CellValue::Make(block->BlockIndex, 0, WallSurfaceBlockBase::SetColour(f, 3));
                auto boxes = block->GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u) << what;
                const Engine::BoundingBox& box = boxes[0];
                // Against face (f + 2) mod 4 of its own cell: the side of the block whose face f was hit.
                const float against[4] = {box.Min.Z, box.Min.X, 1.0f - box.Max.Z, 1.0f - box.Max.X};
                EXPECT_NEAR(against[f], 0.0f, 1e-5f) << what;
                // Thin, and within the cell.
                const float depth = f % 2 == 0 ? box.Max.Z - box.Min.Z : box.Max.X - box.Min.X;
                EXPECT_LT(depth, 0.25f) << what;
                EXPECT_GE(box.Min.Y, -1e-5f) << what;
                EXPECT_LE(box.Max.Y, 1.0f + 1e-5f) << what;
                // The surface normal is the direction of the face that was hit, away from the
                // supporting block.
                const Engine::Point3 d = CellFace::FaceToPoint3(f);
                ExpectNear(Vector3(static_cast<float>(d.X), 0.0f, static_cast<float>(d.Z)),
                           block->GetSurfaceNormal(CellValue::Data(value)), what);
                EXPECT_EQ(&block->GetSurfaceMesh(CellValue::Data(value)),
                          &block->SurfaceMeshes[static_cast<std::size_t>(f)])
                    << what;
            }
        }
    }

    // Placement on a top or an underside takes the rotation from the placer's view and the hanging
    // bit from the hit face, and keeps the item's colour.
    TEST_F(SurfaceBlocksTest, StandingBoardsFaceWhoeverPlacesThem)
    {
        auto& signpost = Block<StandingSurfaceABlock>();
        const int item = CellValue::Make(StandingSurfaceABlock::Index, 0, StandingSurfaceBlockBase::SetColour(0, 6));
        // The placer's yaw in eighths of a turn is the rotation; nearer one or the other when between.
        const struct
        {
            float yaw;
            int rotation;
        } cases[] = {
            {0.0f, 0},    {Pi / 4, 1}, {Pi / 2, 2}, {3 * Pi / 4, 3}, {Pi, 4},    {-3 * Pi / 4, 5},   {-Pi / 2, 6},
            {-Pi / 4, 7}, {0.5f, 1},   {0.1f, 0},   {-0.1f, 0},      {-0.5f, 7}, {Pi / 2 + 0.2f, 2}, {Pi - 0.2f, 4},
        };
        for (const auto& c : cases)
        {
            Placer placer(c.yaw);
            // Face 4 is the top of the block that was hit and gives an upright board; face 5 is
            // its underside and gives a hanging one.
            for (int face : {4, 5})
            {
                const std::string what = "yaw " + std::to_string(c.yaw) + " face " + std::to_string(face);
                BlockPlacement placed = signpost.GetPlacement(nullptr, &placer.miner, item, Hit(3, 7, 2, face));
                EXPECT_EQ(CellValue::Content(placed.Value), StandingSurfaceABlock::Index) << what;
                const int data = CellValue::Data(placed.Value);
                EXPECT_EQ(StandingSurfaceBlockBase::GetRotation(data), c.rotation) << what;
                EXPECT_EQ(StandingSurfaceBlockBase::GetIsUpsideDown(data), face == 5) << what;
                EXPECT_EQ(StandingSurfaceBlockBase::GetColour(data), 6) << what;
                // Nothing may be set above the colour field. At yaw Pi / 4 on face 5, for example,
                // the data is 1 + 8 + 0xD0 = 0xD9.
                EXPECT_EQ(data & ~0x1FF, 0) << what;
                // The board goes to the cell face that was hit; placement does not choose another
                // target.
                EXPECT_EQ(placed.CellFace, CellFace(3, 7, 2, face)) << what;
            }
        }
        // Ties go to the lower rotation: looking straight down scores every facing 0.
        EXPECT_EQ(signpost.RotationFacing(Vector3(0, -1, 0)), 0);
        // This points along the direction of rotation 1 but is longer than one unit, so the view
        // vector need not be normalized.
        EXPECT_EQ(signpost.RotationFacing(Vector3(-1, 0, -1)), 1);
    }

    // On a side face the result is another block in another data layout: the face comes from the
    // hit, the colour is repacked, and the placer's yaw plays no part.
    TEST_F(SurfaceBlocksTest, PlacedOnASideAStandingBoardBecomesItsWallSiblingWithItsColour)
    {
        const struct
        {
            int content;
            int wall;
            std::optional<int> colour;
        } boards[] = {{StandingSurfaceABlock::Index, WallSurfaceABlock::Index, std::nullopt},
                      {StandingSurfaceBBlock::Index, WallSurfaceBBlock::Index, 11}};
        // A yaw that does not match any of the four faces, so a face taken from the view by
        // mistake would show up.
        Placer placer(Pi / 3);
        for (const auto& b : boards)
        {
            // Going through the registry and the base type tests the overridden placement that a
            // caller knowing only the content number gets.
            BlockType& block = *BlockRegistry::GetBlocks()[static_cast<std::size_t>(b.content)];
            // Whatever the item carried besides its colour is not passed on.
            const int item = CellValue::Make(b.content, 0, StandingSurfaceBlockBase::SetColour(0xB, b.colour));
            for (int face = 0; face < 4; ++face)
            {
                BlockPlacement placed = block.GetPlacement(nullptr, &placer.miner, item, Hit(1, 9, 1, face));
                EXPECT_EQ(placed.Value, CellValue::Make(b.wall, 0, WallSurfaceBlockBase::SetColour(face, b.colour)))
                    << b.content << " face " << face;
                EXPECT_EQ(placed.CellFace, CellFace(1, 9, 1, face));
            }
            // The wall board itself places nothing.
            BlockType& wall = *BlockRegistry::GetBlocks()[static_cast<std::size_t>(b.wall)];
            BlockPlacement none =
                wall.GetPlacement(nullptr, &placer.miner, CellValue::Make(b.wall, 0, 2), Hit(1, 9, 1, 2));
            // Value 0 together with a default cell face is the answer for placing nothing.
            EXPECT_EQ(none.Value, 0);
            EXPECT_EQ(none.CellFace, CellFace());
        }
    }

    // Breaking goes the opposite way to placing: either kind of board yields the standing item,
    // upright and in rotation 0, so that equal colours give equal items.
    TEST_F(SurfaceBlocksTest, BrokenBoardsDropTheStandingItemWithOnlyItsColour)
    {
        auto& signpost = Block<StandingSurfaceABlock>();
        auto& wallNotice = Block<WallSurfaceBBlock>();
        // The painted signpost holds 0x13D and drops 0x130. The painted wall board holds 3 + 4 +
        // 72 = 0x4F in its own layout and drops the same 0x130, because colour 9 is read with one
        // layout and written with the other.
        const struct
        {
            BlockType* block;
            int oldData;
            int drop;
        } cases[] = {
            // A painted, turned, hanging signpost.
            {&signpost, StandingSurfaceBlockBase::SetColour(8 | 5, 9),
             CellValue::Make(97, 0, StandingSurfaceBlockBase::SetColour(0, 9))},
            {&signpost, 3, CellValue::Make(97, 0, 0)},
            // A painted wall notice board on face 3: the colour moves to the standing layout.
            {&wallNotice, WallSurfaceBlockBase::SetColour(3, 9), CellValue::Make(210, 0, 0x10 | (9 << 5))},
            {&wallNotice, 1, CellValue::Make(210, 0, 0)},
        };
        for (const auto& c : cases)
        {
            Engine::GrowableList<BlockDropEntry> drops;
            bool debris = false;
            // The cell carries light 5 while the expected drops have light 0, so the light of the
            // old cell must not end up in the item.
            c.block->CollectDrops(nullptr, CellValue::Make(c.block->BlockIndex, 5, c.oldData), 0, 0, drops, debris);
            EXPECT_TRUE(debris);
            // The list is indexed next, so exactly one entry has to be there.
            ASSERT_EQ(drops.Count(), 1);
            EXPECT_EQ(drops[0].Value, c.drop) << "old data " << c.oldData;
            EXPECT_EQ(drops[0].Count, 1);
        }
    }

    // Painting works on a whole cell value: it swaps the colour bits in the layout of the block
    // and leaves content, light, rotation, hanging or face as they were.
    TEST_F(SurfaceBlocksTest, PaintRewritesOnlyTheColourAndTheCatalogueListsEveryColour)
    {
        auto& notice = Block<StandingSurfaceBBlock>();
        auto& wallSign = Block<WallSurfaceABlock>();
        // Light bits and the other fields stay.
        const int standing = CellValue::Make(210, 9, 8 | 6);
        // Rotation 6, hanging, is 0xE; colour 4 adds 0x10 + 0x80, which gives 0x9E, and light 9
        // stays.
        EXPECT_EQ(notice.Paint(nullptr, standing, 4), CellValue::Make(210, 9, 8 | 6 | 0x10 | (4 << 5)));
        // Painting and then removing the paint has to return exactly the value it started from,
        // with no colour bits left behind.
        EXPECT_EQ(notice.Paint(nullptr, notice.Paint(nullptr, standing, 4), std::nullopt), standing);
        EXPECT_EQ(notice.GetPaintColor(notice.Paint(nullptr, standing, 4)), 4);
        const int wall = CellValue::Make(98, 3, 2);
        // Colour 13 on face 2 is 2 + 4 + 104 = 0x6E in the wall layout.
        EXPECT_EQ(wallSign.Paint(nullptr, wall, 13), CellValue::Make(98, 3, 2 | 4 | (13 << 3)));
        EXPECT_EQ(wallSign.Paint(nullptr, wallSign.Paint(nullptr, wall, 13), std::nullopt), wall);
        EXPECT_EQ(wallSign.GetPaintColor(wallSign.Paint(nullptr, wall, 13)), 13);

        std::vector<int> catalogue = notice.EnumerateCatalogValues();
        // One unpainted board and sixteen colours.
        ASSERT_EQ(catalogue.size(), 17u);
        EXPECT_EQ(catalogue[0], CellValue::Make(210, 0, 0));
        // The unpainted board takes index 0, so colour c is at c + 1. Colour 0 has its own entry
        // with the presence bit set, apart from the unpainted one.
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(c + 1)], CellValue::Make(210, 0, 0x10 | (c << 5)));
        EXPECT_EQ(notice.GetCategory(catalogue[0]), notice.Category);
        // Entry 3 is colour 2: painted boards are listed under another category than the block's
        // own.
        EXPECT_NE(notice.GetCategory(catalogue[3]), notice.Category);
    }

    // Only the face by which a board is mounted has connectors, and the position with that face's
    // own number is left out. The mounting face follows from the hanging bit of a standing board
    // and from the face bits of a wall board.
    TEST_F(SurfaceBlocksTest, EveryConnectorOfTheMountingFaceIsAnInputOnEveryChannel)
    {
        auto& signpost = Block<StandingSurfaceABlock>();
        auto& wallSign = Block<WallSurfaceABlock>();
        // Data 8 | 3 hangs, so its inputs move from face 4 to face 5 and the gap in the text moves
        // with them. The rows with 0x10 and with 4 carry colour 0, which must not change the
        // connectors.
        const struct
        {
            const CircuitBlockInterface* block;
            int data;
            int face;
            const char* connectors;
        } cases[] = {
            {&signpost, 0, 4, "IIII.I"}, {&signpost, 7 | 0x10, 4, "IIII.I"}, {&signpost, 8 | 3, 5, "IIIII."},
            {&wallSign, 0, 0, ".IIIII"}, {&wallSign, 1 | 4, 1, "I.IIII"},    {&wallSign, 2, 2, "II.III"},
            {&wallSign, 3, 3, "III.II"},
        };
        for (const auto& c : cases)
        {
            // The rows hold only the circuit interface, so the content number is found by
            // comparing the pointer with the signpost.
            const int content = c.block == &signpost ? 97 : 98;
            const int value = CellValue::Make(content, 0, c.data);
            // Goes over all six faces, so that inputs on a face other than the mounting one are
            // caught as well.
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(Connectors(*c.block, value, face), face == c.face ? c.connectors : "......")
                    << content << " data " << c.data << " face " << face;
            // All 31 bits below the sign bit are set, whatever the rotation, face or colour.
            EXPECT_EQ(c.block->GetConnectionMask(value), 0x7FFFFFFF);
        }
    }
} // namespace SurfaceBlocksTests
