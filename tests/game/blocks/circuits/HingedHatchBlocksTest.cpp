// The hatches built from the shipped models: their data bits, the box of every variant, which of
// their faces the mesher may hide, placement from the face hit and the viewer, and the connector
// on the hinge side.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace HingedHatchBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Vector3;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::HingedHatchABlock;
        using Game::HingedHatchBBlock;
        using Game::HingedHatchBlockBase;

        constexpr float Pi = 3.14159265f;

        // A placing creature looking along the direction of the yaw (0 looks along -Z), a little down.
        struct Placer
        {
            explicit Placer(float yaw)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, -0.6f, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            Game::CreatureModelComponent model;
            Game::CreatureHub hub;
            Game::MinerComponent miner;
        };

        Game::TerrainRaycastHit Hit(int x, int y, int z, int face, float pointY)
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace{x, y, z, face};
            const Vector3 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + pointY,
                                static_cast<float>(z) + 0.5f);
            hit.Ray = Engine::Ray3(point, Vector3(0, 0, 1));
            hit.Distance = 0.0f;
            return hit;
        }

        void ExpectBox(const BoundingBox& actual, const BoundingBox& expected, const std::string& what)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                auto get = [axis](const Vector3& v) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; };
                EXPECT_NEAR(get(actual.Min), get(expected.Min), 1e-4f) << what << " axis " << axis;
                EXPECT_NEAR(get(actual.Max), get(expected.Max), 1e-4f) << what << " axis " << axis;
            }
        }

        class HingedHatchBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
        };
    } // namespace

    TEST_F(HingedHatchBlocksTest, DataBitsHoldRotationOpenAndUpsideDownAndNameTheElementFace)
    {
        struct Case
        {
            int Data;
            int Rotation;
            bool Open;
            bool UpsideDown;
            int ElementFace;
        };
        const Case cases[] = {
            {0, 0, false, false, 4}, {3, 3, false, false, 4}, {4, 0, true, false, 4}, {6, 2, true, false, 4},
            {8, 0, false, true, 5},  {9, 1, false, true, 5},  {12, 0, true, true, 5}, {15, 3, true, true, 5},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(HingedHatchBlockBase::GetRotation(c.Data), c.Rotation) << c.Data;
            EXPECT_EQ(HingedHatchBlockBase::GetOpen(c.Data), c.Open) << c.Data;
            EXPECT_EQ(HingedHatchBlockBase::GetUpsideDown(c.Data), c.UpsideDown) << c.Data;
            EXPECT_EQ(HingedHatchBlockBase::GetElementFace(c.Data), c.ElementFace) << c.Data;
        }
        // Each setter changes its own bits only, also in the unused bits above the hatch's.
        const int other = 0x3FFF0 | 3 | 8;
        EXPECT_EQ(HingedHatchBlockBase::SetOpen(other, true), other | 4);
        EXPECT_EQ(HingedHatchBlockBase::SetOpen(other | 4, false), other);
        EXPECT_EQ(HingedHatchBlockBase::SetUpsideDown(other, false), other & ~8);
        EXPECT_EQ(HingedHatchBlockBase::SetUpsideDown(other & ~8, true), other);
        EXPECT_EQ(HingedHatchBlockBase::SetRotation(other, 6), (other & ~3) | 2);
        // The open bit is cell bit 16, the upside-down bit cell bit 17.
        EXPECT_EQ(CellValue::Make(HingedHatchABlock::Index, 0, HingedHatchBlockBase::SetOpen(0, true)),
                  HingedHatchABlock::Index | (1 << 16));
        EXPECT_EQ(CellValue::Make(HingedHatchABlock::Index, 0, HingedHatchBlockBase::SetUpsideDown(0, true)),
                  HingedHatchABlock::Index | (1 << 17));
    }

    TEST_F(HingedHatchBlocksTest, ClosedHatchesLieOnTheFloorOrCeilingAndOpenOnesStandAgainstTheHingeSide)
    {
        const auto& hatch = Block<HingedHatchABlock>();
        constexpr float t = 0.125f;
        struct Case
        {
            int Data;
            BoundingBox Box;
        };
        const Case cases[] = {
            // Closed, any rotation: a slab on the floor, or under the ceiling when upside down.
            {0, {Vector3(0, 0, 0), Vector3(1, t, 1)}},
            {3, {Vector3(0, 0, 0), Vector3(1, t, 1)}},
            {8, {Vector3(0, 1 - t, 0), Vector3(1, 1, 1)}},
            {10, {Vector3(0, 1 - t, 0), Vector3(1, 1, 1)}},
            // Open: upright against the hinge side (r + 2) mod 4: -Z, -X, +Z, +X.
            {4, {Vector3(0, 0, 0), Vector3(1, 1, t)}},
            {5, {Vector3(0, 0, 0), Vector3(t, 1, 1)}},
            {6, {Vector3(0, 0, 1 - t), Vector3(1, 1, 1)}},
            {7, {Vector3(1 - t, 0, 0), Vector3(1, 1, 1)}},
            // Upside down and open: the same panel, on the same hinge side.
            {12, {Vector3(0, 0, 0), Vector3(1, 1, t)}},
            {13, {Vector3(0, 0, 0), Vector3(t, 1, 1)}},
            {14, {Vector3(0, 0, 1 - t), Vector3(1, 1, 1)}},
            {15, {Vector3(1 - t, 0, 0), Vector3(1, 1, 1)}},
        };
        for (const Case& c : cases)
        {
            const int value = CellValue::Make(HingedHatchABlock::Index, 0, c.Data);
            auto boxes = hatch.GetCollisionBoxes(nullptr, value);
            ASSERT_EQ(boxes.size(), 1u) << c.Data;
            ExpectBox(boxes[0], c.Box, "data " + std::to_string(c.Data));
            // Interaction uses the same box.
            auto interaction = hatch.GetInteractionBoxes(nullptr, value);
            ASSERT_EQ(interaction.size(), 1u);
            ExpectBox(interaction[0], c.Box, "interaction, data " + std::to_string(c.Data));
            // The mesh fills the box.
            ExpectBox(hatch.VariantMeshes[static_cast<std::size_t>(c.Data)].CalculateBoundingBox(), c.Box,
                      "mesh, data " + std::to_string(c.Data));
        }
        // The iron hatch's handle keeps within the panel's two pixels: the same boxes.
        const auto& iron = Block<HingedHatchBBlock>();
        for (const Case& c : cases)
            ExpectBox(iron.GetCollisionBoxes(nullptr, CellValue::Make(HingedHatchBBlock::Index, 0, c.Data))[0], c.Box,
                      "iron, data " + std::to_string(c.Data));
        // Stored data beyond the hatch's bits: the whole cell, and no geometry.
        for (int data : {16, 0x3FFFF})
        {
            auto boxes = hatch.GetCollisionBoxes(nullptr, CellValue::Make(HingedHatchABlock::Index, 0, data));
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBox(boxes[0], {Vector3(0, 0, 0), Vector3(1, 1, 1)}, "data " + std::to_string(data));
        }
    }

    TEST_F(HingedHatchBlocksTest, OnlyTheFacesOnTheCellSidesMayBeHiddenByNeighbours)
    {
        BlockTests::MeshedCells cells;
        const int granite = BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
        auto count = [&](int data)
        {
            cells.Set(0, 10, 0, CellValue::Make(HingedHatchABlock::Index, 15, data));
            auto geometry = cells.Emit(0, 10, 0);
            EXPECT_EQ(geometry->SubsetOpaque->Indices->Count(), 0);
            return geometry->SubsetAlphaTest->Indices->Count();
        };
        struct Case
        {
            int Data;
            int Neighbour[3];
            bool Hides;
        };
        const Case cases[] = {
            // A closed hatch's underside lies on the floor; its top does not touch the ceiling.
            {0, {0, -1, 0}, true},
            {0, {0, 1, 0}, false},
            // Upside down, the other way round.
            {8, {0, 1, 0}, true},
            {8, {0, -1, 0}, false},
            // An open hatch's back lies against its hinge side (-Z for rotation 0, +X for rotation 3),
            // and its thin edges against the floor and ceiling.
            {4, {0, 0, -1}, true},
            {4, {0, 0, 1}, false},
            {7, {1, 0, 0}, true},
            {7, {-1, 0, 0}, false},
            {4, {0, -1, 0}, true},
        };
        for (const Case& c : cases)
        {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz)
                        cells.Set(dx, 10 + dy, dz, 0);
            const int alone = count(c.Data);
            EXPECT_GT(alone, 0);
            cells.Set(c.Neighbour[0], 10 + c.Neighbour[1], c.Neighbour[2], CellValue::Make(granite, 15, 0));
            const int covered = count(c.Data);
            if (c.Hides)
                EXPECT_LT(covered, alone) << c.Data;
            else
                EXPECT_EQ(covered, alone) << c.Data;
        }
        // Data beyond the variants emits nothing.
        cells.Set(0, 10, 0, CellValue::Make(HingedHatchABlock::Index, 15, 16));
        auto none = cells.Emit(0, 10, 0);
        EXPECT_EQ(none->SubsetAlphaTest->Indices->Count(), 0);
    }

    TEST_F(HingedHatchBlocksTest, PlacementTakesTheHingeFromTheFaceHitOrTheViewerAndTheHeightFromTheHit)
    {
        const auto& hatch = Block<HingedHatchABlock>();
        struct Case
        {
            int Face;
            float PointY;
            float Yaw;
            int Data;
        };
        const Case cases[] = {
            // Against a side face the hinge lies along the block hit; the upper half of the face hangs
            // the hatch under the ceiling.
            {0, 0.3f, 0.0f, 0},
            {1, 0.3f, 0.0f, 1},
            {1, 0.7f, 0.0f, 9},
            {2, 0.5f, 0.0f, 2},
            {3, 0.51f, Pi, 11},
            // On top of a block the hinge goes to the far side from the viewer: looking along -Z the
            // hinge is on -Z (rotation 0), along +X on +X (3), along +Z on +Z (2), along -X on -X (1).
            {4, 1.0f, 0.0f, 0},
            {4, 1.0f, -Pi / 2, 3},
            {4, 1.0f, Pi, 2},
            {4, 1.0f, Pi / 2, 1},
            // Under a block: upside down, turned the same way.
            {5, 0.0f, 0.0f, 8},
            {5, 0.0f, -Pi / 2, 11},
        };
        for (const Case& c : cases)
        {
            Placer placer(c.Yaw);
            const Game::TerrainRaycastHit hit = Hit(3, 20, -4, c.Face, c.PointY);
            // The data of the held item never carries over.
            const Game::BlockPlacement placement =
                hatch.GetPlacement(nullptr, &placer.miner, CellValue::Make(HingedHatchABlock::Index, 0, 15), hit);
            EXPECT_EQ(placement.Value, CellValue::Make(HingedHatchABlock::Index, 0, c.Data))
                << "face " << c.Face << " y " << c.PointY << " yaw " << c.Yaw;
            EXPECT_EQ(placement.CellFace, hit.CellFace);
        }
        // The iron hatch places itself.
        Placer placer(0.0f);
        EXPECT_EQ(Block<HingedHatchBBlock>()
                      .GetPlacement(nullptr, &placer.miner, HingedHatchBBlock::Index, Hit(0, 20, 0, 1, 0.2f))
                      .Value,
                  CellValue::Make(HingedHatchBBlock::Index, 0, 1));
    }

    TEST_F(HingedHatchBlocksTest, TheOnlyConnectorIsAnInputOnTheHingeSideOfTheElementFace)
    {
        const auto& hatch = Block<HingedHatchABlock>();
        for (int data = 0; data < 16; ++data)
        {
            const int value = CellValue::Make(HingedHatchABlock::Index, 0, data);
            const int elementFace = HingedHatchBlockBase::GetElementFace(data);
            const int hinge = (HingedHatchBlockBase::GetRotation(data) + 2) % 4;
            for (int face = 0; face < 6; ++face)
                for (int connector = 0; connector < 6; ++connector)
                {
                    auto type = hatch.GetConnectorType(nullptr, value, face, connector, 0, 0, 0);
                    if (face == elementFace && connector == hinge)
                        EXPECT_EQ(type, Game::CircuitConnectorType::Input) << data << " " << face << " " << connector;
                    else
                        EXPECT_FALSE(type.has_value()) << data << " " << face << " " << connector;
                }
        }
        EXPECT_EQ(hatch.GetConnectionMask(CellValue::Make(HingedHatchABlock::Index, 0, 0)), 0x7FFFFFFF);
    }

    TEST_F(HingedHatchBlocksTest, DropsAreThePlainHatchAndTheTwoHatchesLookDifferent)
    {
        for (int content : {HingedHatchABlock::Index, HingedHatchBBlock::Index})
        {
            Game::BlockType& block = *BlockRegistry::GetBlocks()[static_cast<std::size_t>(content)];
            Engine::GrowableList<Game::BlockDropEntry> drops;
            bool debris = false;
            block.CollectDrops(nullptr, CellValue::Make(content, 0, 13), 0, 5, drops, debris);
            ASSERT_EQ(drops.Count(), 1);
            EXPECT_EQ(drops[0].Value, content);
            EXPECT_TRUE(debris);
            EXPECT_TRUE(block.IsTransparent);
        }
        // Each hatch is textured from its own tiles, and the iron one has more to it than a panel.
        const auto& wood = Block<HingedHatchABlock>();
        const auto& iron = Block<HingedHatchBBlock>();
        auto inTile = [](const Game::BlockMesh& mesh, int slot)
        {
            const float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
            int n = 0;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const Engine::Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                if (uv.X >= u0 - 1e-5f && uv.X <= u0 + 1.0f / 16.0f + 1e-5f && uv.Y >= v0 - 1e-5f &&
                    uv.Y <= v0 + 1.0f / 16.0f + 1e-5f)
                    ++n;
            }
            return n;
        };
        EXPECT_EQ(inTile(wood.ItemMesh, wood.AtlasSlot), wood.ItemMesh.Vertices.Count());
        EXPECT_EQ(wood.AtlasSlot, 71);
        EXPECT_EQ(iron.AtlasSlot, 76);
        EXPECT_GT(inTile(iron.ItemMesh, iron.AtlasSlot), 0);
        // The handle is of dark iron.
        EXPECT_GT(inTile(iron.ItemMesh, 185), 0);
        EXPECT_GT(iron.ItemMesh.Vertices.Count(), wood.ItemMesh.Vertices.Count());
    }
} // namespace HingedHatchBlocksTests
