// The wall-mounted flat models, the fences and walls with the handler's connection rule, and the
// raised leaf canopy in the colour of its climate, built from the shipped models.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/models/ConnectingPostBlocks.h"
#include "game/blocks/models/HingedPanelBlockBase.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/models/RaisedTintedLayerBlock.h"
#include "game/blocks/models/WallMountedModelBlock.h"
#include "game/subsystems/blocks/support/ConnectingPostBehaviourSubsystem.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace WallPostAndLayerBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Color;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::ConnectingPostBlockBase;

        constexpr int Air = 0;
        constexpr int Granite = 3;
        constexpr int Water = 18;

        Game::TerrainRaycastHit Hit(int x, int y, int z, int face)
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace{x, y, z, face};
            return hit;
        }

        void ExpectBox(const BoundingBox& box, const Vector3& min, const Vector3& max, const std::string& what)
        {
            for (int i = 0; i < 3; ++i)
            {
                const float* a = &box.Min.X;
                const float* b = &box.Max.X;
                EXPECT_NEAR(a[i], (&min.X)[i], 1e-5f) << what << " min " << i;
                EXPECT_NEAR(b[i], (&max.X)[i], 1e-5f) << what << " max " << i;
            }
        }

        // Every texture coordinate lies in the atlas tile of the slot.
        bool OnSlot(const BlockMesh& mesh, int slot)
        {
            const float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const Engine::Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                if (uv.X < u0 - 1e-5f || uv.X > u0 + 1.0f / 16.0f + 1e-5f || uv.Y < v0 - 1e-5f ||
                    uv.Y > v0 + 1.0f / 16.0f + 1e-5f)
                    return false;
            }
            return mesh.Vertices.Count() > 0;
        }

        class WallPostAndLayerBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block() { return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[T::Index]); }
        };
    } // namespace

    TEST_F(WallPostAndLayerBlocksTest, WallModelsHangInsideTheSideTheyArePlacedAgainst)
    {
        using Game::WallMountedModelBlockBase;
        EXPECT_EQ(WallMountedModelBlockBase::GetRotation(0x3FFFF), 3);
        EXPECT_EQ(WallMountedModelBlockBase::SetRotation(0x3FFF4, 1), 0x3FFF5);
        EXPECT_EQ(WallMountedModelBlockBase::SetRotation(7, 6), 6);

        struct Member
        {
            WallMountedModelBlockBase* Block;
            float Inset;
            int Slot;
        };
        for (const Member& m : {Member{&Block<Game::WallMountedModelABlock>(), 0.0625f, 54},
                                Member{&Block<Game::WallMountedModelBBlock>(), 0.09375f, 55}})
        {
            WallMountedModelBlockBase& block = *m.Block;
            const std::string name = block.ModelName;
            EXPECT_FLOAT_EQ(block.PanelInset, m.Inset);
            // The model's origin plane (its z = 0) lies at the inset from the wall side (r + 2) mod 4.
            const std::array<Vector3, 4> origins{Vector3(0.5f, 0.0f, m.Inset), Vector3(m.Inset, 0.0f, 0.5f),
                                                 Vector3(0.5f, 0.0f, 1.0f - m.Inset),
                                                 Vector3(1.0f - m.Inset, 0.0f, 0.5f)};
            for (int r = 0; r < 4; ++r)
            {
                const Vector3 o = Vector3::Transform(Vector3(0.0f), block.Placement(r));
                EXPECT_NEAR(o.X, origins[static_cast<std::size_t>(r)].X, 1e-5f) << name << r;
                EXPECT_NEAR(o.Z, origins[static_cast<std::size_t>(r)].Z, 1e-5f) << name << r;
                // The box is the mesh's bounds, its back on the wall and the model thin against it.
                const int value = CellValue::Make(block.BlockIndex, 0, r);
                auto boxes = block.GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u);
                const BoundingBox& box = boxes[0];
                ExpectBox(box, block.VariantMeshes[static_cast<std::size_t>(r)].CalculateBoundingBox().Min,
                          block.VariantMeshes[static_cast<std::size_t>(r)].CalculateBoundingBox().Max, name);
                const float wall[4] = {box.Min.Z, box.Min.X, 1.0f - box.Max.Z, 1.0f - box.Max.X};
                const float depth[4] = {box.Max.Z, box.Max.X, 1.0f - box.Min.Z, 1.0f - box.Min.X};
                EXPECT_NEAR(wall[r], 0.0f, 1e-5f) << name << " touches its wall, rotation " << r;
                EXPECT_LT(depth[r], 0.2f) << name << r;
                EXPECT_NE(block.VariantMeshes[static_cast<std::size_t>(r)].Sides, nullptr)
                    << "culled by its neighbours";
                EXPECT_EQ(block.ItemMesh.Sides, nullptr) << "the item is drawn whole";
                EXPECT_TRUE(OnSlot(block.VariantMeshes[static_cast<std::size_t>(r)], m.Slot)) << name;
            }
            // A value beyond the rotations has no geometry and the whole cell as its box.
            BlockTests::MeshedCells cells;
            cells.Set(0, 64, 0, CellValue::Make(block.BlockIndex, 0, 4));
            auto geometry = cells.Emit(0, 64, 0);
            EXPECT_EQ(geometry->SubsetOpaque->Indices->Count(), 0);
            auto whole = block.GetCollisionBoxes(nullptr, CellValue::Make(block.BlockIndex, 0, 4));
            ASSERT_EQ(whole.size(), 1u);
            ExpectBox(whole[0], Vector3(0.0f), Vector3(1.0f), name);
            cells.Set(0, 64, 0, CellValue::Make(block.BlockIndex, 0, 2));
            EXPECT_GT(cells.Emit(0, 64, 0)->SubsetOpaque->Indices->Count(), 0);

            // Placement: the hit side face is the rotation; tops and bottoms place nothing.
            for (int face = 0; face < 6; ++face)
            {
                Game::BlockPlacement placed =
                    block.GetPlacement(nullptr, nullptr, CellValue::Make(block.BlockIndex, 0, 0), Hit(3, 4, 5, face));
                EXPECT_EQ(placed.Value, face < 4 ? CellValue::Make(block.BlockIndex, 0, face) : 0) << face;
                EXPECT_EQ(placed.CellFace.Face, face);
                EXPECT_EQ(placed.CellFace.X, 3);
            }
        }
    }

    TEST_F(WallPostAndLayerBlocksTest, PostDataBitsPaintAndDrops)
    {
        EXPECT_EQ(ConnectingPostBlockBase::GetConnections(0x3FFFF), 15);
        EXPECT_EQ(ConnectingPostBlockBase::SetConnections(0x3FFF0, 5), 0x3FFF5);
        EXPECT_EQ(ConnectingPostBlockBase::GetColour(0x0F), std::nullopt);
        EXPECT_EQ(ConnectingPostBlockBase::GetColour(0x10 | (9 << 5)), 9);
        EXPECT_EQ(ConnectingPostBlockBase::SetColour(0x3FFFF, std::nullopt), 0x3FE0F);
        EXPECT_EQ(ConnectingPostBlockBase::SetColour(0x20F, 21), 0x20F | 0x10 | (5 << 5));

        auto& fence = Block<Game::ConnectingPostABlock>();
        const int id = fence.BlockIndex;
        // Painting keeps the connections, the light and the unused bits; no colour clears bits 4-8.
        const int joined = CellValue::Make(id, 7, 0x200 | 0b1010);
        const int painted = fence.Paint(nullptr, joined, 12);
        EXPECT_EQ(painted, joined | ((0x10 | (12 << 5)) << 14));
        EXPECT_EQ(fence.GetPaintColor(painted), 12);
        EXPECT_EQ(fence.Paint(nullptr, painted, std::nullopt), joined);
        EXPECT_NE(fence.GetDisplayName(nullptr, painted), fence.GetDisplayName(nullptr, joined));
        EXPECT_EQ(fence.GetCategory(painted), Game::ModelBlockRecipe::PaintedCategory);
        EXPECT_EQ(fence.GetCategory(joined), fence.Category);

        // Breaking drops one item in the cell's paint without its connections; bits 9-17 go with it.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        fence.CollectDrops(nullptr, painted, 0, 0, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(id, 0, 0x200 | 0x10 | (12 << 5)));
        EXPECT_EQ(drops[0].Count, 1);
        EXPECT_TRUE(debris);

        // The catalogue: unpainted, then each palette colour.
        std::vector<int> catalogue = fence.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 17u);
        EXPECT_EQ(catalogue[0], CellValue::Make(id, 0, 0));
        for (int c = 0; c < 16; ++c)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(c + 1)], CellValue::Make(id, 0, 0x10 + 32 * c));

        // Debris: white on the own tile, the palette colour on the painted tile.
        auto plain = fence.CreateDebrisParticles(nullptr, Vector3(0.5f), joined, 1.0f);
        auto tinted = fence.CreateDebrisParticles(nullptr, Vector3(0.5f), painted, 1.0f);
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*plain).AtlasSlot(), fence.AtlasSlot);
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*tinted).AtlasSlot(), fence.PaintedAtlasSlot);
    }

    TEST_F(WallPostAndLayerBlocksTest, PostShapesHaveTheirRailsAndBoxes)
    {
        for (ConnectingPostBlockBase* post :
             {static_cast<ConnectingPostBlockBase*>(&Block<Game::ConnectingPostABlock>()),
              static_cast<ConnectingPostBlockBase*>(&Block<Game::ConnectingPostBBlock>()),
              static_cast<ConnectingPostBlockBase*>(&Block<Game::ConnectingPostCBlock>()),
              static_cast<ConnectingPostBlockBase*>(&Block<Game::ConnectingPostDBlock>()),
              static_cast<ConnectingPostBlockBase*>(&Block<Game::ConnectingPostEBlock>())})
        {
            const std::string name = post->ModelName;
            // Shape 0 is the post alone, its bounds widened by 0.1 across.
            const BoundingBox postBounds = post->VariantMeshes[0].CalculateBoundingBox();
            auto alone = post->GetCollisionBoxes(nullptr, CellValue::Make(post->BlockIndex, 0, 0x10 | (3 << 5)));
            ASSERT_EQ(alone.size(), 1u) << name;
            ExpectBox(alone[0], postBounds.Min - Vector3(0.1f, 0.0f, 0.1f), postBounds.Max + Vector3(0.1f, 0.0f, 0.1f),
                      name);
            EXPECT_NEAR(postBounds.Min.X + postBounds.Max.X, 1.0f, 1e-5f) << "centred " << name;
            // Each connection adds a box that reaches the cell's side in its direction, in bit order.
            for (int shape : {15, 5, 10})
            {
                auto boxes = post->GetCollisionBoxes(nullptr, CellValue::Make(post->BlockIndex, 0, shape));
                std::vector<int> bits;
                for (int k = 0; k < 4; ++k)
                    if ((shape & (1 << k)) != 0)
                        bits.push_back(k);
                ASSERT_EQ(boxes.size(), bits.size() + 1) << name << shape;
                for (std::size_t i = 0; i < bits.size(); ++i)
                {
                    const BoundingBox& rail = boxes[i + 1];
                    const float reach[4] = {rail.Max.X, 1.0f - rail.Min.X, rail.Max.Z, 1.0f - rail.Min.Z};
                    EXPECT_NEAR(reach[bits[i]], 1.0f, 1e-5f) << name << " shape " << shape << " rail " << bits[i];
                }
            }
            // More rails, more triangles; both textures share the geometry, each on its own tile.
            for (int shape = 1; shape < 16; ++shape)
            {
                EXPECT_GT(post->VariantMeshes[static_cast<std::size_t>(shape)].Indices.Count(),
                          post->VariantMeshes[0].Indices.Count())
                    << name;
                EXPECT_EQ(post->VariantMeshes[static_cast<std::size_t>(shape)].Indices.Count(),
                          post->PaintedVariantMeshes[static_cast<std::size_t>(shape)].Indices.Count());
            }
            EXPECT_TRUE(OnSlot(post->VariantMeshes[15], post->AtlasSlot)) << name;
            EXPECT_TRUE(OnSlot(post->PaintedVariantMeshes[15], post->PaintedAtlasSlot)) << name;
            EXPECT_TRUE(OnSlot(post->PaintedItemMesh, post->PaintedAtlasSlot)) << name;
            EXPECT_NE(post->VariantMeshes[3].Sides, nullptr);
            EXPECT_EQ(post->ItemMesh.Sides, nullptr);
        }

        // The railing shows its rails from both sides, in the cut-out pass, dark when unpainted; the
        // post part keeps its own lighter colour under the tint.
        auto& railing = Block<Game::ConnectingPostBBlock>();
        auto& fence = Block<Game::ConnectingPostABlock>();
        // One rail of the railing is a sheet of two triangles and its reverse copy; the fence's are two
        // boxes, seen from outside only.
        EXPECT_EQ(railing.VariantMeshes[1].Indices.Count() - railing.VariantMeshes[0].Indices.Count(), 4 * 3);
        EXPECT_EQ(fence.VariantMeshes[1].Indices.Count() - fence.VariantMeshes[0].Indices.Count(), 2 * 12 * 3);
        BlockTests::MeshedCells cells;
        cells.Set(0, 64, 0, CellValue::Make(railing.BlockIndex, 0, 1));
        auto geometry = cells.Emit(0, 64, 0);
        EXPECT_EQ(geometry->SubsetOpaque->Indices->Count(), 0);
        EXPECT_EQ(geometry->SubsetAlphaTest->Indices->Count(), railing.VariantMeshes[1].Indices.Count());
        cells.Set(0, 64, 0, CellValue::Make(fence.BlockIndex, 0, 1));
        geometry = cells.Emit(0, 64, 0);
        EXPECT_EQ(geometry->SubsetOpaque->Indices->Count(), fence.VariantMeshes[1].Indices.Count());
        EXPECT_EQ(geometry->SubsetAlphaTest->Indices->Count(), 0);
        EXPECT_EQ(railing.UnpaintedColour, Color(80, 80, 80));
        EXPECT_EQ(railing.PostColour, Color(192, 192, 192));
    }

    // Which neighbours each kind of post joins, and the mask the handler makes of the four around a
    // cell.
    TEST_F(WallPostAndLayerBlocksTest, PostsJoinPostsAndWallsJoinSolidBlocksToo)
    {
        auto& fence = Block<Game::ConnectingPostABlock>();
        auto& railing = Block<Game::ConnectingPostBBlock>();
        auto& wall = Block<Game::ConnectingPostCBlock>();
        auto& brickWall = Block<Game::ConnectingPostDBlock>();
        const int leaves = 12;
        struct Case
        {
            int Neighbour;
            bool Fence, Wall;
        };
        const std::vector<Case> cases{
            {CellValue::Make(Air, 0, 0), false, false},
            {CellValue::Make(Water, 0, 0), false, false},
            {CellValue::Make(leaves, 0, 0), false, false},
            {CellValue::Make(Granite, 0, 0), false, true},
            {CellValue::Make(fence.BlockIndex, 0, 0), true, true},
            // Another member, painted and joined elsewhere: only the content counts.
            {CellValue::Make(railing.BlockIndex, 5, 0x1FF), true, true},
            {CellValue::Make(wall.BlockIndex, 0, 3), true, true},
            {CellValue::Make(Game::WallMountedModelABlock::Index, 0, 1), false, false},
            {CellValue::Make(Game::RaisedTintedLayerBlock::Index, 0, 0), false, false},
            // Gates, whichever way they are turned, open or closed.
            {CellValue::Make(Game::HingedPanelABlock::Index, 0, 0), true, true},
            {CellValue::Make(Game::HingedPanelBBlock::Index, 0, 3 | 4), true, true},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(fence.ShouldConnectTo(c.Neighbour), c.Fence) << c.Neighbour;
            EXPECT_EQ(railing.ShouldConnectTo(c.Neighbour), c.Fence) << c.Neighbour;
            EXPECT_EQ(wall.ShouldConnectTo(c.Neighbour), c.Wall) << c.Neighbour;
            EXPECT_EQ(brickWall.ShouldConnectTo(c.Neighbour), c.Wall) << c.Neighbour;
        }

        // Around a cell: granite on +X, a fence on -X, air on +Z and a wall on -Z.
        BlockTests::MeshedCells cells;
        cells.Set(1, 64, 0, CellValue::Make(Granite, 0, 0));
        cells.Set(-1, 64, 0, CellValue::Make(fence.BlockIndex, 0, 0));
        cells.Set(0, 64, -1, CellValue::Make(wall.BlockIndex, 0, 0));
        using Game::ConnectingPostBehaviourSubsystem;
        EXPECT_EQ(ConnectingPostBehaviourSubsystem::ConnectionsAt(fence, cells.Terrain, 0, 64, 0), 0b1010);
        EXPECT_EQ(ConnectingPostBehaviourSubsystem::ConnectionsAt(wall, cells.Terrain, 0, 64, 0), 0b1011);
        cells.Set(0, 64, 1, CellValue::Make(railing.BlockIndex, 0, 0));
        EXPECT_EQ(ConnectingPostBehaviourSubsystem::ConnectionsAt(fence, cells.Terrain, 0, 64, 0), 0b1110);
        // Neighbours above and below play no part.
        cells.Set(0, 65, 0, CellValue::Make(fence.BlockIndex, 0, 0));
        cells.Set(0, 63, 0, CellValue::Make(Granite, 0, 0));
        EXPECT_EQ(ConnectingPostBehaviourSubsystem::ConnectionsAt(wall, cells.Terrain, 0, 64, 0), 0b1111);
        EXPECT_EQ(ConnectingPostBehaviourSubsystem::ConnectionsAt(fence, cells.Terrain, 0, 64, 0), 0b1110);
    }

    TEST_F(WallPostAndLayerBlocksTest, CanopyTakesTheColourOfItsCellsClimate)
    {
        auto& canopy = Block<Game::RaisedTintedLayerBlock>();
        const Game::BlockTintMap& map = Game::BlockTintMap::TintMap1;
        // Every data value has the same thin box high in the cell.
        for (int data : {0, 1, 0x3FFFF})
        {
            auto boxes = canopy.GetCollisionBoxes(nullptr, CellValue::Make(canopy.BlockIndex, 0, data));
            ASSERT_EQ(boxes.size(), 1u);
            ExpectBox(boxes[0], Vector3(0.0f, 0.75f, 0.0f), Vector3(1.0f, 0.95f, 1.0f), "canopy");
        }
        const BoundingBox mesh = canopy.TerrainMesh.CalculateBoundingBox();
        EXPECT_NEAR(mesh.Min.Y, 0.75f, 1e-5f);
        EXPECT_EQ(canopy.TerrainMesh.Sides, nullptr) << "never culled";
        EXPECT_EQ(canopy.ItemMesh.Sides, nullptr);

        // Two cells in a cold dry and a warm humid column: each emits in its own climate's colour.
        BlockTests::MeshedCells cells;
        cells.Terrain.SetTemperature(2, 3, 1);
        cells.Terrain.SetHumidity(2, 3, 2);
        cells.Terrain.SetTemperature(5, 3, 14);
        cells.Terrain.SetHumidity(5, 3, 15);
        std::array<std::vector<Color>, 2> colours;
        for (int i = 0; i < 2; ++i)
        {
            const int x = i == 0 ? 2 : 5;
            cells.Set(x, 64, 3, CellValue::Make(canopy.BlockIndex, 0, i == 0 ? 0 : 0x155));
            auto emitted = cells.Emit(x, 64, 3);
            EXPECT_EQ(emitted->SubsetOpaque->Indices->Count(), 0);
            // The same mesh emitted in the map's colour for the cell gives the same vertices.
            Game::TerrainGeometry reference;
            cells.Mesher.ResetCornerLightCache();
            cells.Mesher.GenerateShadedMeshVertices(x, 64, 3, canopy.TerrainMesh, map.Lookup(cells.Terrain, x, 64, 3),
                                                    std::nullopt, nullptr, *reference.SubsetAlphaTest);
            ASSERT_EQ(emitted->SubsetAlphaTest->Vertices->Count(), canopy.TerrainMesh.Vertices.Count());
            ASSERT_EQ(reference.SubsetAlphaTest->Vertices->Count(), emitted->SubsetAlphaTest->Vertices->Count());
            for (int k = 0; k < emitted->SubsetAlphaTest->Vertices->Count(); ++k)
            {
                colours[static_cast<std::size_t>(i)].push_back(Color((*emitted->SubsetAlphaTest->Vertices)[k].Color));
                EXPECT_EQ((*emitted->SubsetAlphaTest->Vertices)[k].Color,
                          (*reference.SubsetAlphaTest->Vertices)[k].Color);
            }
        }
        EXPECT_NE(map.Lookup(cells.Terrain, 2, 64, 3), map.Lookup(cells.Terrain, 5, 64, 3));
        EXPECT_NE(colours[0], colours[1]);
        // The warm humid canopy is greener than the cold dry one.
        EXPECT_GT(colours[1][0].G() - colours[1][0].B(), colours[0][0].G() - colours[0][0].B());

        // The item is tinted with the map's colour at temperature 8 and humidity 15, whatever the world,
        // and shaded by the direction of each face.
        const Color itemTint = map.Lookup(8, 15);
        ASSERT_GT(canopy.ItemMesh.Vertices.Count(), 0);
        for (int i = 0; i < canopy.ItemMesh.Vertices.Count(); ++i)
        {
            const auto& v = canopy.ItemMesh.Vertices[i];
            EXPECT_EQ(v.Color, Color::MultiplyRgb(itemTint, Game::LightingTables::CalculateLighting(
                                                                Game::CellFace::FaceToVector3(v.Face))));
        }
        // The item stands on its origin, not moved into the cell.
        EXPECT_NEAR(canopy.ItemMesh.CalculateBoundingBox().Min.Y, 0.0f, 1e-5f);

        // Debris without a world takes the default climate's colour, on the top's tile.
        auto debris = canopy.CreateDebrisParticles(nullptr, Vector3(-0.5f, 10.0f, 0.5f), 0, 1.0f);
        auto& system = dynamic_cast<Game::BlockDebrisParticleSystem&>(*debris);
        EXPECT_EQ(system.AtlasSlot(), 60);
        EXPECT_EQ(system.Color(), map.LookupAtCell(nullptr, -1, 10, 0));
    }
} // namespace WallPostAndLayerBlocksTests
