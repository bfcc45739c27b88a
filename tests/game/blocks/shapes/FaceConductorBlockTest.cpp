// The wire block's answers from its values alone: which slabs conduct together, the boxes, removal,
// drops, paint, connectors and the catalogue.

#include <gtest/gtest.h>

#include "engine/platform/GrowableList.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/terrain/CellValue.h"

namespace FaceConductorBlockTests
{
    using Game::CellValue;
    using Game::FaceConductorBlock;

    namespace
    {
        // The mask has one bit per face, bit 0 for face 0 up to bit 5 for face 5, and sits in the
        // lowest data bits. Leaving out the paint makes an unpainted wire, which is a different
        // thing from paint 0.
        int Wire(int mask, std::optional<int> paint = std::nullopt)
        {
            return CellValue::Make(FaceConductorBlock::Index, 0, FaceConductorBlock::SetColour(mask, paint));
        }
    } // namespace

    // Two slabs on opposite faces share no edge, so they join only when a slab on a face between
    // them touches both.
    TEST(FaceConductorBlockTest, SlabsConductAcrossTheCellsEdgesAndFacingSlabsOnlyThroughOneBetween)
    {
        FaceConductorBlock block;
        struct Case
        {
            int Mask, Face, Connected;
        };
        // Faces 4 and 5 are opposite, so mask 0x30 asked from face 4 gives only 0x10. Adding face
        // 0 (0x31) bridges them and the answer is the whole mask. Asking from a face without a
        // slab, as with 0x10 and face 0, gives 0.
        for (const Case& c : {Case{0x30, 4, 0x10}, Case{0x30, 5, 0x20}, Case{0x31, 4, 0x31}, Case{0x11, 0, 0x11},
                              Case{0x05, 0, 0x01}, Case{0x3F, 1, 0x3F}, Case{0x10, 0, 0}, Case{0x12, 4, 0x12}})
            EXPECT_EQ(block.GetConnectedWireFaces(Wire(c.Mask), c.Face), c.Connected) << c.Mask << " " << c.Face;
        // Another content carries no slab at all.
        EXPECT_EQ(block.GetConnectedWireFaces(CellValue::Make(1, 0, 0x3F), 0), 0);
        // Data 0x3F would read as six slabs, so the content has to be checked before the mask bits
        // are trusted.
        EXPECT_EQ(FaceConductorBlock::GetFaceMask(CellValue::Make(1, 0, 0x3F)), 0);
    }

    TEST(FaceConductorBlockTest, EachSlabHasItsBoxAtTheIndexOfItsFace)
    {
        FaceConductorBlock block;
        // Listed by face number, which makes 0 and 2, 1 and 3, and 4 and 5 the opposite pairs.
        // Each slab is 0.05 thick.
        const Engine::BoundingBox expected[6] = {{Engine::Vector3(0, 0, 0), Engine::Vector3(1, 1, 0.05f)},
                                                 {Engine::Vector3(0, 0, 0), Engine::Vector3(0.05f, 1, 1)},
                                                 {Engine::Vector3(0, 0, 0.95f), Engine::Vector3(1, 1, 1)},
                                                 {Engine::Vector3(0.95f, 0, 0), Engine::Vector3(1, 1, 1)},
                                                 {Engine::Vector3(0, 0, 0), Engine::Vector3(1, 0.05f, 1)},
                                                 {Engine::Vector3(0, 0.95f, 0), Engine::Vector3(1, 1, 1)}};
        auto boxes = block.GetCollisionBoxes(nullptr, Wire(0x15));
        // Absent faces keep their place as zero-sized boxes, so a box's index is also its face
        // number; removal relies on this. Mask 0x15 fills places 0, 2 and 4.
        ASSERT_EQ(boxes.size(), 6u);
        for (int i = 0; i < 6; ++i)
        {
            const bool present = (0x15 & (1 << i)) != 0;
            const Engine::BoundingBox want =
                present ? expected[i] : Engine::BoundingBox(Engine::Vector3(0), Engine::Vector3(0));
            for (int k = 0; k < 3; ++k)
            {
                // Indexing from the address of X reads Y and Z as the floats that follow it in the
                // vector.
                EXPECT_NEAR((&boxes[i].Min.X)[k], (&want.Min.X)[k], 1e-6f) << i;
                EXPECT_NEAR((&boxes[i].Max.X)[k], (&want.Max.X)[k], 1e-6f) << i;
            }
        }
    }

