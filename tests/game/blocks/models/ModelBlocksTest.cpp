// The model blocks built from the shipped models: the meshes and boxes of every half and stair
// variant against each other, which faces they hide, placement, drops, paint and the catalogue.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/cubes/PaintableCubeBlock.h"
#include "game/blocks/models/HalfBlockBase.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/models/PlainModelBlocks.h"
#include "game/blocks/models/StairBlockBase.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace ModelBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::HalfBlockBase;
        using Game::ModelBlockRecipe;
        using Game::StairBlockBase;

        struct Triangle
        {
            Vector3 A, B, C;
            int Side = 255;
        };

        std::vector<Triangle> Triangles(const BlockMesh& mesh)
        {
            std::vector<Triangle> result;
            for (int t = 0; t < mesh.Indices.Count() / 3; ++t)
                result.push_back(
                    {mesh.Vertices[mesh.Indices[3 * t]].Position, mesh.Vertices[mesh.Indices[3 * t + 1]].Position,
                     mesh.Vertices[mesh.Indices[3 * t + 2]].Position, mesh.Sides ? (*mesh.Sides)[t] : 255});
            return result;
        }

        bool InsideBoxes(std::span<const BoundingBox> boxes, const Vector3& p)
        {
            for (const BoundingBox& b : boxes)
                if (p.X > b.Min.X && p.X < b.Max.X && p.Y > b.Min.Y && p.Y < b.Max.Y && p.Z > b.Min.Z && p.Z < b.Max.Z)
                    return true;
            return false;
        }

        // The mesh is a closed solid equal to the boxes, with every triangle facing out (front faces wind
        // clockwise seen from outside, so the winding's right-hand normal points in): just outside each
        // triangle's centre lies outside the boxes, just inside it within them.
        void ExpectSolidOfBoxes(const BlockMesh& mesh, std::span<const BoundingBox> boxes, const std::string& what)
        {
            double area = 0.0;
            for (const Triangle& t : Triangles(mesh))
            {
                Vector3 inward = Vector3::Cross(t.B - t.A, t.C - t.A);
                area += 0.5 * inward.Length();
                inward = Vector3::Normalize(inward);
                Vector3 centre = (t.A + t.B + t.C) / 3.0f;
                EXPECT_TRUE(InsideBoxes(boxes, centre + inward * 0.01f)) << what;
                EXPECT_FALSE(InsideBoxes(boxes, centre - inward * 0.01f)) << what;
            }
            // Every point of the boxes' surface is covered once: the half cubes' faces total the surface.
            double expected = 0.0;
            for (float x = 0.25f; x < 1.0f; x += 0.5f)
                for (float y = 0.25f; y < 1.0f; y += 0.5f)
                    for (float z = 0.25f; z < 1.0f; z += 0.5f)
                    {
                        if (!InsideBoxes(boxes, Vector3(x, y, z)))
                            continue;
                        const Vector3 steps[6] = {Vector3(0.5f, 0, 0),  Vector3(-0.5f, 0, 0), Vector3(0, 0.5f, 0),
                                                  Vector3(0, -0.5f, 0), Vector3(0, 0, 0.5f),  Vector3(0, 0, -0.5f)};
                        for (const Vector3& d : steps)
                            if (!InsideBoxes(boxes, Vector3(x, y, z) + d))
                                expected += 0.25;
                    }
            EXPECT_NEAR(area, expected, 1e-4) << what;
        }

        // The area of the triangles lying on each cell face (their side).
        std::array<double, 6> SideAreas(const BlockMesh& mesh)
        {
            std::array<double, 6> areas{};
            for (const Triangle& t : Triangles(mesh))
                if (t.Side < 6)
                    areas[static_cast<std::size_t>(t.Side)] += 0.5 * Vector3::Cross(t.B - t.A, t.C - t.A).Length();
            return areas;
        }

        // Every texture coordinate lies in the atlas tile of the slot.
        void ExpectOnSlot(const BlockMesh& mesh, int slot)
        {
            float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const Engine::Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                EXPECT_GE(uv.X, u0 - 1e-5f) << slot;
                EXPECT_LE(uv.X, u0 + 1.0f / 16.0f + 1e-5f) << slot;
                EXPECT_GE(uv.Y, v0 - 1e-5f) << slot;
                EXPECT_LE(uv.Y, v0 + 1.0f / 16.0f + 1e-5f) << slot;
            }
        }

        Game::TerrainRaycastHit Hit(int value, int x, int y, int z, int face, Vector3 point = Vector3(0.5f))
        {
            Game::TerrainRaycastHit hit;
            hit.Value = value;
            hit.CellFace = Game::CellFace{x, y, z, face};
            hit.Ray = Engine::Ray3(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + point,
                                   Vector3(0, 0, 1));
            hit.Distance = 0.0f;
            return hit;
        }

        // A placing creature looking along the direction of the yaw (0 looks along -Z).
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

        constexpr float Pi = 3.14159265f;

        class ModelBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
        };
    } // namespace

    TEST_F(ModelBlocksTest, HalvesFillTheirHalfAndHideOnlyTheirFullSide)
    {
        auto& granite = Block<Game::HalfBlock24Slot3Content>();
        EXPECT_EQ(granite.PaintedAtlasSlot(), 24);
        EXPECT_EQ(granite.FullBlockContent(), 3);
        for (int upper = 0; upper < 2; ++upper)
        {
            int value = CellValue::Make(granite.BlockIndex, 0, upper);
            auto boxes = granite.GetCollisionBoxes(nullptr, value);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Min, Vector3(0.0f, upper ? 0.5f : 0.0f, 0.0f));
            EXPECT_EQ(boxes[0].Max, Vector3(1.0f, upper ? 1.0f : 0.5f, 1.0f));
            EXPECT_EQ(granite.GetInteractionBoxes(nullptr, value).data(), boxes.data());
            for (const BlockMesh* mesh : {&granite.HalfMeshes[upper], &granite.PaintedHalfMeshes[upper]})
            {
                ExpectSolidOfBoxes(*mesh, boxes, "half " + std::to_string(upper));
                std::array<double, 6> areas = SideAreas(*mesh);
                // The full side lies on the cell's top or bottom; the four sides cover half a face each.
                EXPECT_NEAR(areas[upper ? 4 : 5], 1.0, 1e-5);
                EXPECT_NEAR(areas[upper ? 5 : 4], 0.0, 1e-5);
                for (int face = 0; face < 4; ++face)
                    EXPECT_NEAR(areas[static_cast<std::size_t>(face)], 0.5, 1e-5);
            }
            ExpectOnSlot(granite.HalfMeshes[upper], granite.AtlasSlot);
            ExpectOnSlot(granite.PaintedHalfMeshes[upper], 24);
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(granite.SeeThroughFace(nullptr, face, value), face != (upper ? 4 : 5)) << face;
        }
        // The item is the lower half centred on the origin, without sides to cull by.
        BoundingBox item = granite.ItemMesh.CalculateBoundingBox();
        EXPECT_EQ(item.Min, Vector3(-0.5f, -0.5f, -0.5f));
        EXPECT_EQ(item.Max, Vector3(0.5f, 0.0f, 0.5f));
        EXPECT_EQ(granite.ItemMesh.Sides, nullptr);
        ExpectOnSlot(granite.PaintedItemMesh, 24);
    }

    TEST_F(ModelBlocksTest, HalvesMergeOnTheirOpenSideAndOtherwiseGoNextToTheHit)
    {
        auto& granite = Block<Game::HalfBlock24Slot3Content>();
        int id = granite.BlockIndex;
        int lower = CellValue::Make(id, 0, 0), upper = CellValue::Make(id, 0, 1);
        int paintedItem = CellValue::Make(id, 0, HalfBlockBase::SetColour(0, 9));

        // On the top of a lower half of the same content: the cell itself becomes the full block, in the
        // placed half's paint (the full granite takes paint too).
        Game::BlockPlacement merged = granite.GetPlacement(nullptr, nullptr, paintedItem, Hit(lower, 4, 10, 7, 4));
        EXPECT_EQ(merged.Value, CellValue::Make(3, 0, Game::PaintableCubeBlock::SetPaintColor(0, 9)));
        EXPECT_EQ(merged.CellFace.X, 4);
        EXPECT_EQ(merged.CellFace.Y, 9) << "moved back against the top face, so the caller writes the hit cell";
        EXPECT_EQ(merged.CellFace.Z, 7);
        merged = granite.GetPlacement(nullptr, nullptr, lower, Hit(upper, 4, 10, 7, 5));
        EXPECT_EQ(merged.Value, CellValue::Make(3, 0, 0));
        EXPECT_EQ(merged.CellFace.Y, 11);

        struct Case
        {
            int HitValue, Face;
            float PointY;
            bool Upper;
        };
        // The wrong side of a half, another content, and the sides of blocks: the strict comparison puts
        // a hit exactly half way up into the lower half.
        const Case cases[] = {{upper, 4, 1.0f, false},
                              {lower, 5, 0.0f, true},
                              {CellValue::Make(2, 0, 0), 4, 1.0f, false},
                              {CellValue::Make(2, 0, 0), 5, 0.0f, true},
                              {CellValue::Make(2, 0, 0), 1, 0.5f, false},
                              {CellValue::Make(2, 0, 0), 1, 0.5001f, true},
                              {lower, 0, 0.75f, true}};
        for (const Case& c : cases)
        {
            Game::TerrainRaycastHit hit = Hit(c.HitValue, 4, 10, 7, c.Face, Vector3(0.5f, c.PointY, 0.5f));
            Game::BlockPlacement placed = granite.GetPlacement(nullptr, nullptr, paintedItem, hit);
            EXPECT_EQ(placed.Value, CellValue::Make(id, 0, HalfBlockBase::SetColour(c.Upper ? 1 : 0, 9)))
                << c.HitValue << " " << c.Face << " " << c.PointY;
            EXPECT_EQ(placed.CellFace.Y, 10);
            EXPECT_EQ(placed.CellFace.Face, c.Face);
        }

        // The unpaintable half's pair makes content 2.
        auto& dirt = Block<Game::UnpaintableHalfBlock>();
        EXPECT_EQ(dirt.GetPlacement(nullptr, nullptr, CellValue::Make(dirt.BlockIndex, 0, 0),
                                    Hit(CellValue::Make(dirt.BlockIndex, 0, 0), 0, 5, 0, 4))
                      .Value,
                  CellValue::Make(2, 0, 0));
    }

    TEST_F(ModelBlocksTest, HalfDropsPaintAndCatalogue)
    {
        auto& granite = Block<Game::HalfBlock24Slot3Content>();
        int id = granite.BlockIndex;
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = true;
        // Merged into its full block: nothing was taken away.
        granite.CollectDrops(nullptr, CellValue::Make(id, 0, 0), CellValue::Make(3, 0, 0), 0, drops, debris);
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_FALSE(debris);
        // A painted upper half drops a painted lower-half item, whatever the tool.
        int paintedUpper = CellValue::Make(id, 0, HalfBlockBase::SetColour(1, 12));
        granite.CollectDrops(nullptr, paintedUpper, 0, 0, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(id, 0, 2 | (12 << 2)));
        EXPECT_EQ(drops[0].Count, 1);
        EXPECT_TRUE(debris);

        // Paint keeps the half and rewrites only the colour; no colour clears presence and index.
        EXPECT_EQ(granite.GetPaintColor(paintedUpper), 12);
        EXPECT_EQ(granite.Paint(nullptr, paintedUpper, 3), CellValue::Make(id, 0, 1 | 2 | (3 << 2)));
        EXPECT_EQ(granite.Paint(nullptr, paintedUpper, std::nullopt), CellValue::Make(id, 0, 1));
        EXPECT_EQ(granite.GetCategory(paintedUpper), "Painted");
        EXPECT_EQ(granite.GetCategory(CellValue::Make(id, 0, 1)), granite.Category);
        EXPECT_EQ(granite.GetDisplayName(nullptr, CellValue::Make(id, 0, 0)), granite.DisplayName);
        EXPECT_NE(granite.GetDisplayName(nullptr, paintedUpper), granite.DisplayName);

        std::vector<int> catalogue = granite.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 17u);
        EXPECT_EQ(catalogue[0], CellValue::Make(id, 0, 0));
        EXPECT_EQ(catalogue[16], CellValue::Make(id, 0, 2 | (15 << 2)));

        // Debris: painted in the palette colour on the painted tile, else white on the own tile.
        auto painted = granite.CreateDebrisParticles(nullptr, Vector3(1.0f), paintedUpper, 1.0f);
        auto& paintedDebris = dynamic_cast<Game::BlockDebrisParticleSystem&>(*painted);
        EXPECT_EQ(paintedDebris.AtlasSlot(), 24);
        EXPECT_NE(paintedDebris.Color(), Engine::Color::White);
        auto plain = granite.CreateDebrisParticles(nullptr, Vector3(1.0f), CellValue::Make(id, 0, 1), 1.0f);
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*plain).AtlasSlot(), granite.AtlasSlot);

        // The unpaintable half never takes paint and lists one value.
        auto& dirt = Block<Game::UnpaintableHalfBlock>();
        int dirtValue = CellValue::Make(dirt.BlockIndex, 9, 1);
        EXPECT_EQ(dirt.Paint(nullptr, dirtValue, 5), dirtValue);
        EXPECT_EQ(dirt.GetPaintColor(CellValue::Make(dirt.BlockIndex, 0, HalfBlockBase::SetColour(0, 4))),
                  std::nullopt);
        EXPECT_EQ(dirt.EnumerateCatalogValues(), std::vector<int>{CellValue::Make(dirt.BlockIndex, 0, 0)});
    }

    TEST_F(ModelBlocksTest, EveryStairVariantIsTheSolidOfItsBoxesAndHidesWhatItCovers)
    {
        auto& stairs = Block<Game::StairBlock39Slot>();
        EXPECT_EQ(stairs.PaintedAtlasSlot(), 39);
        for (int variant = 0; variant < StairBlockBase::VariantCount; ++variant)
        {
            int value = CellValue::Make(stairs.BlockIndex, 0, variant | (variant % 5 == 0 ? 0x20 | (7 << 6) : 0));
            auto boxes = stairs.GetCollisionBoxes(nullptr, value);
            std::string what = "variant " + std::to_string(variant);
            ASSERT_EQ(boxes.data(), stairs.StairBoxes[static_cast<std::size_t>(variant)].data()) << what;
            ExpectSolidOfBoxes(stairs.StairMeshes[static_cast<std::size_t>(variant)], boxes, what);
            ExpectSolidOfBoxes(stairs.PaintedStairMeshes[static_cast<std::size_t>(variant)], boxes, what);
            ExpectOnSlot(stairs.StairMeshes[static_cast<std::size_t>(variant)], stairs.AtlasSlot);
            ExpectOnSlot(stairs.PaintedStairMeshes[static_cast<std::size_t>(variant)], 39);
            // A face that hides its neighbour is covered whole by triangles the mesher can drop when
            // that neighbour hides them; an open face is covered by less.
            std::array<double, 6> areas = SideAreas(stairs.StairMeshes[static_cast<std::size_t>(variant)]);
            for (int face = 0; face < 6; ++face)
            {
                if (stairs.SeeThroughFace(nullptr, face, value))
                    EXPECT_LT(areas[static_cast<std::size_t>(face)], 0.9) << what << " face " << face;
                else
                    EXPECT_NEAR(areas[static_cast<std::size_t>(face)], 1.0, 1e-5) << what << " face " << face;
            }
        }
        // A stored shape 3 has no variant: no boxes of its own.
        EXPECT_EQ(stairs.GetCollisionBoxes(nullptr, CellValue::Make(stairs.BlockIndex, 0, 0x18)).size(), 1u);
        EXPECT_EQ(StairBlockBase::GetBackDirection(0), Engine::Point3(0, 0, -1));
        EXPECT_EQ(StairBlockBase::GetBackDirection(1), Engine::Point3(-1, 0, 0));
    }

    TEST_F(ModelBlocksTest, StairsFaceThePlayerAndKeepShapeAndPaint)
    {
        auto& stairs = Block<Game::StairBlock24Slot>();
        int id = stairs.BlockIndex;
        // Looking along +Z on top of a block: rotation 2, the raised back at +Z, face 0 hides.
        Placer alongZ(Pi);
        Game::BlockPlacement placed =
            stairs.GetPlacement(nullptr, &alongZ.miner, CellValue::Make(id, 0, 0), Hit(0, 0, 5, 0, 4));
        EXPECT_EQ(placed.Value, CellValue::Make(id, 0, 2));
        EXPECT_FALSE(stairs.SeeThroughFace(nullptr, 0, placed.Value));
        EXPECT_TRUE(stairs.SeeThroughFace(nullptr, 2, placed.Value));
        EXPECT_EQ(placed.CellFace.Face, 4);
        // At an underside, upside down with the same rule.
        placed = stairs.GetPlacement(nullptr, &alongZ.miner, CellValue::Make(id, 0, 0), Hit(0, 0, 5, 0, 5));
        EXPECT_EQ(placed.Value, CellValue::Make(id, 0, 6));
        // The item's shape and colour stay; its old rotation and flip do not.
        int item = CellValue::Make(id, 0, StairBlockBase::SetColour(StairBlockBase::SetShape(7, 2), 4));
        Placer alongMinusX(Pi / 2.0f);
        placed = stairs.GetPlacement(nullptr, &alongMinusX.miner, item, Hit(0, 0, 5, 0, 1));
        EXPECT_EQ(CellValue::Data(placed.Value), StairBlockBase::SetColour(StairBlockBase::SetShape(1, 2), 4));

        // Breaking any stair drops one straight, upright, unturned item of its colour.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        stairs.CollectDrops(nullptr, placed.Value, 0, 0, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(id, 0, StairBlockBase::SetColour(0, 4)));
        EXPECT_TRUE(debris);
        // Paint keeps the variant; no colour clears bits 5-9.
        int repainted = stairs.Paint(nullptr, placed.Value, 11);
        EXPECT_EQ(StairBlockBase::GetVariant(CellValue::Data(repainted)),
                  StairBlockBase::GetVariant(CellValue::Data(placed.Value)));
        EXPECT_EQ(stairs.GetPaintColor(repainted), 11);
        EXPECT_EQ(CellValue::Data(stairs.Paint(nullptr, repainted, std::nullopt)) & 0x3E0, 0);

        EXPECT_EQ(stairs.EnumerateCatalogValues().size(), 17u);
        auto& plain = Block<Game::UnpaintableStairBlock>();
        EXPECT_EQ(plain.EnumerateCatalogValues(), std::vector<int>{CellValue::Make(plain.BlockIndex, 0, 0)});
        int plainValue = CellValue::Make(plain.BlockIndex, 3, 0x25);
        EXPECT_EQ(plain.Paint(nullptr, plainValue, 5), plainValue);
        EXPECT_EQ(plain.GetPaintColor(plainValue), std::nullopt);
    }

    TEST_F(ModelBlocksTest, TheFacingRuleBreaksTiesTowardsTheEarlierScore)
    {
        const std::array<int, 4> table = ModelBlockRecipe::CommonFacingTable;
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(Vector3(0.7f, -0.2f, 0.7f), table), 2) << "+Z before +X";
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(Vector3(0.0f, 1.0f, 0.0f), table), 2) << "all scores zero";
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(Vector3(-0.7f, 0.0f, -0.7f), table), 0) << "-Z before -X";
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(Vector3(-1.0f, 0.0f, 0.1f), table), 1);
        // Without a creature to look through, the placer looks along -Z.
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(nullptr), 0);

        // Atlas translations of slots 0, 17 and 255.
        EXPECT_EQ(ModelBlockRecipe::AtlasTranslation(0).Translation(), Vector3(0.0f));
        EXPECT_EQ(ModelBlockRecipe::AtlasTranslation(17).Translation(), Vector3(1.0f / 16.0f, 1.0f / 16.0f, 0.0f));
        EXPECT_EQ(ModelBlockRecipe::AtlasTranslation(255).Translation(), Vector3(15.0f / 16.0f, 15.0f / 16.0f, 0.0f));
        // The upside-down placement mirrors y about the cell's middle.
        Vector3 p = Vector3::Transform(Vector3(0.25f, 0.2f, -0.3f), ModelBlockRecipe::UpsideDown(0));
        EXPECT_NEAR(p.X, 0.75f, 1e-6f);
        EXPECT_NEAR(p.Y, 0.8f, 1e-6f);
        EXPECT_NEAR(p.Z, 0.2f, 1e-6f);
    }

    TEST_F(ModelBlocksTest, PlainModelBlocks)
    {
        // The cabinet, the furnace and the burning furnace: each places its own content, turned to the
        // placer, and its front tile (the cabinet's doors at slot 81, the furnace's mouth at slot 52, the
        // fire at slot 141) looks along the facing.
        struct Member
        {
            Game::FourFacingModelBlockBase& Block;
            int Content;
            int FrontSlot;
            bool Interactive;
        } members[] = {
            {Block<Game::CabinetBlock>(), Game::Contents::Cabinet, 81, false},
            {Block<Game::FourFacingModelBlock>(), Game::Contents::Furnace, 52, true},
            {Block<Game::LitFurnaceBlock>(), Game::Contents::LitFurnace, 141, true},
        };
        for (const Member& member : members)
        {
            Game::FourFacingModelBlockBase& block = member.Block;
            ASSERT_EQ(block.BlockIndex, member.Content);
            EXPECT_EQ(block.IsInteractive(nullptr, member.Content), member.Interactive);
            Placer alongMinusX(Pi / 2.0f);
            Game::BlockPlacement placed = block.GetPlacement(nullptr, &alongMinusX.miner, 0, Hit(0, 3, 4, 5, 4));
            EXPECT_EQ(placed.Value, member.Content + (1 << 14));
            EXPECT_EQ(placed.CellFace.Y, 4);
            for (int face = 0; face < 6; ++face)
                EXPECT_FALSE(block.SeeThroughFace(nullptr, face, placed.Value));
            // Each facing turns the model a quarter further.
            const float u0 = static_cast<float>(member.FrontSlot % 16) / 16.0f;
            const float v0 = static_cast<float>(member.FrontSlot / 16) / 16.0f;
            for (int r = 0; r < 4; ++r)
            {
                const BlockMesh& mesh = block.VariantMeshes[static_cast<std::size_t>(r)];
                EXPECT_EQ(mesh.Sides, nullptr) << "drawn whole";
                BoundingBox box = mesh.CalculateBoundingBox();
                EXPECT_NEAR(box.Min.X, 0.0f, 1e-5f);
                EXPECT_NEAR(box.Max.Z, 1.0f, 1e-5f);
                int frontFaces = 0;
                for (int i = 0; i < mesh.Vertices.Count(); ++i)
                {
                    const auto& v = mesh.Vertices[i];
                    bool onFront = v.TextureCoordinates.X >= u0 && v.TextureCoordinates.X <= u0 + 1.0f / 16.0f &&
                                   v.TextureCoordinates.Y >= v0 && v.TextureCoordinates.Y <= v0 + 1.0f / 16.0f;
                    if (onFront)
                    {
                        ++frontFaces;
                        EXPECT_EQ(v.Face, r) << member.Content << " rotation " << r;
                    }
                }
                EXPECT_EQ(frontFaces, 4) << member.Content;
            }
        }

        auto& stick = Block<Game::SingleMeshItemABlock>();
        BoundingBox item = stick.ItemMesh.CalculateBoundingBox();
        EXPECT_NEAR(item.Min.Y, -0.375f, 1e-5f);
        EXPECT_NEAR(item.Max.Y, 0.375f, 1e-5f);
        auto& pot = Block<Game::CentredModelBlock>();
        BoundingBox standing = pot.TerrainMesh.CalculateBoundingBox();
        EXPECT_NEAR(standing.Min.Y, 0.0f, 1e-5f);
        EXPECT_NEAR((standing.Min.X + standing.Max.X) / 2.0f, 0.5f, 1e-5f);
        EXPECT_NEAR((standing.Min.Z + standing.Max.Z) / 2.0f, 0.5f, 1e-5f);
        EXPECT_EQ(pot.TerrainMesh.Sides, nullptr);
    }
} // namespace ModelBlocksTests
