// The marker stones, the offering bowl, the camp banner, the campfire and the wild hive, built from
// the shipped models: their data bits, boxes, facings at placement, the stones' lean and tint per
// cell, the campfire's levels and the hive's drops.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/FourFacingTwoLayerModelBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/models/RandomTiltModelBlock.h"
#include "game/blocks/models/ScaledVariantModelBlock.h"
#include "game/blocks/models/TiltedTwoPartModelBlock.h"
#include "game/blocks/models/TrackedTwoFacingBlock.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace OutdoorModelBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Color;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::FourFacingTwoLayerModelBlock;
        using Game::RandomTiltModelBlock;
        using Game::ScaledVariantModelBlock;
        using Game::TiltedTwoPartModelBlock;
        using Game::TrackedTwoFacingBlock;

        constexpr float Pi = 3.14159265f;

        // Fills in just the cell face and a ray from the middle of the cell along +Z. Value and
        // Distance are not set here, so a test that comes to depend on either must set it itself.
        Game::TerrainRaycastHit Hit(int x, int y, int z, int face)
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace{x, y, z, face};
            hit.Ray = Engine::Ray3(
                Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, static_cast<float>(z) + 0.5f),
                Vector3(0, 0, 1));
            return hit;
        }

        // A placing creature looking down a little along the direction of the yaw (0 looks along -Z,
        // a quarter turn along -X).
        struct Placer
        {
            // Wires the chain a placement walks to find the view direction: miner to hub to model
            // to eye rotation. The pitch of -0.6 tips the view downwards, so the facing rules have
            // to cope with a direction that has a y part and a shortened horizontal part.
            explicit Placer(float yaw)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, -0.6f, 0.0f));
                // The hub and the miner are handed the addresses of sibling members, so a Placer
                // has to stay where it was built. A copy would still point into the first object.
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            // The order of declaration matters: members are destroyed last to first, so the miner
            // goes before the hub it points to, and the hub before its model.
            Game::CreatureModelComponent model;
            Game::CreatureHub hub;
            Game::MinerComponent miner;
        };

        // Compares the six bounds one by one, so a failure names the side that is off. The
        // tolerance takes up the rounding left by turning and scaling vertices.
        void ExpectBoxNear(const BoundingBox& a, const BoundingBox& b, const char* what)
        {
            EXPECT_NEAR(a.Min.X, b.Min.X, 1e-5f) << what;
            EXPECT_NEAR(a.Min.Y, b.Min.Y, 1e-5f) << what;
            EXPECT_NEAR(a.Min.Z, b.Min.Z, 1e-5f) << what;
            EXPECT_NEAR(a.Max.X, b.Max.X, 1e-5f) << what;
            EXPECT_NEAR(a.Max.Y, b.Max.Y, 1e-5f) << what;
            EXPECT_NEAR(a.Max.Z, b.Max.Z, 1e-5f) << what;
        }

        // The box turned a quarter turn about the cell's vertical centre line (+Z onto +X).
        BoundingBox QuarterTurned(const BoundingBox& b)
        {
            // (x, z) -> (z, 1 - x) about the centre (0.5, 0.5).
            return BoundingBox(Vector3(b.Min.Z, b.Min.Y, 1.0f - b.Max.X), Vector3(b.Max.Z, b.Max.Y, 1.0f - b.Min.X));
        }

        // Collects the drops for a block replaced by value 0 with a tool argument of 0, and copies
        // them into a vector in the order the block added them, which lets the tests compare entry
        // by entry.
        std::vector<Game::BlockDropEntry> Drops(Game::BlockType& block, int value, bool& debris)
        {
            Engine::GrowableList<Game::BlockDropEntry> list;
            debris = !debris;
            block.CollectDrops(nullptr, value, 0, 0, list, debris);
            std::vector<Game::BlockDropEntry> result;
            for (int i = 0; i < list.Count(); ++i)
                result.push_back(list[i]);
            return result;
        }

        // Adds typed block access and a geometry reset to the terrain fixture, which supplies Set,
        // Emit, Count and the geometry buffers. Each test gets a new fixture object, so a first
        // Emit needs no reset, while a later one in the same test does.
        class OutdoorModelBlocksTest : public BlockTests::BlockTerrainTest
        {
        protected:
            // Looks the block up at the type's own Index and casts to a reference, so a block of
            // another class at that index throws std::bad_cast here and does not give a wrong
            // object to the test.
            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
            // Emitted vertices add up in the subsets, so the tests empty them between two emits.
            // Without this a count would include the previous cell, and a check for zero vertices
            // would fail on leftovers.
            void ClearGeometry()
            {
                for (auto& subset : geometry.Subsets)
                    subset->Clear();
            }
        };
    } // namespace

    // The tests below write these indices as plain numbers when they build cell values. If a
    // content is renumbered, this test fails first and explains the failures of the others.
    TEST_F(OutdoorModelBlocksTest, TheBlocksHaveTheirContentIndices)
    {
        EXPECT_EQ(Block<RandomTiltModelBlock>().BlockIndex, 189);
        EXPECT_EQ(Block<FourFacingTwoLayerModelBlock>().BlockIndex, 132);
        EXPECT_EQ(Block<TrackedTwoFacingBlock>().BlockIndex, 167);
        EXPECT_EQ(Block<ScaledVariantModelBlock>().BlockIndex, 209);
        EXPECT_EQ(Block<TiltedTwoPartModelBlock>().BlockIndex, 400);
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStoneDataBits)
    {
        // The kind sits in bits 0-2 and the rotation in bit 3. Data 13 is binary 1101: the low
        // three bits give kind 5 and bit 3 gives rotation 1. 0x3FFF5 ends in 0101, so it reads as
        // kind 5, rotation 0, whatever the higher bits hold.
        struct Case
        {
            int Data, Kind, Rotation;
        };
        for (const Case& c :
             {Case{0, 0, 0}, Case{7, 7, 0}, Case{8, 0, 1}, Case{13, 5, 1}, Case{0x3FFF5, 5, 0}, Case{0x3FFFF, 7, 1}})
        {
            EXPECT_EQ(RandomTiltModelBlock::GetKind(c.Data), c.Kind) << c.Data;
            EXPECT_EQ(RandomTiltModelBlock::GetRotation(c.Data), c.Rotation) << c.Data;
        }
        // The setters rewrite their own bits only.
        struct SetCase
        {
            // The last case passes arguments too large for their fields. Kind 9 leaves 1 in the
            // low three bits and rotation 3 is cut to 1, so 0x20 becomes 0x20 + 1 + 8 = 0x29 and
            // bit 4 stays clear.
            int Data, Kind, Rotation, Expected;
        };
        for (const SetCase& c :
             {SetCase{0, 5, 1, 13}, SetCase{0x3FFF0, 2, 0, 0x3FFF2}, SetCase{15, 0, 0, 0}, SetCase{0x20, 9, 3, 0x29}})
            EXPECT_EQ(RandomTiltModelBlock::SetRotation(RandomTiltModelBlock::SetKind(c.Data, c.Kind), c.Rotation),
                      c.Expected)
                << c.Data;
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStoneMeshesBoxesAndValuesOutsideTheTable)
    {
        auto& stones = Block<RandomTiltModelBlock>();
        // The variant index is the data itself, 8 kinds times 2 orientations, so v = 13 is kind 5
        // in orientation 1.
        for (int v = 0; v < 16; ++v)
        {
            const BlockMesh& mesh = stones.VariantMeshes[static_cast<std::size_t>(v)];
            ASSERT_GT(mesh.Vertices.Count(), 0) << v;
            EXPECT_EQ(mesh.Sides, nullptr) << "drawn whole, variant " << v;
            // Its one box is the mesh's bounds, standing on the floor inside the cell.
            auto boxes = stones.GetCollisionBoxes(nullptr, CellValue::Make(189, 0, v));
            // Asserted, not just expected, because the next checks read boxes[0] and would run off
            // an empty span.
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBoxNear(boxes[0], mesh.CalculateBoundingBox(), "box of the mesh");
            EXPECT_NEAR(boxes[0].Min.Y, 0.0f, 1e-5f);
            EXPECT_GE(boxes[0].Min.X, 0.0f);
            EXPECT_LE(boxes[0].Max.X, 1.0f);
            // Kinds 4-7 are kinds 0-3 with the mound added; the item mesh matches the terrain mesh.
            if ((v & 7) >= 4)
            {
                // Taking 4 off the index clears the mound bit and keeps the orientation, so v = 13
                // is compared with v = 9: the same stone, turned the same way, without its mound.
                EXPECT_GT(mesh.Vertices.Count(),
                          stones.VariantMeshes[static_cast<std::size_t>(v - 4)].Vertices.Count());
            }
            EXPECT_EQ(stones.ItemMeshes[static_cast<std::size_t>(v)].Vertices.Count(), mesh.Vertices.Count());
        }
        // The four shapes differ.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
            {
                // Orientation 0 of the four plain kinds, taken in six pairs. It is enough for two
                // stones to differ in one coordinate of their upper corner by at least 1e-4.
                BoundingBox ba = stones.VariantMeshes[static_cast<std::size_t>(a)].CalculateBoundingBox();
                BoundingBox bb = stones.VariantMeshes[static_cast<std::size_t>(b)].CalculateBoundingBox();
                EXPECT_FALSE(std::fabs(ba.Max.X - bb.Max.X) < 1e-4f && std::fabs(ba.Max.Y - bb.Max.Y) < 1e-4f &&
                             std::fabs(ba.Max.Z - bb.Max.Z) < 1e-4f)
                    << a << " and " << b;
            }
        // Orientation 1 is orientation 0 a quarter turn further.
        for (int k = 0; k < 8; ++k)
            ExpectBoxNear(stones.GetCollisionBoxes(nullptr, CellValue::Make(189, 0, k + 8))[0],
                          QuarterTurned(stones.GetCollisionBoxes(nullptr, CellValue::Make(189, 0, k))[0]),
                          "turned box");
        // Data 16 and above: the unit box and no geometry.
        for (int data : {16, 0x25, 0x3FFFF})
        {
            // 16 is the first value past the table. 0x25 has a valid low part, kind 5, but a
            // higher bit set: it shows that the whole data word is compared with the table size
            // and is not masked down to a variant.
            auto boxes = stones.GetCollisionBoxes(nullptr, CellValue::Make(189, 0, data));
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBoxNear(boxes[0], BoundingBox(0, 0, 0, 1, 1, 1), "default box");
            // Dirt below gives the cell soft ground, so the empty result for these values is
            // checked in a place where a valid stone would lean and be drawn.
            Set(2, 60, 2, 2);
            Set(2, 61, 2, 189, data);
            ClearGeometry();
            Emit(2, 61, 2);
            EXPECT_EQ(Count(geometry.SubsetOpaque), 0) << data;
        }
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStoneOrientationFromTheView)
    {
        struct Case
        {
            // The orientation is 1 when |x| is at least |z|, else 0. Signs and the y part play no
            // role: (0.6, 0.7, -0.4) gives 1 since 0.6 > 0.4. Ties go to 1, which covers the exact
            // diagonals and a look straight down, where both are 0.
            Vector3 Direction;
            int Orientation;
        };
        const float d = std::sqrt(0.5f);
        for (const Case& c :
             {Case{Vector3(0, 0, -1), 0}, Case{Vector3(0, 0, 1), 0}, Case{Vector3(1, 0, 0), 1},
              Case{Vector3(-1, 0, 0), 1}, Case{Vector3(d, 0, d), 1}, Case{Vector3(-d, 0, -d), 1},
              Case{Vector3(0.3f, -0.5f, -0.8f), 0}, Case{Vector3(0.6f, 0.7f, -0.4f), 1}, Case{Vector3(0, -1, 0), 1}})
            EXPECT_EQ(RandomTiltModelBlock::OrientationFor(c.Direction), c.Orientation)
                << c.Direction.X << ", " << c.Direction.Z;

        // Placement writes bit 3 and keeps the kind and every other data bit of the item.
        auto& stones = Block<RandomTiltModelBlock>();
        // Yaw -Pi/2 looks along +X, so orientation 1 sets bit 3: 5 becomes 13 and 0x35 becomes
        // 0x3D. Yaw Pi looks along +Z and clears it: 0x3FFFF becomes 0x3FFF7. 0x28 already has bit
        // 3 set and stays as it is.
        struct PlaceCase
        {
            float Yaw;
            int ItemData, Placed;
        };
        for (const PlaceCase& c :
             {PlaceCase{0.0f, 5, 5}, PlaceCase{-Pi / 2.0f, 5, 13}, PlaceCase{Pi / 2.0f, 0x28, 0x28},
              PlaceCase{Pi, 0x3FFFF, 0x3FFF7}, PlaceCase{-Pi / 2.0f, 0x35, 0x3D}})
        {
            Placer placer(c.Yaw);
            // The stone goes into the cell of the hit with the face unchanged. The placement gets
            // no terrain, so its result can depend on nothing but the miner's view, the item value
            // and the hit.
            Game::BlockPlacement placed =
                stones.GetPlacement(nullptr, &placer.miner, CellValue::Make(189, 0, c.ItemData), Hit(3, 7, 4, 4));
            EXPECT_EQ(placed.Value, CellValue::Make(189, 0, c.Placed)) << c.Yaw << " " << c.ItemData;
            EXPECT_EQ(placed.CellFace.X, 3);
            EXPECT_EQ(placed.CellFace.Y, 7);
            EXPECT_EQ(placed.CellFace.Face, 4);
        }
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStoneDropsAndCatalogue)
    {
        auto& stones = Block<RandomTiltModelBlock>();
        for (int data : {0, 9, 15, 0x30, 0x3FFFF})
        {
            bool debris = false;
            // The broken cell carries 9 in its light bits and the expected drop has 0 there.
            // Otherwise equal stones from bright and dark places would be different item values.
            std::vector<Game::BlockDropEntry> drops = Drops(stones, CellValue::Make(189, 9, data), debris);
            ASSERT_EQ(drops.size(), 1u);
            EXPECT_EQ(drops[0].Value, CellValue::Make(189, 0, data)) << "the whole data word, orientation included";
            EXPECT_EQ(drops[0].Count, 1);
            EXPECT_TRUE(debris);
        }
        std::vector<int> catalogue = stones.EnumerateCatalogValues();
        // One entry per kind, in ascending order and all in orientation 0, since the orientation
        // is chosen again at placement.
        ASSERT_EQ(catalogue.size(), 8u);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(k)], CellValue::Make(189, 0, k));
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStoneLooksTheSameInTheSameCell)
    {
        // Off soft ground: upright; white, or the sandy colour over sand and sandstone, whatever lies below.
        struct Case
        {
            int Below;
            Color Expected;
        };
        for (const Case& c : {Case{0, Color::White}, Case{3, Color::White}, Case{7, Color(217, 206, 123)},
                              Case{4, Color(217, 206, 123)}, Case{52, Color(217, 206, 123)}})
        {
            // The last argument says whether the ground is soft. With false the coordinates have
            // no effect on the result, while the content below still picks the tint, so a stone
            // can be sandy without leaning.
            RandomTiltModelBlock::CellLook look = RandomTiltModelBlock::LookAt(5, 60, -3, 0, c.Below, false);
            EXPECT_EQ(look.Color, c.Expected) << c.Below;
            EXPECT_EQ(look.Transform, Engine::Matrix::Identity) << c.Below;
        }

        // On soft ground the lean, turn and weathering follow the hash of x + 172 y + 18271 z (wrapping).
        struct Cell
        {
            // The cells cover negative coordinates and both orientations, as the lean's axis
            // depends on the orientation while the angles come from the cell alone.
            int X, Y, Z, Rotation;
        };
        for (const Cell& c :
             {Cell{0, 0, 0, 0}, Cell{5, 60, -3, 0}, Cell{-17, 200, 40000, 1}, Cell{123456, 255, -99999, 1}})
        {
            // Summed in unsigned arithmetic, where wrapping is defined; a signed sum could
            // overflow for far cells. For (5, 60, -3) it is 5 + 10320 - 54813, which as a signed
            // number is -44488, the value that gets hashed.
            const std::uint32_t sum = static_cast<std::uint32_t>(c.X) + 172u * static_cast<std::uint32_t>(c.Y) +
                                      18271u * static_cast<std::uint32_t>(c.Z);
            // The low 16 bits of the hash are kept and three groups of four bits are used: bits
            // 0-3 for the lean, 4-7 for the turn and 8-11 for the weathering. This keeps the three
            // independent of one another.
            const int h = Engine::MathHelpers::Hash(static_cast<std::int32_t>(sum)) & 0xFFFF;
            // Maps 0..15 onto -0.2..0.2 radians. As 7.5 lies between two whole numbers, no group
            // of bits gives exactly zero: 7 gives about -0.013 and 8 about +0.013, so a stone on
            // soft ground leans at least slightly.
            const float lean = (static_cast<float>(h % 16) / 7.5f - 1.0f) * 0.2f;
            const float turn = (static_cast<float>((h >> 4) % 16) / 7.5f - 1.0f) * 0.1f;
            // Runs from 0 to 1 and is squared in the colour below, which favours light weathering:
            // a group value of 8 gives f = 0.533 but moves the colour only 0.284 of the way.
            const float f = static_cast<float>((h >> 8) % 16) / 15.0f;
            RandomTiltModelBlock::CellLook look = RandomTiltModelBlock::LookAt(c.X, c.Y, c.Z, c.Rotation, 2, true);
            EXPECT_EQ(look.Color, Color::Lerp(Color::White, Color(255, 233, 199), f * f)) << c.X;
            // Same cell, but with sand below: the hash and so f are unchanged, and only the two
            // ends of the blend differ. Here just the red part moves, from 217 to 229.
            RandomTiltModelBlock::CellLook sandy = RandomTiltModelBlock::LookAt(c.X, c.Y, c.Z, c.Rotation, 7, true);
            EXPECT_EQ(sandy.Color, Color::Lerp(Color(217, 206, 123), Color(229, 206, 123), f * f)) << c.X;
            // The floor's centre stays; the top of the centre line leans by the angle about X (facing 0) or
            // Z (facing 1), then turns.
            Vector3 foot = Vector3::Transform(Vector3(0.5f, 0.0f, 0.5f), look.Transform);
            // Lean and turn both pivot on the middle of the cell's floor. If they pivoted on the
            // cell's origin, the stone would slide off its place as it leans.
            EXPECT_NEAR(foot.X, 0.5f, 1e-6f);
            EXPECT_NEAR(foot.Y, 0.0f, 1e-6f);
            EXPECT_NEAR(foot.Z, 0.5f, 1e-6f);
            Vector3 top = Vector3::Transform(Vector3(0.5f, 1.0f, 0.5f), look.Transform);
            EXPECT_NEAR(top.Y, std::cos(lean), 1e-5f) << c.X;
            // The turn is about the vertical line through the same pivot, so it changes neither
            // the height nor this distance. Both checks therefore see the lean alone: at 0.2
            // radians the top stands at 0.980 and 0.199 to the side.
            const float sideways = std::sqrt((top.X - 0.5f) * (top.X - 0.5f) + (top.Z - 0.5f) * (top.Z - 0.5f));
            EXPECT_NEAR(sideways, std::fabs(std::sin(lean)), 1e-5f) << c.X;
            // A point on the floor off the centre turns by the turn angle only.
            Vector3 side = Vector3::Transform(Vector3(1.0f, 0.0f, 0.5f), look.Transform) - Vector3(0.5f, 0.0f, 0.5f);
            // Only for facing 0, where the lean is about X and leaves this offset along X
            // untouched. For facing 1 the lean is about Z and would tip the point off the floor,
            // mixing both angles.
            if (c.Rotation == 0)
            {
                // A positive turn about Y carries +X towards -Z, hence the minus sign on z.
                EXPECT_NEAR(std::atan2(-side.Z, side.X), turn, 1e-5f) << c.X;
            }
            // The same cell always looks the same.
            RandomTiltModelBlock::CellLook again = RandomTiltModelBlock::LookAt(c.X, c.Y, c.Z, c.Rotation, 2, true);
            // Exact equality is meant here: the look is worked out anew from the cell, and a stone
            // must not shift or change colour when its surroundings are drawn again.
            EXPECT_EQ(again.Transform, look.Transform);
            EXPECT_EQ(again.Color, look.Color);
        }
    }

    TEST_F(OutdoorModelBlocksTest, MarkerStonesLeanOnlyOnSoftGround)
    {
        // The emit checks below rest on these ground types: type 1 makes a stone lean, type 0
        // leaves it upright.
        EXPECT_EQ(BlockRegistry::Block(2)->GroundType, 1) << "dirt";
        EXPECT_EQ(BlockRegistry::Block(8)->GroundType, 1) << "grass";
        EXPECT_EQ(BlockRegistry::Block(7)->GroundType, 1) << "sand";
        EXPECT_EQ(BlockRegistry::Block(3)->GroundType, 0) << "granite";
        auto& stones = Block<RandomTiltModelBlock>();
        // Data 1 is kind 1 in orientation 0, so this mesh belongs to the value 189 with data 1 set
        // below.
        const BlockMesh& mesh = stones.VariantMeshes[1];
        // On granite the stone stands as built, in white light.
        Set(4, 70, 6, 3);
        Set(4, 71, 6, 189, 1);
        Emit(4, 71, 6);
        // Must hold before the loop, which reads the emitted vertices by the mesh's index. Equal
        // counts also mean that nothing else was written to the opaque subset.
        ASSERT_EQ(Count(geometry.SubsetOpaque), mesh.Vertices.Count());
        for (int i = 0; i < mesh.Vertices.Count(); ++i)
        {
            // Vertices are expected in the order of the mesh, so the i-th emitted one can be
            // checked against the i-th mesh position moved to the cell.
            const Game::TerrainVertex& v = (*geometry.SubsetOpaque->Vertices)[i];
            EXPECT_FLOAT_EQ(v.X, 4.0f + mesh.Vertices[i].Position.X);
            EXPECT_FLOAT_EQ(v.Y, 71.0f + mesh.Vertices[i].Position.Y);
            EXPECT_FLOAT_EQ(v.Z, 6.0f + mesh.Vertices[i].Position.Z);
        }
        // On grass it leans as the cell's hash says.
        ClearGeometry();
        // Only the block below changes; the stone at height 71 is left as set. What differs from
        // the first emit is therefore due to the ground.
        Set(4, 70, 6, 8);
        Emit(4, 71, 6);
        ASSERT_EQ(Count(geometry.SubsetOpaque), mesh.Vertices.Count());
        const Engine::Matrix lean = RandomTiltModelBlock::LookAt(4, 71, 6, 0, 8, true).Transform;
        // Guards the loop below: with an identity transform a stone that ignored the lean would
        // pass it as well.
        ASSERT_NE(lean, Engine::Matrix::Identity) << "this cell's hash leans it";
        for (int i = 0; i < mesh.Vertices.Count(); ++i)
        {
            const Game::TerrainVertex& v = (*geometry.SubsetOpaque->Vertices)[i];
            // The lean is applied in cell coordinates, before the cell's position is added. The
            // other way round, the stone would swing about a point far from its own foot.
            Vector3 p = Vector3::Transform(mesh.Vertices[i].Position, lean);
            EXPECT_NEAR(v.X, 4.0f + p.X, 1e-4f);
            EXPECT_NEAR(v.Y, 71.0f + p.Y, 1e-4f);
            EXPECT_NEAR(v.Z, 6.0f + p.Z, 1e-4f);
        }
    }

    TEST_F(OutdoorModelBlocksTest, OfferingBowlFacesTheWayThePlacerLooks)
    {
        auto& bowl = Block<FourFacingTwoLayerModelBlock>();
        struct Case
        {
            // The facings count +Z, +X, -Z, -X as 0 to 3, unlike the common table, in which -Z is
            // 0. The two yaws of Pi/4 lie between neighbouring directions and go to the lower
            // number: 2 over 3, and 1 over 2.
            float Yaw;
            int Facing;
        };
        // Yaw 0 looks along -Z, a quarter turn along -X, minus a quarter along +X, a half along +Z.
        for (const Case& c : {Case{0.0f, 2}, Case{Pi / 2.0f, 3}, Case{-Pi / 2.0f, 1}, Case{Pi, 0}, Case{Pi / 4.0f, 2},
                              Case{-Pi / 4.0f, 1}})
        {
            Placer placer(c.Yaw);
            // Whatever the held value: content 132, data bits above the facing 0.
            for (int held : {CellValue::Make(132, 0, 0), CellValue::Make(132, 5, 0x3FFFF), CellValue::Make(3, 0, 2)})
            {
                // The held value contributes nothing to the result: its light bits, its data and
                // even another content, as with 3, are replaced by content 132 and the facing.
                Game::BlockPlacement placed = bowl.GetPlacement(nullptr, &placer.miner, held, Hit(1, 9, 2, 0));
                EXPECT_EQ(placed.Value, CellValue::Make(132, 0, c.Facing)) << c.Yaw;
                EXPECT_EQ(placed.CellFace.Face, 0);
            }
        }
        // The first largest score wins: exactly between +Z and +X gives +Z; straight down gives +Z.
        const float d = std::sqrt(0.5f);
        // The tie rule is tried with exact directions here, because directions that come from a
        // yaw carry rounding from the sine and cosine.
        EXPECT_EQ(Game::ModelBlockRecipe::HorizontalFacing(Vector3(d, 0, d), FourFacingTwoLayerModelBlock::FacingTable),
                  0);
        EXPECT_EQ(
            Game::ModelBlockRecipe::HorizontalFacing(Vector3(0, -1, 0), FourFacingTwoLayerModelBlock::FacingTable), 0);
        // Facing uses the low two bits: 0x3FFFC has them clear, so setting 2 gives 0x3FFFE and the
        // higher bits stay.
        EXPECT_EQ(FourFacingTwoLayerModelBlock::SetFacing(0x3FFFC, 2), 0x3FFFE);
        EXPECT_EQ(FourFacingTwoLayerModelBlock::GetFacing(0x3FFFD), 1);
    }

    TEST_F(OutdoorModelBlocksTest, OfferingBowlGlowsInsideAndCollidesWithOneBox)
    {
        auto& bowl = Block<FourFacingTwoLayerModelBlock>();
        const BoundingBox box0 = bowl.VariantMeshes[0].CalculateBoundingBox();
        for (int data : {0, 1, 2, 3, 4, 0x3FFFF})
        {
            // Data 4 and 0x3FFFF lie past the four facings and are not drawn, yet they keep this
            // box, so such a cell can still be hit.
            auto boxes = bowl.GetCollisionBoxes(nullptr, CellValue::Make(132, 0, data));
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBoxNear(boxes[0], box0, "every facing has the box of facing 0");
        }
        for (int r = 0; r < 4; ++r)
        {
            const BlockMesh& mesh = bowl.VariantMeshes[static_cast<std::size_t>(r)];
            EXPECT_EQ(mesh.Sides, nullptr);
            // Each mesh is two layers of equal size, one after the other: the lit bowl first, then
            // the glowing one. Vertex i of the first layer matches vertex i + half of the second,
            // and the indices are split the same way.
            const int half = mesh.Vertices.Count() / 2;
            ASSERT_EQ(half * 2, mesh.Vertices.Count());
            const int halfIndices = mesh.Indices.Count() / 2;
            for (int i = 0; i < half; ++i)
            {
                const Game::BlockMeshVertex& lit = mesh.Vertices[i];
                const Game::BlockMeshVertex& glow = mesh.Vertices[i + half];
                EXPECT_FALSE(lit.IsEmissive);
                EXPECT_TRUE(glow.IsEmissive);
                EXPECT_EQ(glow.Color, Color::White);
                EXPECT_LE(lit.Color.R(), 232);
                EXPECT_EQ(lit.Position, glow.Position);
            }
            // The glowing layer's triangles wind the other way.
            auto normal = [&mesh](int first)
            {
                // The normal is left unnormalised, so its direction shows the winding and its
                // length is twice the triangle's area.
                const Vector3 a = mesh.Vertices[mesh.Indices[first]].Position;
                const Vector3 b = mesh.Vertices[mesh.Indices[first + 1]].Position;
                const Vector3 c = mesh.Vertices[mesh.Indices[first + 2]].Position;
                return Vector3::Cross(b - a, c - a);
            };
            for (int t = 0; t < halfIndices / 3; ++t)
            {
                const Vector3 lit = normal(3 * t), glow = normal(halfIndices + 3 * t);
                // A negative product means opposite normals. Together with the equal length
                // checked next, it shows the same triangle seen from its other side. A triangle
                // without area would fail, as its product is 0.
                EXPECT_LT(Vector3::Dot(lit, glow), 0.0f) << "triangle " << t;
                EXPECT_NEAR(glow.Length(), lit.Length(), 1e-6f);
            }
            // Each mesh is checked against the one before it, so the quarter turns add up from
            // facing 0, which has no predecessor.
            if (r > 0)
                ExpectBoxNear(mesh.CalculateBoundingBox(),
                              QuarterTurned(bowl.VariantMeshes[static_cast<std::size_t>(r - 1)].CalculateBoundingBox()),
                              "each facing a quarter turn further");
        }
        // Emitted into the cut-out pass; data 4 and above emit nothing.
        Set(3, 50, 3, 132, 3);
        // Data 3 is the last valid facing and 4, used below, the first value past it, so the two
        // emits test both sides of the limit.
        Emit(3, 50, 3);
        EXPECT_EQ(Count(geometry.SubsetAlphaTest), bowl.VariantMeshes[3].Vertices.Count());
        EXPECT_EQ(Count(geometry.SubsetOpaque), 0);
        ClearGeometry();
        Set(3, 50, 3, 132, 4);
        Emit(3, 50, 3);
        EXPECT_EQ(Count(geometry.SubsetAlphaTest), 0);
    }

    TEST_F(OutdoorModelBlocksTest, CampBannerFacingAndTheLimitOfEight)
    {
        struct Case
        {
            // Facing 0 needs |x| strictly greater than |z|; everything else is 1. (-0.9, -0.3,
            // 0.2) gives 0, while the diagonals and straight down are ties and give 1. The numbers
            // are the reverse of the marker stone's for the same view.
            Vector3 Direction;
            int Facing;
        };
        const float d = std::sqrt(0.5f);
        for (const Case& c :
             {Case{Vector3(1, 0, 0), 0}, Case{Vector3(-0.9f, -0.3f, 0.2f), 0}, Case{Vector3(0, 0, -1), 1},
              Case{Vector3(d, 0, d), 1}, Case{Vector3(-d, -0.5f, d), 1}, Case{Vector3(0, -1, 0), 1}})
            EXPECT_EQ(TrackedTwoFacingBlock::FacingFor(c.Direction), c.Facing)
                << c.Direction.X << ", " << c.Direction.Z;

        // The held value keeps its content and light bits; its data becomes the facing.
        struct PlaceCase
        {
            // Tracked is the number already standing. Seven still allows one more, which makes
            // eight; from 8 on the placement is refused, and 12 shows that a count above the limit
            // is refused too.
            int Held, Tracked;
            Vector3 Direction;
            int Expected;
        };
        // Light 7 and data 0x2A5 are both non-zero, so the cases can tell what is kept from what
        // is replaced: the light survives, the whole data word gives way to the facing.
        const int held = CellValue::Make(167, 7, 0x2A5);
        Game::PlayerGuiComponent gui;
        for (const PlaceCase& c :
             {PlaceCase{held, 0, Vector3(1, 0, 0), CellValue::Make(167, 7, 0)},
              PlaceCase{held, 7, Vector3(0, 0, 1), CellValue::Make(167, 7, 1)},
              PlaceCase{CellValue::Make(167, 0, 0), 3, Vector3(-1, 0, 0), CellValue::Make(167, 0, 0)},
              PlaceCase{held, 8, Vector3(1, 0, 0), 0}, PlaceCase{held, 12, Vector3(0, 0, 1), 0}})
        {
            // The outcome is the same with and without a player's gui, so a refusal has to cope
            // with a null one.
            for (Game::PlayerGuiComponent* player : {static_cast<Game::PlayerGuiComponent*>(nullptr), &gui})
            {
                // The count and the direction are passed in directly, which lets the limit be
                // tried without building a world of eight banners.
                Game::BlockPlacement placed =
                    TrackedTwoFacingBlock::Place(c.Held, Hit(2, 3, 4, 1), c.Direction, c.Tracked, player);
                EXPECT_EQ(placed.Value, c.Expected) << c.Tracked;
                if (c.Expected != 0)
                    EXPECT_EQ(placed.CellFace.Face, 1);
                else
                {
                    // Refused: nothing and an all-zero cell face.
                    EXPECT_EQ(placed.CellFace.X, 0);
                    EXPECT_EQ(placed.CellFace.Y, 0);
                    EXPECT_EQ(placed.CellFace.Z, 0);
                    EXPECT_EQ(placed.CellFace.Face, 0);
                }
            }
        }
        // A miner outside any world cannot place one: a clear error, not a crash.
        Placer loose(0.0f);
        // Unlike the static function above, this path has to find the count by itself. The miner
        // belongs to no project, so it cannot, and the exception must come before a value is
        // returned.
        EXPECT_THROW(Block<TrackedTwoFacingBlock>().GetPlacement(nullptr, &loose.miner, held, Hit(0, 1, 0, 4)),
                     Engine::InvalidOperationException);
    }

    TEST_F(OutdoorModelBlocksTest, CampBannerBoxesAndItem)
    {
        auto& banner = Block<TrackedTwoFacingBlock>();
        for (int facing = 0; facing < 2; ++facing)
        {
            // Here each facing has the box of its own mesh, unlike the offering bowl, which uses
            // the box of facing 0 throughout.
            auto boxes = banner.GetCollisionBoxes(nullptr, CellValue::Make(167, 0, facing));
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBoxNear(boxes[0], banner.VariantMeshes[static_cast<std::size_t>(facing)].CalculateBoundingBox(),
                          "the mesh's box");
            EXPECT_EQ(banner.GetInteractionBoxes(nullptr, CellValue::Make(167, 0, facing)).size(), 1u);
        }
        ExpectBoxNear(banner.GetCollisionBoxes(nullptr, CellValue::Make(167, 0, 1))[0],
                      QuarterTurned(banner.GetCollisionBoxes(nullptr, CellValue::Make(167, 0, 0))[0]),
                      "facing 1 turned a quarter");
        // Drawn from both sides: every triangle twice, and none dropped for a neighbour.
        const BlockMesh& mesh = banner.VariantMeshes[0];
        // A reference mesh with each triangle once. The identity transform is enough, since
        // placing the model changes positions but not the number of indices.
        BlockMesh oneSided;
        Game::ModelBlockRecipe::AddPart(
            oneSided,
            Game::ModelBlockRecipe::GetMesh(TrackedTwoFacingBlock::ModelName, TrackedTwoFacingBlock::MeshName),
            Engine::Matrix::Identity);
        EXPECT_EQ(mesh.Indices.Count(), 2 * oneSided.Indices.Count());
        EXPECT_EQ(mesh.Sides, nullptr);
        // Other data: no boxes, no geometry.
        for (int data : {2, 3, 0x3FFFF})
        {
            // Values past the two facings have no box at all, so nothing collides with them. The
            // marker stone differs here: it falls back to the unit box.
            EXPECT_TRUE(banner.GetCollisionBoxes(nullptr, CellValue::Make(167, 0, data)).empty()) << data;
            ClearGeometry();
            Set(6, 40, 6, 167, data);
            Emit(6, 40, 6);
            EXPECT_EQ(Count(geometry.SubsetOpaque), 0) << data;
        }
        ClearGeometry();
        Set(6, 40, 6, 167, 1);
        Emit(6, 40, 6);
        EXPECT_EQ(Count(geometry.SubsetOpaque), banner.VariantMeshes[1].Vertices.Count());
        // The item: the model 1.5 times as large and a quarter lower.
        BoundingBox model = mesh.CalculateBoundingBox(Engine::Matrix::CreateTranslation(-0.5f, 0.0f, -0.5f));
        BoundingBox item = banner.ItemMesh.CalculateBoundingBox();
        // The scaling comes first and the lowering after it. A model point at height 1 ends at 1.5
        // - 0.25 = 1.25; lowered first, it would end at 1.125.
        EXPECT_NEAR(item.Min.Y, 1.5f * model.Min.Y - 0.25f, 1e-5f);
        EXPECT_NEAR(item.Max.Y, 1.5f * model.Max.Y - 0.25f, 1e-5f);
        EXPECT_NEAR(item.Max.Z - item.Min.Z, 1.5f * (model.Max.Z - model.Min.Z), 1e-5f);
    }

    TEST_F(OutdoorModelBlocksTest, CampfireLevels)
    {
        auto& fire = Block<ScaledVariantModelBlock>();
        // Light by level: none cold, then 8 rising by one every two levels to 15; active and hot above 0.
        const int light[16] = {0, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15};
        for (int level = 0; level < 16; ++level)
        {
            const int value = CellValue::Make(209, 0, level);
            // Above 0 the table equals 8 + level / 2 in whole numbers: level 1 gives 8, level 6
            // gives 11 and level 15 gives 8 + 7 = 15.
            EXPECT_EQ(fire.GetEmittedLight(value), light[level]) << level;
            EXPECT_EQ(fire.IsActive(value), level > 0) << level;
            EXPECT_EQ(fire.GetHeatLevel(value), level > 0 ? fire.HeatLevel : 0.0f) << level;
        }
        EXPECT_GT(fire.HeatLevel, 0.0f);
        // Past the table: not drawn, no boxes, yet lit, hot and active.
        for (int data : {16, 0x3FFFF})
        {
            const int value = CellValue::Make(209, 0, data);
            // The light stops at 15. The rule for valid levels would already give 16 at data 16.
            EXPECT_EQ(fire.GetEmittedLight(value), 15);
            EXPECT_TRUE(fire.IsActive(value));
            EXPECT_EQ(fire.GetHeatLevel(value), fire.HeatLevel);
            EXPECT_TRUE(fire.GetCollisionBoxes(nullptr, value).empty());
            ClearGeometry();
            Set(1, 30, 1, 209, data);
            Emit(1, 30, 1);
            EXPECT_EQ(Count(geometry.SubsetOpaque), 0);
        }
        // Set down, it always burns at level 3.
        Placer placer(1.0f);
        // Neither the level, the light bits nor the content of the held value reaches the result,
        // so a cold fire and one at level 15 are set down alike.
        for (int held : {CellValue::Make(209, 0, 0), CellValue::Make(209, 3, 15), CellValue::Make(2, 0, 0)})
        {
            Game::BlockPlacement placed = fire.GetPlacement(nullptr, &placer.miner, held, Hit(5, 6, 7, 4));
            EXPECT_EQ(placed.Value, CellValue::Make(209, 0, 3));
            EXPECT_EQ(placed.CellFace.Y, 6);
        }
    }

    TEST_F(OutdoorModelBlocksTest, CampfireGrowsAndTurnsWithItsLevel)
    {
        auto& fire = Block<ScaledVariantModelBlock>();
        struct Case
        {
            // Level 0 has a scale of its own, 3. The others follow 1.5 + 2.5 * level / 15, so
            // level 6 gives 2.5 and level 15 gives 4. The turn is one quarter per level and is not
            // reduced to a full circle: level 15 gives 15 quarters.
            int Level;
            float Scale, Turns;
        };
        for (const Case& c :
             {Case{0, 3.0f, 0.0f}, Case{1, 1.5f + 2.5f / 15.0f, 1.0f}, Case{6, 2.5f, 6.0f}, Case{15, 4.0f, 15.0f}})
        {
            EXPECT_NEAR(ScaledVariantModelBlock::LevelScale(c.Level), c.Scale, 1e-6f) << c.Level;
            EXPECT_NEAR(ScaledVariantModelBlock::LevelTurn(c.Level), c.Turns * Pi / 2.0f, 1e-5f) << c.Level;
        }
        const Game::ModelMeshSource base =
            Game::ModelBlockRecipe::GetMesh(ScaledVariantModelBlock::ModelName, ScaledVariantModelBlock::BaseMeshName);
        // The logs at their authored size, used as the measure for the scale at level 0 and for
        // the vertex count that the flames add to.
        BlockMesh baseOnly;
        Game::ModelBlockRecipe::AddPart(baseOnly, base, Engine::Matrix::Identity);
        const BoundingBox baseBox = baseOnly.CalculateBoundingBox();
        // Level 0: the logs alone, three times their size, centred in the cell.
        const BlockMesh& cold = fire.VariantMeshes[0];
        EXPECT_EQ(cold.Vertices.Count(), baseOnly.Vertices.Count());
        BoundingBox coldBox = cold.CalculateBoundingBox();
        EXPECT_NEAR(coldBox.Max.Y, 3.0f * baseBox.Max.Y, 1e-5f);
        // The two ends add up to 1 when the middle lies at 0.5, whatever the width, so the
        // centring is checked apart from the scale.
        EXPECT_NEAR(coldBox.Min.X + coldBox.Max.X, 1.0f, 1e-5f);
        EXPECT_NEAR(coldBox.Min.Z + coldBox.Max.Z, 1.0f, 1e-5f);
        float previousHeight = 0.0f;
        for (int level = 0; level < 16; ++level)
        {
            const BlockMesh& mesh = fire.VariantMeshes[static_cast<std::size_t>(level)];
            EXPECT_EQ(mesh.Sides, nullptr);
            if (level > 0)
            {
                EXPECT_GT(mesh.Vertices.Count(), baseOnly.Vertices.Count()) << "flames and logs, level " << level;
            }
            // The box spans the cell across and the fire's height.
            auto boxes = fire.GetCollisionBoxes(nullptr, CellValue::Make(209, 0, level));
            ASSERT_EQ(boxes.size(), 1u);
            BoundingBox meshBox = mesh.CalculateBoundingBox();
            // Only the height follows the mesh. Across, the box fills the cell at every level,
            // although a low fire is drawn narrower.
            ExpectBoxNear(boxes[0], BoundingBox(Vector3(0, meshBox.Min.Y, 0), Vector3(1, meshBox.Max.Y, 1)),
                          "level box");
            // Growth is compared from level 2 on. Level 0 has its own, larger scale, so the height
            // at level 1 is not measured against it.
            if (level > 1)
            {
                EXPECT_GT(meshBox.Max.Y, previousHeight) << level;
            }
            // Stored for every level, including 0 and 1, so that level 2 is compared with level 1.
            previousHeight = meshBox.Max.Y;
            EXPECT_LE(meshBox.Max.X, 1.0f + 1e-5f) << level;
            EXPECT_GE(meshBox.Min.X, -1e-5f) << level;
        }
        // Level 15 is turned three quarter turns: the same as level 3's turn, four times the size.
        BoundingBox top = fire.VariantMeshes[15].CalculateBoundingBox();
        EXPECT_NEAR(top.Min.X + top.Max.X, 1.0f, 1e-5f);
    }

    TEST_F(OutdoorModelBlocksTest, WildHiveDropsByItsData)
    {
        auto& hive = Block<TiltedTwoPartModelBlock>();
        struct Case
        {
            // The experience is 10 + 4 * data: 18 at 2, 22 at 3 and 50 at 10. The queen appears
            // from 3 on, with 2 as the last value without one. Wax and straw stay the same.
            int Data, Wax, Experience, Queens, Straw;
        };
        for (const Case& c : {Case{0, 3, 10, 0, 2}, Case{2, 3, 18, 0, 2}, Case{3, 3, 22, 1, 2}, Case{10, 3, 50, 1, 2}})
        {
            bool debris = true;
            std::vector<Game::BlockDropEntry> drops = Drops(hive, CellValue::Make(400, 12, c.Data), debris);
            EXPECT_FALSE(debris) << "no debris";
            // Data 0 gives 3 + 10 + 0 + 2 = 15 entries. The size has to match before the loop,
            // which uses the same index for both lists.
            ASSERT_EQ(static_cast<int>(drops.size()), c.Wax + c.Experience + c.Queens + c.Straw) << c.Data;
            // The order counts as well as the amounts: wax, experience, queen, straw. A count of 0
            // inserts nothing, so no gap is left for a missing queen.
            std::vector<int> expected;
            expected.insert(expected.end(), static_cast<std::size_t>(c.Wax), 79);
            expected.insert(expected.end(), static_cast<std::size_t>(c.Experience), 248);
            expected.insert(expected.end(), static_cast<std::size_t>(c.Queens), 111);
            expected.insert(expected.end(), static_cast<std::size_t>(c.Straw), 23);
            for (std::size_t i = 0; i < drops.size(); ++i)
            {
                EXPECT_EQ(drops[i].Value, expected[i]) << c.Data << " entry " << i;
                // Drops are not stacked: ten pieces of experience are ten entries of one.
                EXPECT_EQ(drops[i].Count, 1);
            }
        }
    }

    TEST_F(OutdoorModelBlocksTest, WildHiveStandsUpWithTheBoxOfItsSkep)
    {
        auto& hive = Block<TiltedTwoPartModelBlock>();
        const Game::ModelMeshSource skep =
            Game::ModelBlockRecipe::GetMesh(TiltedTwoPartModelBlock::ModelName, TiltedTwoPartModelBlock::FirstMeshName);
        const Game::ModelMeshSource comb = Game::ModelBlockRecipe::GetMesh(TiltedTwoPartModelBlock::ModelName,
                                                                           TiltedTwoPartModelBlock::SecondMeshName);
        // The skep as authored, before the tilt. Its bounds are mapped by hand below to predict
        // the box of the standing hive.
        BlockMesh lying;
        Game::ModelBlockRecipe::AddPart(lying, skep, Engine::Matrix::Identity);
        const BoundingBox authored = lying.CalculateBoundingBox();
        // The tilt stands the model's +Z up and turns its -Y to +Z: (x, y, z) -> (x, z, -y).
        Vector3 p = Vector3::Transform(Vector3(0.1f, 0.2f, 0.3f), TiltedTwoPartModelBlock::Tilt());
        EXPECT_NEAR(p.X, 0.1f, 1e-6f);
        EXPECT_NEAR(p.Y, 0.3f, 1e-6f);
        EXPECT_NEAR(p.Z, -0.2f, 1e-6f);
        // One box for every value: the standing skep's, centred in the cell on its floor; the comb pokes out.
        for (int data : {0, 3, 0x3FFFF})
        {
            auto boxes = hive.GetCollisionBoxes(nullptr, CellValue::Make(400, 0, data));
            ASSERT_EQ(boxes.size(), 1u);
            const BoundingBox& b = boxes[0];
            // Standing up turns the authored z range into the height. It is not shifted, so the
            // model's own lowest z has to be the floor.
            EXPECT_NEAR(b.Min.Y, authored.Min.Z, 1e-5f);
            EXPECT_NEAR(b.Max.Y, authored.Max.Z, 1e-5f);
            EXPECT_NEAR(b.Min.X, 0.5f + authored.Min.X, 1e-5f);
            // The tilt negates y, so the lowest authored y becomes the largest z: a minimum of
            // -0.3 would end at 0.5 + 0.3 = 0.8.
            EXPECT_NEAR(b.Max.Z, 0.5f - authored.Min.Y, 1e-5f);
        }
        const BoundingBox whole = hive.TerrainMesh.CalculateBoundingBox();
        // The bare 400 is the value with light and data 0, as the content takes the lowest bits.
        // The margin keeps rounding from passing as a comb that sticks out.
        EXPECT_GT(whole.Max.Z, hive.GetCollisionBoxes(nullptr, 400)[0].Max.Z + 1e-3f) << "the comb is outside the box";
        BlockMesh combOnly;
        Game::ModelBlockRecipe::AddPart(combOnly, comb, Engine::Matrix::Identity);
        // The terrain mesh holds both parts once, each drawn from one side; the item below has
        // twice the indices.
        EXPECT_EQ(hive.TerrainMesh.Vertices.Count(), lying.Vertices.Count() + combOnly.Vertices.Count());
        EXPECT_EQ(hive.TerrainMesh.Sides, nullptr);
        // The item: both parts from both sides, 1.3 times as large about the origin.
        EXPECT_EQ(hive.ItemMesh.Indices.Count(), 2 * (lying.Indices.Count() + combOnly.Indices.Count()));
        // The item is scaled but not moved down, so its top is simply 1.3 times the authored
        // height.
        EXPECT_NEAR(hive.ItemMesh.CalculateBoundingBox().Max.Y, 1.3f * authored.Max.Z, 1e-5f);
        // Every value emits the same mesh.
        for (int data : {0, 77})
        {
            // Needed in each round, as the second emit would otherwise add to the first and double
            // the count.
            ClearGeometry();
            Set(2, 20, 2, 400, data);
            Emit(2, 20, 2);
            EXPECT_EQ(Count(geometry.SubsetOpaque), hive.TerrainMesh.Vertices.Count());
        }
    }
} // namespace OutdoorModelBlocksTests