    TEST(FaceConductorBlockTest, RemovingTakesTheSlabHitAndDropsOneItemPerSlabWithThePaint)
    {
        FaceConductorBlock block;
        Game::TerrainRaycastHit hit;
        hit.CellFace = Game::CellFace(3, 4, 5, 2);
        // The box index differs from the cell face (2) on purpose: the box picks the slab.
        // Clearing bit 4 of 0x31 leaves 0x21, while face 2 has no slab to take.
        hit.CollisionBoxIndex = 4;
        const int value = CellValue::WithLight(Wire(0x31, 9), 7) | (1 << (14 + 12)); // an unused bit rides along
        Game::BlockPlacement removal = block.GetRemovalResult(nullptr, nullptr, value, 0, hit);
        EXPECT_EQ(FaceConductorBlock::GetFaceMask(removal.Value), 0x21);
        const int maskBits = 0x3F << 14;
        // Outside the six mask bits, which start at bit 14, the content, light, paint and the
        // extra bit must all survive the removal.
        EXPECT_EQ(removal.Value & ~maskBits, value & ~maskBits);
        EXPECT_EQ(removal.CellFace, hit.CellFace);
        // The last slab leaves content 133 with an empty mask.
        EXPECT_EQ(block.GetRemovalResult(nullptr, nullptr, Wire(0x10), 0, hit).Value, Wire(0));

        // Three slabs broken down to one: two items, painted, with an empty mask.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        block.CollectDrops(nullptr, Wire(0x31, 9), Wire(0x01, 9), 0, drops, debris);
        ASSERT_EQ(drops.Count(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(drops[i].Value, Wire(0, 9));
            EXPECT_EQ(drops[i].Count, 1);
        }
        EXPECT_TRUE(debris);
        drops.Clear();
        // Old and new values are equal, so no slab was lost. The flag still holds true from the
        // call before, so this call has to write false itself.
        block.CollectDrops(nullptr, Wire(0x01), Wire(0x01), 0, drops, debris);
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_FALSE(debris);
    }

    TEST(FaceConductorBlockTest, PaintSelectsTheConnectionChannel)
    {
        FaceConductorBlock block;
        // Paint 3 gives the single bit 1 << 3 = 8. An unpainted wire has all 31 low bits set, so
        // its mask overlaps that of every colour.
        EXPECT_EQ(block.GetConnectionMask(Wire(0x10, 3)), 8);
        EXPECT_EQ(block.GetConnectionMask(Wire(0x10)), 0x7FFFFFFF);
        EXPECT_EQ(block.GetPaintColor(Wire(0x10, 3)), 3);
        EXPECT_EQ(block.GetPaintColor(block.Paint(nullptr, Wire(0x12, 3), std::nullopt)), std::nullopt);
        EXPECT_EQ(FaceConductorBlock::GetFaceMask(block.Paint(nullptr, Wire(0x12), 5)), 0x12);
        // Every slab is a connector both ways, whatever the connector face; no slab, no connector.
        EXPECT_EQ(block.GetConnectorType(nullptr, Wire(0x10), 4, 0, 0, 0, 0), Game::CircuitConnectorType::InputOutput);
        // Face 1 has no slab in mask 0x10, and naming face 4, which has one, as the connector face
        // does not make up for it.
        EXPECT_EQ(block.GetConnectorType(nullptr, Wire(0x10), 1, 4, 0, 0, 0), std::nullopt);
    }

    TEST(FaceConductorBlockTest, TheCatalogueListsTheUnpaintedWireAndSevenColours)
    {
        FaceConductorBlock block;
        const std::vector<int> values = block.EnumerateCatalogValues();
        ASSERT_EQ(values.size(), 8u);
        EXPECT_EQ(values[0], 133);
        // The order is part of the check, since entry i is compared with catalogue value i + 1,
        // after the unpainted wire.
        const int colours[] = {0, 8, 15, 11, 12, 13, 14};
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(values[static_cast<std::size_t>(i + 1)], Wire(0, colours[i]));
            EXPECT_EQ(FaceConductorBlock::GetFaceMask(values[static_cast<std::size_t>(i + 1)]), 0);
        }
    }
} // namespace FaceConductorBlockTests
