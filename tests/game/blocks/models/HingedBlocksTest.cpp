// The doors and gates built from the shipped models: their data bits, the boxes of every closed and
// open variant, where their circuit element sits, facing at placement, drops, paint and drawing.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/HingedDoorBlockBase.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace HingedBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Vector3;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::HingedDoorBlockBase;
        using Game::HingedPanelBlockBase;

        constexpr float Pi = 3.14159265f;

        // A placing creature looking along the direction of the yaw (0 looks along -Z).
        struct Placer
        {
            // The three objects are linked by address, model to hub to miner, and a test hands
            // only the miner to GetPlacement. The members are declared in that order so that
            // destruction runs the other way: the miner goes first and the model, which the hub
            // was given, goes last.
            explicit Placer(float yaw)
            {
                // The fixed pitch of -0.6 radians keeps the view from being level, so the
                // rotations expected in the placement test must come from the horizontal part of
                // the view.
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, -0.6f, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            Game::CreatureModelComponent model;
            Game::CreatureHub hub;
            Game::MinerComponent miner;
        };

        // The ray starts at the centre of the cell and points along +Z whatever the face is:
        // Hit(3, 4, 5, 4) starts it at (3.5, 4.5, 5.5). Since it is the same for each yaw tested,
        // a difference in placement cannot come from the hit.
        Game::TerrainRaycastHit Hit(int x, int y, int z, int face)
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace{x, y, z, face};
            hit.Ray = Engine::Ray3(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
                                       Vector3(0.5f),
                                   Vector3(0, 0, 1));
            return hit;
        }

        // The checks are non-fatal, so one call reports each side that is off. The callers loop
        // over tables, and without the text in what a failure would not tell which case it belongs
        // to.
        void ExpectBox(const BoundingBox& box, const Vector3& min, const Vector3& max, const std::string& what)
        {
            EXPECT_NEAR(box.Min.X, min.X, 1e-5f) << what;
            EXPECT_NEAR(box.Min.Y, min.Y, 1e-5f) << what;
            EXPECT_NEAR(box.Min.Z, min.Z, 1e-5f) << what;
            EXPECT_NEAR(box.Max.X, max.X, 1e-5f) << what;
            EXPECT_NEAR(box.Max.Y, max.Y, 1e-5f) << what;
            EXPECT_NEAR(box.Max.Z, max.Z, 1e-5f) << what;
        }

        // Every texture coordinate lies in the atlas tile of one of the slots.
        void ExpectOnSlots(const Game::BlockMesh& mesh, std::vector<int> slots, const std::string& what)
        {
            // An empty mesh would pass the loop below without a single check. The fatal assertion
            // returns from this helper only; the calling test carries on.
            ASSERT_GT(mesh.Vertices.Count(), 0) << what;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const Engine::Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                bool inside = false;
                for (int slot : slots)
                {
                    // The atlas is 16 by 16 tiles, numbered row by row. Slot 58 is column 58 % 16
                    // = 10 and row 58 / 16 = 3, so its tile starts at u = 0.625, v = 0.1875.
                    float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
                    // One matching slot is enough for a vertex, so a mesh that uses just one of
                    // its listed slots passes too. The tolerance admits coordinates lying exactly
                    // on a tile's edge, which also belong to the tile next to it.
                    inside = inside || (uv.X >= u0 - 1e-5f && uv.X <= u0 + 1.0f / 16.0f + 1e-5f && uv.Y >= v0 - 1e-5f &&
                                        uv.Y <= v0 + 1.0f / 16.0f + 1e-5f);
                }
                EXPECT_TRUE(inside) << what << ": vertex " << i << " at " << uv.X << ", " << uv.Y;
            }
        }

        // Every triangle of the mesh faces away from the point: seen from it, its front is turned away.
        // Front faces wind clockwise seen from outside, so the winding's right-hand normal points in.
        void ExpectFacingOutwardsFrom(const Game::BlockMesh& mesh, const Vector3& inside, const std::string& what)
        {
            // Three consecutive indices make one triangle. The test suits a convex shape such as a
            // flat panel, with the point strictly inside: for a triangle on the top side the
            // winding normal points down, and so does the way from its centre to the point, which
            // makes the dot product positive.
            for (int t = 0; t < mesh.Indices.Count() / 3; ++t)
            {
                const Vector3 a = mesh.Vertices[mesh.Indices[3 * t]].Position;
                const Vector3 b = mesh.Vertices[mesh.Indices[3 * t + 1]].Position;
                const Vector3 c = mesh.Vertices[mesh.Indices[3 * t + 2]].Position;
                // The normal is left unnormalised because only the sign of the dot product counts.
                // A triangle without area gives a zero vector and fails the strict comparison
                // below.
                const Vector3 inward = Vector3::Cross(b - a, c - a);
                const Vector3 centre = (a + b + c) / 3.0f;
                EXPECT_GT(Vector3::Dot(inward, inside - centre), 0.0f) << what << ": triangle " << t;
            }
        }

        class HingedBlocksTest : public ::testing::Test
        {
        protected:
            // GoogleTest runs this once before the first test of the suite, so the tests share one
            // set of loaded blocks. A test that changed a block would change it for those that run
            // after it.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            // The cast is to a reference, so a registry entry of another class throws
            // std::bad_cast here instead of handing a null on to the test.
            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
        };
    } // namespace

    TEST_F(HingedBlocksTest, DataBitsOfDoorsAndGates)
    {
        // Each field's setter changes its own bits only.
        const struct
        {
            // Bits 0-1 hold the rotation, bit 2 is set when open and bit 3 when mirrored, so
            // IsUnmirrored is true while its bit is clear. The element face is (rotation + 3) % 4
            // unmirrored and (rotation + 1) % 4 mirrored, whether open or not: data 9 has rotation
            // 1 and is mirrored, which gives face 2.
            int data, rotation;
            bool open, unmirrored;
            int elementFace;
        } cases[] = {
            {0, 0, false, true, 3},   {1, 1, false, true, 0},  {2, 2, false, true, 1},  {3, 3, false, true, 2},
            {4, 0, true, true, 3},    {8, 0, false, false, 1}, {9, 1, false, false, 2}, {10, 2, false, false, 3},
            {11, 3, false, false, 0}, {15, 3, true, false, 0},
        };
        for (const auto& c : cases)
        {
            const std::string what = "data " + std::to_string(c.data);
            EXPECT_EQ(HingedDoorBlockBase::GetRotation(c.data), c.rotation) << what;
            EXPECT_EQ(HingedDoorBlockBase::GetOpen(c.data), c.open) << what;
            EXPECT_EQ(HingedDoorBlockBase::IsUnmirrored(c.data), c.unmirrored) << what;
            EXPECT_EQ(HingedDoorBlockBase::GetElementFace(c.data), c.elementFace) << what;
            EXPECT_EQ(HingedPanelBlockBase::GetRotation(c.data), c.rotation) << what;
            EXPECT_EQ(HingedPanelBlockBase::GetOpen(c.data), c.open) << what;
            EXPECT_EQ(HingedPanelBlockBase::IsUnmirrored(c.data), c.unmirrored) << what;
            EXPECT_EQ(HingedPanelBlockBase::GetElementFace(c.data), c.elementFace) << what;
        }
        // Starting from data with the other bits set shows that they survive: 0x3FFFC has just the
        // two rotation bits clear, and rotation 2 sets bit 1 of them.
        EXPECT_EQ(HingedDoorBlockBase::SetRotation(0x3FFFC, 2), 0x3FFFE);
        EXPECT_EQ(HingedDoorBlockBase::SetOpen(0x3FFFF, false), 0x3FFFB);
        EXPECT_EQ(HingedDoorBlockBase::SetOpen(1, true), 5);
        // The sense is inverted: setting unmirrored to true clears bit 3, and setting it to false
        // adds 8, so data 2 becomes 10 below.
        EXPECT_EQ(HingedDoorBlockBase::SetUnmirrored(0x3FFFF, true), 0x3FFF7);
        EXPECT_EQ(HingedDoorBlockBase::SetUnmirrored(2, false), 10);

        // The gate keeps a colour in bits 4-8 and leaves bits 9-17 alone.
        EXPECT_EQ(HingedPanelBlockBase::GetColour(0xF), std::nullopt);
        // Bit 4 says that there is a colour and bits 5-8 hold its number, so colour 0 (0x10) stays
        // distinct from no colour (0). Here 0x10 | (9 << 5) is 0x130, and the result is 0x3FF35.
        EXPECT_EQ(HingedPanelBlockBase::SetColour(0x3FE05, 9), 0x3FE05 | 0x10 | (9 << 5));
        EXPECT_EQ(HingedPanelBlockBase::GetColour(0x10 | (9 << 5)), 9);
        // Removing the colour clears the flag and the number together, 0x1F0 in all, and leaves
        // the four hinge bits and bits 9-17 set.
        EXPECT_EQ(HingedPanelBlockBase::SetColour(0x3FFFF, std::nullopt), 0x3FE0F);
        // The variant is the low four bits, rotation, open and mirrored together, which makes 16
        // variants, 0 to 15.
        EXPECT_EQ(HingedPanelBlockBase::GetVariant(0x1FF), 15);
        EXPECT_EQ(HingedPanelBlockBase::SetVariant(0x1FF, 0), 0x1F0);
    }

    TEST_F(HingedBlocksTest, DoorBoxesFollowThePanelClosedAndOpen)
    {
        // The full thickness of the panel, twice the inset of 0.0625 checked below.
        const float t = 0.125f;
        // Closed, the panel stands inside face r; open, it lies along the side of its hinge.
        const struct
        {
            // Mirroring moves the box only when the door is open: data 0 and 8 share one box,
            // while data 4 lies at the high X side and data 12 at the low one. Turning by two
            // steps also swaps the sides, so data 6 matches 12 and data 14 matches 4.
            int data;
            Vector3 min, max;
        } cases[] = {
            {0, {0, 0, 1 - t}, {1, 1, 1}}, {1, {1 - t, 0, 0}, {1, 1, 1}}, {2, {0, 0, 0}, {1, 1, t}},
            {3, {0, 0, 0}, {t, 1, 1}},     {8, {0, 0, 1 - t}, {1, 1, 1}}, {4, {1 - t, 0, 0}, {1, 1, 1}},
            {12, {0, 0, 0}, {t, 1, 1}},    {6, {0, 0, 0}, {t, 1, 1}},     {14, {1 - t, 0, 0}, {1, 1, 1}},
        };
        for (int content :
             {Game::HingedDoorABlock::Index, Game::HingedDoorBBlock::Index, Game::HingedDoorCBlock::Index})
        {
            auto& door =
                dynamic_cast<HingedDoorBlockBase&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(content)]);
            EXPECT_FLOAT_EQ(door.PanelInset(), 0.0625f);
            for (const auto& c : cases)
            {
                const int value = CellValue::Make(content, 0, c.data);
                auto boxes = door.GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u);
                ExpectBox(boxes[0], c.min, c.max, door.DisplayName + " data " + std::to_string(c.data));
                // Comparing the addresses asks for more than equal boxes: both calls must give
                // access to the same stored array.
                EXPECT_EQ(door.GetInteractionBoxes(nullptr, value).data(), boxes.data());
            }
            // The mesh of a door is two cells high, and the box one.
            EXPECT_NEAR(door.VariantMeshes[0].CalculateBoundingBox().Max.Y, 2.0f, 1e-5f);
            // Data beyond the table: no boxes.
            EXPECT_TRUE(door.GetCollisionBoxes(nullptr, CellValue::Make(content, 0, 16)).empty());
            // Mirrored panels still show their fronts outwards.
            for (int data : {0, 4, 8, 12})
            {
                // The centre of the mesh's own bounds lies within the thickness of the panel. The
                // centre of the cell would not do: the closed panel of data 0 spans z from 0.875
                // to 1, so z = 0.5 is outside it and the panel's near side would fail.
                const Engine::BoundingBox b = door.VariantMeshes[static_cast<std::size_t>(data)].CalculateBoundingBox();
                ExpectFacingOutwardsFrom(door.VariantMeshes[static_cast<std::size_t>(data)], (b.Min + b.Max) / 2.0f,
                                         door.DisplayName + " data " + std::to_string(data));
            }
            // The item is the whole door centred on the origin.
            ExpectBox(door.ItemMesh.CalculateBoundingBox(), Vector3(-0.5f, -1.0f, -0.0625f),
                      Vector3(0.5f, 1.0f, 0.0625f), door.DisplayName + " item");
        }
        // Each door keeps the atlas coordinates of its own two tiles.
        ExpectOnSlots(Block<Game::HingedDoorABlock>().VariantMeshes[5], {5, 6}, "plank door");
        // Slots 8 and 10 are not neighbours, so a coordinate inside tile 9 fails. The three checks
        // also sample different meshes: an open variant, a mirrored one and the item.
        ExpectOnSlots(Block<Game::HingedDoorBBlock>().VariantMeshes[9], {8, 10}, "iron door");
        ExpectOnSlots(Block<Game::HingedDoorCBlock>().ItemMesh, {12, 13}, "barred door");
    }

    TEST_F(HingedBlocksTest, GateBoxesStayInTheCellClosedAndOpen)
    {
        auto& field = Block<Game::HingedPanelABlock>();
        auto& iron = Block<Game::HingedPanelBBlock>();
        EXPECT_EQ(field.PaintedAtlasSlot(), 23);
        EXPECT_EQ(iron.PaintedAtlasSlot(), 58);
        // The bits are compared because this inset must match exactly; EXPECT_FLOAT_EQ would
        // accept a value a few units off in the last place.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(iron.PanelInset()), 0x3D3573EBu);
        for (HingedPanelBlockBase* gate :
             {static_cast<HingedPanelBlockBase*>(&field), static_cast<HingedPanelBlockBase*>(&iron)})
        {
            // The inset is half the thickness: a closed gate reaches from 0.5 - i to 0.5 + i, and
            // an open one takes up 2 * i at the side.
            const float i = gate->PanelInset();
            // Closed across the middle; open against the side of the hinge, cut off at the cell's side.
            const struct
            {
                // Data 0, 2 and 8 share a box, as a panel across the middle looks the same turned
                // by half or mirrored. Open, a panel one cell long that ends at z = 0.5 + i would
                // begin at i - 0.5, in the next cell, so its box starts at 0 instead.
                int data;
                Vector3 min, max;
            } cases[] = {
                {0, {0, 0, 0.5f - i}, {1, 1, 0.5f + i}},  {2, {0, 0, 0.5f - i}, {1, 1, 0.5f + i}},
                {1, {0.5f - i, 0, 0}, {0.5f + i, 1, 1}},  {8, {0, 0, 0.5f - i}, {1, 1, 0.5f + i}},
                {4, {1 - 2 * i, 0, 0}, {1, 1, 0.5f + i}}, {12, {0, 0, 0}, {2 * i, 1, 0.5f + i}},
            };
            for (const auto& c : cases)
            {
                // The colour and the bits above it do not change the box.
                const int value = CellValue::Make(gate->BlockIndex, 0, c.data | 0x1F0 | 0x3FE00);
                // The gate has to reduce its data to the low four bits before the lookup: case 4
                // arrives here as 0x3FFF4. A door differs, since data 16 already gives it no
                // boxes.
                auto boxes = gate->GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u);
                ExpectBox(boxes[0], c.min, c.max, gate->DisplayName + " data " + std::to_string(c.data));
            }
            ExpectOnSlots(gate->VariantMeshes[6], {gate->AtlasSlot}, gate->DisplayName);
            // Painted gates have a second set of meshes, indexed by the same variant but mapped to
            // the painted tile. Variant 6 is open with rotation 2.
            ExpectOnSlots(gate->PaintedVariantMeshes[6], {gate->PaintedAtlasSlot()}, gate->DisplayName + " painted");
            ExpectBox(gate->ItemMesh.CalculateBoundingBox(), Vector3(-0.5f, -0.5f, -i), Vector3(0.5f, 0.5f, i),
                      gate->DisplayName + " item");
        }
    }

    TEST_F(HingedBlocksTest, CircuitConnectors)
    {
        auto& door = Block<Game::HingedDoorBBlock>();
        const int closed = CellValue::Make(door.BlockIndex, 0, 0);
        // On face 3 of a data 0 door: the two faces along the wall and the way in; none up or down.
        const std::optional<Game::CircuitConnectorType> input = Game::CircuitConnectorType::Input;
        const std::array<std::optional<Game::CircuitConnectorType>, 6> doorFace3{
            input, input, input, std::nullopt, std::nullopt, std::nullopt};
        // All 36 pairs of face and connector are tried, so an input on a wrong face fails as
        // surely as a missing one.
        for (int face = 0; face < 6; ++face)
            for (int connector = 0; connector < 6; ++connector)
                EXPECT_EQ(door.GetConnectorType(nullptr, closed, face, connector, 0, 0, 0),
                          face == 3 ? doorFace3[static_cast<std::size_t>(connector)] : std::nullopt)
                    << face << " " << connector;
        EXPECT_EQ(door.GetConnectionMask(closed), 0x7FFFFFFF);

        // A gate's element face takes input on every connector face.
        auto& gate = Block<Game::HingedPanelBBlock>();
        // Data 10 is rotation 2 mirrored, which puts the element on face (2 + 1) % 4 = 3.
        // Unmirrored, the same rotation would give face 1, so this case also shows that the mirror
        // bit is taken into account.
        const int mirrored = CellValue::Make(gate.BlockIndex, 0, 8 | 2);
        for (int face = 0; face < 6; ++face)
            for (int connector = 0; connector < 6; ++connector)
                EXPECT_EQ(gate.GetConnectorType(nullptr, mirrored, face, connector, 0, 0, 0),
                          face == 3 ? input : std::nullopt)
                    << face << " " << connector;
    }

    TEST_F(HingedBlocksTest, OpenDoorsLetLightAndFloodsThrough)
    {
        auto& door = Block<Game::HingedDoorABlock>();
        // Data 9 and 13 differ in the open bit alone, so the differences checked below come from
        // opening and not from the rotation or the mirroring.
        const int closed = CellValue::Make(door.BlockIndex, 0, 9), open = CellValue::Make(door.BlockIndex, 0, 13);
        EXPECT_EQ(door.GetShadowStrength(open), 4);
        EXPECT_EQ(door.GetShadowStrength(closed), door.ShadowStrength);
        EXPECT_TRUE(door.IsFloodBarrier(closed));
        EXPECT_FALSE(door.IsFloodBarrier(open));
        EXPECT_TRUE(door.IsInteractive(nullptr, closed));
        EXPECT_TRUE(door.IsTransparent) << "the door below a door must not grow a third half";
    }

    TEST_F(HingedBlocksTest, PlacementFacesThePlayerAndAGatePlacedIsClosed)
    {
        auto& door = Block<Game::HingedDoorCBlock>();
        auto& gate = Block<Game::HingedPanelABlock>();
        // Without neighbours to look at (no terrain), only the view decides.
        const struct
        {
            // The rotation is the yaw in quarter turns, rounded to the nearest and wrapped to 0-3:
            // -Pi / 2 becomes 3, and Pi * 1.1 is 2.2 quarter turns and becomes 2. A door's closed
            // panel then stands on the player's side of the cell: at yaw 0 the view goes along -Z
            // and rotation 0 puts the panel at high Z.
            float yaw;
            int rotation;
        } cases[] = {{Pi, 2}, {-Pi / 2.0f, 3}, {0.0f, 0}, {Pi / 2.0f, 1}, {Pi * 1.1f, 2}};
        for (const auto& c : cases)
        {
            Placer placer(c.yaw);
            const Game::BlockPlacement placed =
                door.GetPlacement(nullptr, &placer.miner, CellValue::Make(door.BlockIndex, 0, 0), Hit(3, 4, 5, 4));
            EXPECT_EQ(placed.Value, CellValue::Make(door.BlockIndex, 0, c.rotation)) << c.yaw;
            EXPECT_EQ(placed.CellFace.X, 3);
            EXPECT_EQ(placed.CellFace.Y, 4);
            EXPECT_EQ(placed.CellFace.Face, 4);
            // The gate item's colour and the bits above it stay; it is placed closed and unmirrored.
            const int item = CellValue::Make(gate.BlockIndex, 0, 0x3FE00 | HingedPanelBlockBase::SetColour(0xF, 6));
            // The item comes in with all four hinge bits set, to show that placement replaces
            // them. Its data is 0x3FEDF, and at yaw Pi it becomes 0x3FED2: rotation 2, with the
            // open and mirror bits cleared.
            const Game::BlockPlacement gatePlaced = gate.GetPlacement(nullptr, &placer.miner, item, Hit(3, 4, 5, 4));
            EXPECT_EQ(CellValue::Data(gatePlaced.Value), 0x3FE00 | HingedPanelBlockBase::SetColour(c.rotation, 6))
                << c.yaw;
        }
    }

    TEST_F(HingedBlocksTest, GatesDropTheirColourAndPaintKeepsTheRest)
    {
        auto& gate = Block<Game::HingedPanelBBlock>();
        const int id = gate.BlockIndex;
        // Painted, open, mirrored: one item of that colour, unturned, closed and unmirrored.
        const int cell = CellValue::Make(id, 0, HingedPanelBlockBase::SetColour(8 | 4 | 3, 11));
        // The flag starts out false so that the check for true below proves that CollectDrops set
        // it. The cell's data is 0x17F and the drop's is 0x170, the colour without the hinge bits.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        gate.CollectDrops(nullptr, cell, 0, 0, drops, debris);
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(id, 0, HingedPanelBlockBase::SetColour(0, 11)));
        EXPECT_EQ(drops[0].Count, 1);
        EXPECT_TRUE(debris);

        // Painting replaces the old colour instead of merging with it: 0x17F with colour 2 becomes
        // 0x5F. Taking the paint off then leaves exactly 15, the hinge bits alone.
        const int repainted = gate.Paint(nullptr, cell, 2);
        EXPECT_EQ(gate.GetPaintColor(repainted), 2);
        EXPECT_EQ(CellValue::Data(repainted) & 15, 15);
        EXPECT_EQ(CellValue::Data(gate.Paint(nullptr, repainted, std::nullopt)), 15);
        EXPECT_EQ(gate.GetCategory(repainted), "Painted");
        EXPECT_EQ(gate.GetCategory(CellValue::Make(id, 0, 0)), gate.Category);

        // The catalogue lists the unpainted gate first and then the 16 colours in order, so colour
        // c is found at index c + 1. The size is asserted first because the loop indexes up to 16.
        const std::vector<int> catalogue = gate.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 17u);
        EXPECT_EQ(catalogue[0], CellValue::Make(id, 0, 0));
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(c + 1)],
                      CellValue::Make(id, 0, HingedPanelBlockBase::SetColour(0, c)));
    }

    TEST_F(HingedBlocksTest, OnlyTheLowerHalfOfADoorDrawsTheDoor)
    {
        BlockTests::MeshedCells cells;
        const int a = CellValue::Make(Game::HingedDoorABlock::Index, 0, 1);
        const int b = CellValue::Make(Game::HingedDoorBBlock::Index, 0, 1);
        // The mesh of a variant covers both cells of the door, so the lower cell must emit exactly
        // this many vertices and the upper one none; otherwise the door would be drawn twice.
        const int panelVertices = Block<Game::HingedDoorABlock>().VariantMeshes[1].Vertices.Count();
        cells.Set(2, 10, 2, a);
        cells.Set(2, 11, 2, a);
        EXPECT_EQ(cells.Emit(2, 10, 2)->SubsetAlphaTest->Vertices->Count(), panelVertices);
        EXPECT_EQ(cells.Emit(2, 11, 2)->SubsetAlphaTest->Vertices->Count(), 0) << "upper half";
        // A door of another kind above still counts as the upper half.
        cells.Set(2, 11, 2, b);
        // What the lower cell draws depends on the cell above it, so it is emitted anew after each
        // change there.
        EXPECT_EQ(cells.Emit(2, 10, 2)->SubsetAlphaTest->Vertices->Count(), panelVertices);
        // A lone half draws nothing of the door.
        cells.Set(2, 11, 2, 0);
        EXPECT_EQ(cells.Emit(2, 10, 2)->SubsetAlphaTest->Vertices->Count(), 0);
        // The iron gate goes to the cut-out pass, the field gate to the opaque one.
        cells.Set(5, 10, 5, CellValue::Make(Game::HingedPanelBBlock::Index, 0, 0));
        // The two gates stand side by side but are emitted separately, so the vertices counted for
        // each pass belong to one gate.
        cells.Set(6, 10, 5, CellValue::Make(Game::HingedPanelABlock::Index, 0, 0));
        EXPECT_GT(cells.Emit(5, 10, 5)->SubsetAlphaTest->Vertices->Count(), 0);
        EXPECT_EQ(cells.Emit(6, 10, 5)->SubsetAlphaTest->Vertices->Count(), 0);
        EXPECT_GT(cells.Emit(6, 10, 5)->SubsetOpaque->Vertices->Count(), 0);
    }
} // namespace HingedBlocksTests
