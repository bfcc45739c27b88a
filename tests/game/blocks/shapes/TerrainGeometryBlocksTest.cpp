// The blocks that write their own geometry or meshes into the terrain with the shipped table and
// models: the climbing plane on a wall, the three-stage crop, the carpet, the torch, the sea life
// living in water and the item-only models (which write nothing).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/models/FaceMountedModelBlock.h"
#include "game/blocks/shapes/InFluidBlock.h"
#include "game/blocks/shapes/PaintableSixteenthLayerBlock.h"
#include "game/blocks/shapes/ThreeStageCropBlock.h"
#include "game/blocks/shapes/WallPlaneBlock.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/view/PaletteSubsystem.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace TerrainGeometryBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Color;
        using Engine::Vector3;
        using Game::BlockRegistry;
        using Game::CellValue;

        // The cast is to a reference, so a table entry of another class throws std::bad_cast and
        // fails the test there, instead of letting it go on with the wrong block. The returned
        // object is the shared one in the registry; a test that wants other field values builds a
        // block of its own.
        template <typename T> T& Shipped()
        {
            return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(T::Index)]);
        }

        // Fills in the cell and the face alone; the other fields of the hit keep their defaults,
        // so it suits placements that decide from the clicked face.
        Game::TerrainRaycastHit Hit(int x, int y, int z, int face)
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = Game::CellFace{x, y, z, face};
            return hit;
        }

        // A comparable copy of a drop entry. The defaulted equality lets whole vectors of drops be
        // compared in one expectation.
        struct Drop
        {
            int Value;
            int Count;
            friend bool operator==(const Drop&, const Drop&) = default;
        };

        // Passes a null terrain, so it suits blocks that work out their drops from the old value
        // and the tool level alone. The result holds the entries in the order the block added
        // them, which the crop test relies on.
        std::vector<Drop> Drops(Game::BlockType& block, int oldValue, int toolLevel, bool& debris)
        {
            Engine::GrowableList<Game::BlockDropEntry> list;
            // Cleared before the call, so that a true afterwards was set by the block and is not
            // left over from an earlier call with the same variable.
            debris = false;
            block.CollectDrops(nullptr, oldValue, 0, toolLevel, list, debris);
            std::vector<Drop> drops;
            for (int i = 0; i < list.Count(); ++i)
                drops.push_back({list[i].Value, list[i].Count});
            return drops;
        }

        // Compares with an absolute tolerance per component. 1e-4 absorbs float rounding and is
        // still far below the 1/16 thickness of the thin boxes compared here.
        bool Near(const Vector3& a, const Vector3& b)
        {
            return std::abs(a.X - b.X) < 1e-4f && std::abs(a.Y - b.Y) < 1e-4f && std::abs(a.Z - b.Z) < 1e-4f;
        }

        // Every texture coordinate of the mesh lies in the tile of the slot (the left-top part of the
        // given fraction of it).
        void ExpectOnTile(const Game::BlockMesh& mesh, int slot, const std::string& what, float part = 1.0f)
        {
            // A fatal assertion in a helper leaves the helper alone; the calling test records the
            // failure and carries on. Without this check an empty mesh would pass, as the loop
            // would have nothing to test.
            ASSERT_GT(mesh.Vertices.Count(), 0) << what;
            // The atlas is 16 tiles wide, with slots counted along the rows. Slot 111 is column
            // 15, row 6, so its tile starts at u = 0.9375 and v = 0.375.
            const float u0 = static_cast<float>(slot % 16) / 16.0f, v0 = static_cast<float>(slot / 16) / 16.0f;
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                const Engine::Vector2& uv = mesh.Vertices[i].TextureCoordinates;
                EXPECT_TRUE(uv.X >= u0 - 1e-5f && uv.X <= u0 + part / 16.0f + 1e-5f && uv.Y >= v0 - 1e-5f &&
                            uv.Y <= v0 + part / 16.0f + 1e-5f)
                    << what << ": (" << uv.X * 16.0f << ", " << uv.Y * 16.0f << ") in tiles";
            }
        }

        // The shipped block table, a terrain of 3 x 3 empty chunks around the origin in full light and a
        // mesher without circuits or palette.
        class TerrainGeometryBlocksTest : public ::testing::Test
        {
        protected:
            // Runs once for the suite, so the tests share one block table. None of them should
            // change a shipped block, or the outcome of later tests would depend on their order.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            // Runs again for each test, so cells written by one test are gone in the next. The
            // settings are reset before the lighting tables are built, so that whatever the tables
            // take from the settings has its default value.
            TerrainGeometryBlocksTest()
            {
                Game::SettingsManager::ResetToDefaults();
                Game::LightingTables::Initialize();
                for (int cx = -1; cx <= 1; ++cx)
                    for (int cz = -1; cz <= 1; ++cz)
                    {
                        Game::TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                        // Contents 0 with light 15: empty cells in full light. Cells around an
                        // emitted block therefore neither hide its faces nor darken it.
                        std::fill(chunk->Cells.begin(), chunk->Cells.end(), CellValue::Make(0, 15, 0));
                        // A mild, humid climate, so that the tints differ from those of climate 0.
                        for (int& column : chunk->Columns)
                            column = Game::ColumnValue::WithHumidity(Game::ColumnValue::WithTemperature(0, 9), 12);
                    }
            }

            // The geometry the cell's block (the value written there first) emits.
            Game::TerrainGeometry& Emit(int x, int y, int z, int value)
            {
                // The value is stored in the terrain as well as passed to the block, so that code
                // reading the cell back through the mesher sees the same block, light and data. It
                // stays there until the next write to that cell.
                terrain.WriteCellUnchecked(x, y, z, value);
                // Replaces the geometry of the previous call, so a reference returned earlier
                // dangles from here on. Take what you need from one result before calling Emit
                // again.
                geometry = std::make_unique<Game::TerrainGeometry>();
                // The cell has just changed, so corner light remembered from an earlier emission
                // may no longer hold.
                mesher.ResetCornerLightCache();
                BlockRegistry::Block(value)->EmitTerrainGeometry(mesher, *geometry, value, x, y, z);
                return *geometry;
            }

            // Sums over the subsets of the geometry, so a result of 0 means that no subset
            // received a vertex, whichever one the block would have used.
            static int Vertices(const Game::TerrainGeometry& g)
            {
                int n = 0;
                for (const auto& subset : g.Subsets)
                    n += subset->Vertices->Count();
                return n;
            }

            // Declared before the mesher, which takes its address in its initializer. Members are
            // built in this order and destroyed in reverse, so the terrain outlives the mesher.
            Game::Terrain terrain;
            Game::TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
            std::unique_ptr<Game::TerrainGeometry> geometry;
        };
    } // namespace

    // The stored facing is the face opposite the clicked one: a click on face 0 gives facing 2,
    // one on face 1 gives facing 3. Faces 4 and 5, top and bottom, are refused.
    TEST_F(TerrainGeometryBlocksTest, AWallPlaneIsPlacedOnlyAgainstASideAndCoversTheSideTouchingTheClickedBlock)
    {
        auto& plane = Shipped<Game::WallPlaneBlock>();
        struct Case
        {
            int Face;
            int Value;
        };
        // The new cell lies beyond the clicked face; the plane covers the side facing back to it.
        for (const Case& c :
             {Case{0, CellValue::Make(197, 0, 2)}, Case{1, CellValue::Make(197, 0, 3)},
              Case{2, CellValue::Make(197, 0, 0)}, Case{3, CellValue::Make(197, 0, 1)}, Case{4, 0}, Case{5, 0}})
        {
            Game::BlockPlacement placed =
                plane.GetPlacement(nullptr, nullptr, CellValue::Make(197, 0, 0), Hit(4, 9, 6, c.Face));
            EXPECT_EQ(placed.Value, c.Value) << c.Face;
            // A refused placement has value 0 and also a default cell face, so both parts of the
            // result show that nothing is to be placed.
            EXPECT_EQ(placed.CellFace, c.Value ? Game::CellFace(4, 9, 6, c.Face) : Game::CellFace()) << c.Face;
        }
    }

    // Compares the emitted quad vertex by vertex with a hand-written table, for the four facings,
    // three light levels and two settings of the unused data bits. The order of the vertices is
    // therefore part of what is tested.
    TEST_F(TerrainGeometryBlocksTest, AWallPlaneIsADoubleSidedTintedQuadOnItsSide)
    {
        auto& plane = Shipped<Game::WallPlaneBlock>();
        struct Case
        {
            int Facing;
            // The quad's corners (offsets from the cell) with their tile corners.
            std::array<Vector3, 4> Corners;
            // Indices into the mesher's table of texture corners. Facings 1 and 3 go up the side
            // before they go along it, so their order is 0, 3, 2, 1; this keeps tile corners 2 and
            // 3 on the upper edge for all four facings.
            std::array<int, 4> TileCorners;
            // The quad itself has no thickness and lies exactly on the cell's side. The box
            // reaches 1/16 (0.0625) into the cell from there.
            BoundingBox Box;
        };
        const Case cases[] = {
            {0,
             {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(1, 1, 1), Vector3(0, 1, 1)},
             {0, 1, 2, 3},
             BoundingBox(0, 0, 0.9375f, 1, 1, 1)},
            {1,
             {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 1, 1), Vector3(1, 0, 1)},
             {0, 3, 2, 1},
             BoundingBox(0.9375f, 0, 0, 1, 1, 1)},
            {2,
             {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)},
             {0, 1, 2, 3},
             BoundingBox(0, 0, 0, 1, 1, 0.0625f)},
            {3,
             {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 1, 1), Vector3(0, 0, 1)},
             {0, 3, 2, 1},
             BoundingBox(0, 0, 0, 0.0625f, 1, 1)},
        };
        const auto& corners = Game::TerrainMesher::TextureCornerTable();
        const int x = 5, y = 70, z = -3;
        for (const Case& c : cases)
            for (int light : {0, 9, 15})
                // Data bits above the facing change nothing.
                for (int extra : {0, 0x1FFFF})
                {
                    // The facing takes the lowest two data bits. With extra set, the bits above it
                    // are ones, which must alter neither the geometry nor the boxes.
                    const int value = CellValue::Make(197, light, c.Facing | (extra << 2));
                    Game::TerrainGeometry& g = Emit(x, y, z, value);
                    EXPECT_EQ(Vertices(g), 4);
                    const auto& vertices = *g.SubsetAlphaTest->Vertices;
                    const auto& indices = *g.SubsetAlphaTest->Indices;
                    ASSERT_EQ(vertices.Count(), 4);
                    // Four triangles of three indices: the two triangles of the quad, each seen
                    // from both sides.
                    ASSERT_EQ(indices.Count(), 12);
                    // The table is indexed by 16 * face + light. The visible front looks away from
                    // the wall, so the opposite face counts: facing 0 at light 9 reads entry 16 *
                    // 2 + 9 = 41.
                    const float brightness =
                        Game::LightingTables::FaceLightBrightness(16 * Game::CellFace::OppositeFace(c.Facing) + light);
                    const Color tint = Game::BlockTintMap::TintMap8.Lookup(terrain, x, y, z);
                    // The brightness scales red, green and blue; alpha is set to 255 separately,
                    // so a dark cell does not make the plane transparent.
                    const Color expected(Color::MultiplyRgb(tint, brightness), 255);
                    for (int k = 0; k < 4; ++k)
                    {
                        const Game::TerrainVertex& v = vertices[k];
                        const Vector3 p = Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
                                          c.Corners[static_cast<std::size_t>(k)];
                        EXPECT_TRUE(Near(Vector3(v.X, v.Y, v.Z), p)) << c.Facing << " vertex " << k;
                        EXPECT_EQ(v.Color, expected.PackedValue) << c.Facing << " light " << light;
                        const Engine::Vector2& tc =
                            corners[static_cast<std::size_t>(c.TileCorners[static_cast<std::size_t>(k)])];
                        const int slot = plane.AtlasSlot;
                        // Texture coordinates are stored as 16-bit integers, with 32767 standing
                        // for 1.0. The cast truncates, so the expectation has to use the same
                        // formula in the same order to match exactly.
                        EXPECT_EQ(v.Tx,
                                  static_cast<std::int16_t>((tc.X + static_cast<float>(slot % 16)) / 16.0f * 32767.0f));
                        EXPECT_EQ(v.Ty,
                                  static_cast<std::int16_t>((tc.Y + static_cast<float>(slot / 16)) / 16.0f * 32767.0f));
                    }
                    // Both windings of both triangles: every triangle once each way round.
                    std::map<std::array<int, 3>, int> windings;
                    for (int t = 0; t < 4; ++t)
                    {
                        std::array<int, 3> tri{indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
                        // Rotating the smallest index to the front keeps the winding and makes
                        // equal triangles compare equal: (2, 0, 1) becomes (0, 1, 2).
                        auto start = std::min_element(tri.begin(), tri.end());
                        std::rotate(tri.begin(), start, tri.end());
                        ++windings[tri];
                        // Swapping the last two indices reverses the winding, so tri is now the
                        // back of the triangle just recorded.
                        std::swap(tri[1], tri[2]);
                        // The two sides of a triangle follow each other. At an even t the reverse
                        // must not have been seen yet; at an odd t it must be the one recorded
                        // just before. Emitting both fronts first and then both backs would fail
                        // here.
                        EXPECT_EQ(windings.count(tri), t % 2 == 1 ? 1u : 0u) << c.Facing;
                    }
                    auto boxes = plane.GetCollisionBoxes(nullptr, value);
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_TRUE(Near(boxes[0].Min, c.Box.Min) && Near(boxes[0].Max, c.Box.Max)) << c.Facing;
                    // Compares addresses, not contents: interaction and collision share the same
                    // stored boxes.
                    EXPECT_EQ(plane.GetInteractionBoxes(nullptr, value).data(), boxes.data());
                }
        // The texture of slot 17 spans the inset tile one column and one row in.
        Game::WallPlaneBlock other;
        // Set on a local block, so the shipped one keeps its slot. Emit would look the block up in
        // the registry, which is why this part writes the cell and calls the block directly.
        other.AtlasSlot = 17;
        terrain.WriteCellUnchecked(x, y, z, CellValue::Make(197, 15, 0));
        Game::TerrainGeometry g;
        other.EmitTerrainGeometry(mesher, g, CellValue::Make(197, 15, 0), x, y, z);
        for (int k = 0; k < 4; ++k)
        {
            const Game::TerrainVertex& v = (*g.SubsetAlphaTest->Vertices)[k];
            for (std::int16_t t : {v.Tx, v.Ty})
            {
                // Slot 17 covers 1 to 2 in tiles on both axes. The coordinates must stay at least
                // about a thousandth of a tile inside, 2049 to 4093 in stored units, so that
                // sampling at the edge does not pick up a neighbouring tile.
                EXPECT_GE(t, static_cast<std::int16_t>(1.001f / 16.0f * 32767.0f));
                EXPECT_LE(t, static_cast<std::int16_t>(1.999f / 16.0f * 32767.0f));
            }
        }
    }

    // Counts over a box of 20 x 25 x 20 = 10000 cells, half of it at negative x and half at
    // negative z, so that the sign of a coordinate is covered too.
    TEST_F(TerrainGeometryBlocksTest, AboutOneCellInFiveIsSelectedForGood)
    {
        int selected = 0;
        for (int x = -10; x < 10; ++x)
            for (int y = 0; y < 25; ++y)
                for (int z = -10; z < 10; ++z)
                {
                    bool s = Game::WallPlaneBlock::IsSelectedCell(x, y, z);
                    // Asking twice shows that the answer does not change between calls, as it
                    // would if each call drew a fresh random number.
                    EXPECT_EQ(s, Game::WallPlaneBlock::IsSelectedCell(x, y, z));
                    selected += s;
                }
        // Allows 1800 to 2200 selected cells. The function is deterministic, so this either passes
        // on every run or fails on every run.
        EXPECT_NEAR(selected / 10000.0, 0.2, 0.02);
        // The key wraps in 32 bits (the sanitizers would report an overflow).
        Game::WallPlaneBlock::IsSelectedCell(INT_MAX, INT_MAX, INT_MIN);
    }

    // Goes from the data bits to the look of each stage and then to the drops. The drops are
    // random, so they are sampled many times and the tallies are checked.
    TEST_F(TerrainGeometryBlocksTest, TheCropShowsItsStageAndOnlyTheRipeCropYields)
    {
        using Crop = Game::ThreeStageCropBlock;
        auto& crop = Shipped<Crop>();
        struct StageCase
        {
            int In, Stored;
        };
        // The stage is clamped to 0 to 2 and the higher bits are kept: 5 is stored as 2, -1 as 0,
        // and 0x3F8 stays set around them.
        for (const StageCase& c : {StageCase{0, 0}, StageCase{2, 2}, StageCase{5, 2}, StageCase{-1, 0}})
            EXPECT_EQ(Crop::SetStage(0x3F8, c.In), 0x3F8 | c.Stored) << c.In;
        // The wild flag is the data bit worth 8, next to the stage: 1 becomes 9, and clearing it
        // in 0x3F leaves 0x37.
        EXPECT_EQ(Crop::SetWild(1, true), 9);
        EXPECT_EQ(Crop::SetWild(0x3F, false), 0x37);
        EXPECT_TRUE(Crop::IsWild(10));

        struct LookCase
        {
            int Stage, Tile, Shadow;
        };
        // SetStage never stores 3, but the low bits can hold it. Such a value shows the ripe tile
        // 30 with a shadow of its own, 8, and gives no yield further down.
        for (const LookCase& c : {LookCase{0, 11, 2}, LookCase{1, 29, 4}, LookCase{2, 30, 6}, LookCase{3, 30, 8}})
            for (bool wild : {false, true})
            {
                const int value = CellValue::Make(204, 15, Crop::SetWild(c.Stage, wild));
                // The item view (-1), a side and the top share one tile, because the whole plant
                // is drawn from the tile of its stage.
                for (int face : {-1, 0, 4})
                    EXPECT_EQ(crop.GetAtlasSlotOfFace(face, value), c.Tile) << c.Stage;
                EXPECT_EQ(crop.GetShadowStrength(value), c.Shadow);
                // The wild crop takes the climate's colour, the cultivated one is white.
                Game::TerrainGeometry& g = Emit(2, 64, 2, value);
                ASSERT_EQ(g.SubsetAlphaTest->Vertices->Count(), 8);
                const Color colour((*g.SubsetAlphaTest->Vertices)[0].Color);
                // Entry 64 + 15 is the top face (4 * 16) at light 15. The sprite is lit as a top
                // face, although its quads stand upright.
                const Color lit =
                    Color::MultiplyRgb(wild ? Game::BlockTintMap::TintMap1.Lookup(terrain, 2, 64, 2) : Color::White,
                                       Game::LightingTables::FaceLightBrightness(64 + 15));
                // A difference of one step per channel is allowed for rounding.
                EXPECT_NEAR(colour.R(), lit.R(), 1) << c.Stage << wild;
                EXPECT_NEAR(colour.G(), lit.G(), 1) << c.Stage << wild;
                for (int k = 0; k < 8; ++k)
                {
                    const Game::TerrainVertex& v = (*g.SubsetAlphaTest->Vertices)[k];
                    // Truncating gives the column and the row of the tile. This works at the far
                    // edge too only if the coordinates are inset: a vertex exactly on the right
                    // edge of column 13 would count as column 14.
                    EXPECT_EQ(static_cast<int>(static_cast<float>(v.Tx) / 32767.0f * 16.0f), c.Tile % 16);
                    EXPECT_EQ(static_cast<int>(static_cast<float>(v.Ty) / 32767.0f * 16.0f), c.Tile / 16);
                }
                // Data starts at bit 14 of a cell value, so flipping 8 << 14 toggles the wild flag
                // and nothing else. The two forms must have different names.
                EXPECT_NE(crop.GetDisplayName(nullptr, value), crop.GetDisplayName(nullptr, value ^ (8 << 14)));
            }

        // Unripe crops (and the stage bits 3) give debris only.
        bool debris = false;
        // Stages 0, 1 and 3, first cultivated and then with the wild flag (8) added. The ripe
        // stage 2 is left out, as it is tested on its own below.
        for (int data : {0, 1, 3, 8, 9, 11})
        {
            EXPECT_TRUE(Drops(crop, CellValue::Make(204, 0, data), 0, debris).empty()) << data;
            EXPECT_TRUE(debris);
        }
        // The ripe wild crop: one entry of grain, one or two of it.
        std::map<int, int> grainCounts;
        for (int i = 0; i < 100; ++i)
        {
            std::vector<Drop> drops = Drops(crop, CellValue::Make(204, 0, 10), 0, debris);
            ASSERT_EQ(drops.size(), 1u);
            EXPECT_EQ(drops[0].Value, CellValue::Make(173, 0, 6));
            ++grainCounts[drops[0].Count];
        }
        // The size is checked before the lookups, because operator[] on a map inserts a missing
        // key. Two keys, with 1 and 2 both present, leave no room for another count.
        EXPECT_EQ(grainCounts.size(), 2u);
        EXPECT_GT(grainCounts[1], 0);
        EXPECT_GT(grainCounts[2], 0);
        // The ripe cultivated crop: the grain, one or two single seeds, then now and then the bonus item.
        int bonus = 0;
        std::map<int, int> seedCounts;
        for (int i = 0; i < 400; ++i)
        {
            std::vector<Drop> drops = Drops(crop, CellValue::Make(204, 0, 2), 0, debris);
            ASSERT_GE(drops.size(), 2u);
            EXPECT_EQ(drops[0].Value, CellValue::Make(173, 0, 6));
            // Walks the list in its fixed order. For grain, seed, seed, bonus, k stops at 3, which
            // makes two seeds; the bonus takes it to 4, the size of the list. An entry that is
            // unexpected or out of order fails one of the checks on the way.
            std::size_t k = 1;
            // Two seeds must come as two entries of count 1. A single entry of count 2 would not
            // match and would be taken for the bonus.
            while (k < drops.size() && drops[k] == Drop{CellValue::Make(205, 0, 0), 1})
                ++k;
            ++seedCounts[static_cast<int>(k - 1)];
            if (k < drops.size())
            {
                // The plain number 248 is a whole cell value with light 0 and data 0.
                EXPECT_EQ(drops[k], (Drop{248, 1}));
                ++bonus;
                ++k;
            }
            EXPECT_EQ(k, drops.size());
        }
        EXPECT_EQ(seedCounts.size(), 2u);
        EXPECT_GT(seedCounts[1], 0);
        EXPECT_GT(seedCounts[2], 0);
        // Accepts 160 to 240 bonuses in 400 draws. For an even chance the standard deviation is
        // 10, so the margin is four of them and a random failure is very unlikely.
        EXPECT_NEAR(bonus / 400.0, 0.5, 0.1);

        // The order counts: the ripe wild crop (8 + 2 = 10), then the cultivated crop at stage 1,
        // then the ripe cultivated one.
        EXPECT_EQ(
            crop.EnumerateCatalogValues(),
            (std::vector<int>{CellValue::Make(204, 0, 10), CellValue::Make(204, 0, 1), CellValue::Make(204, 0, 2)}));
        auto debrisSystem = crop.CreateDebrisParticles(nullptr, Vector3(1.5f), CellValue::Make(204, 0, 1), 1.0f);
        // Stage 1 is drawn with tile 29, so the debris follows the stage in the value.
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*debrisSystem).AtlasSlot(), 29);
    }

    // The colour sits in the low four data bits. Drawing and naming depend on that colour, while
    // digging has to keep the complete data.
    TEST_F(TerrainGeometryBlocksTest, TheCarpetLiesOnTheFloorInItsPaletteColourAndKeepsItsDataWhenDug)
    {
        using Layer = Game::PaintableSixteenthLayerBlock;
        auto& carpet = Shipped<Layer>();
        // The colour is cut to four bits (0x25 gives 5), so a number that is too large cannot
        // spill into the bits above, which are kept.
        EXPECT_EQ(Layer::SetColor(0x3F0, 0x25), 0x3F5);
        EXPECT_EQ(Layer::GetColor(0x3F5), 5);
        // The layer fills the full width at the bottom of the cell, so face 5, the underside, is
        // the one that hides what lies behind it.
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(carpet.SeeThroughFace(nullptr, face, CellValue::Make(208, 0, 7)), face != 5) << face;

        auto boxes = carpet.GetCollisionBoxes(nullptr, CellValue::Make(208, 0, 3));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(Near(boxes[0].Max, Vector3(1, 0.0625f, 1)) && Near(boxes[0].Min, Vector3(0)));

        // The layer's top lies 1/16 above the floor, its top face tinted by the palette colour.
        for (int colour : {0, 6, 15})
        {
            Game::TerrainGeometry& g = Emit(3, 40, 3, CellValue::Make(208, 15, colour));
            float top = -1.0f;
            for (const auto& subset : g.Subsets)
                for (int i = 0; i < subset->Vertices->Count(); ++i)
                    top = std::max(top, (*subset->Vertices)[i].Y);
            // 1/16 is exact in binary, so 40.0625 has no rounding error of its own.
            EXPECT_FLOAT_EQ(top, 40.0625f);
            const Color tint = Game::PaletteSubsystem::WorldPaletteColourColourIndex(mesher, colour);
            // The subset at index 4 collects the opaque quads that face upwards; its first vertex
            // belongs to the carpet, as Emit started from an empty geometry.
            const Color topColour((*g.OpaqueSubsetsByFace[4]->Vertices)[0].Color);
            // Full light: the colour is the tint scaled by the top's brightness.
            EXPECT_NEAR(topColour.R(), tint.R() * Game::LightingTables::FaceLightBrightness(64 + 15), 1.01) << colour;
            EXPECT_EQ(carpet.GetDisplayName(nullptr, CellValue::Make(208, 0, colour)),
                      Game::PaletteSubsystem::PaintedDisplayName(nullptr, colour, carpet.DisplayName));
        }

        bool debris = false;
        // Light 9 and data above the colour bits are there on purpose: the drop must lose the
        // light but keep all of 0x2A5, not just colour 5.
        const int old = CellValue::Make(208, 9, 0x2A5);
        // One level below the required tool gives debris without an item; exactly the required
        // level is enough for the drop.
        EXPECT_TRUE(Drops(carpet, old, carpet.RequiredToolLevel - 1, debris).empty());
        EXPECT_TRUE(debris);
        EXPECT_EQ(Drops(carpet, old, carpet.RequiredToolLevel, debris),
                  (std::vector<Drop>{{CellValue::Make(208, 0, 0x2A5), 1}}));

        std::vector<int> catalogue = carpet.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 16u);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(i)], CellValue::Make(208, 0, i));
    }

    // The pose is the data value: 0 to 3 for the four walls, 4 for standing on the floor.
    // Placement, boxes and meshes are checked against that numbering in turn.
    TEST_F(TerrainGeometryBlocksTest, TheTorchTakesItsPoseFromTheClickedFaceAndItsFlameIgnoresTheDark)
    {
        auto& torch = Shipped<Game::FaceMountedModelBlock>();
        // Whole cell values, with 31 in the low bits and the pose from bit 14 up: 0x801F is pose 2
        // and 0x1001F pose 4. Face 5, the underside of a block, gives 0, so no torch hangs from a
        // ceiling.
        const int expected[6] = {31, 0x401F, 0x801F, 0xC01F, 0x1001F, 0};
        for (int face = 0; face < 6; ++face)
        {
            Game::BlockPlacement placed = torch.GetPlacement(nullptr, nullptr, 31, Hit(1, 2, 3, face));
            EXPECT_EQ(placed.Value, expected[face]) << face;
        }

        // The wall poses put the foot just beyond their wall, the standing one is centred on the floor.
        auto box = [&](int pose) { return torch.GetCollisionBoxes(nullptr, CellValue::Make(31, 0, pose))[0]; };
        // (The stick is 1/8 thick: its back edge lies further out than the middle of its foot.)
        const float wallSides[4] = {box(0).Min.Z, box(1).Min.X, 1.0f - box(2).Max.Z, 1.0f - box(3).Max.X};
        const float openSides[4] = {box(0).Max.Z, box(1).Max.X, 1.0f - box(2).Min.Z, 1.0f - box(3).Min.X};
        for (int pose = 0; pose < 4; ++pose)
        {
            EXPECT_LT(wallSides[pose], -0.05f) << pose;
            EXPECT_GT(wallSides[pose], -0.15f) << pose;
            // It leans away from its wall, into the cell.
            EXPECT_GT(openSides[pose], 0.2f) << pose;
        }
        EXPECT_FLOAT_EQ(box(4).Min.Y, 0.0f);
        EXPECT_NEAR(0.5f * (box(4).Min.X + box(4).Max.X), 0.5f, 1e-4f);
        for (int pose = 0; pose < 4; ++pose)
            EXPECT_NEAR(box(pose).Min.Y, 0.15f, 0.05f) << pose;
        // Data beyond the five poses must give no boxes and no geometry, rather than reach past
        // the pose meshes.
        for (int data : {5, 6, 0x3FFFF})
        {
            EXPECT_TRUE(torch.GetCollisionBoxes(nullptr, CellValue::Make(31, 0, data)).empty()) << data;
            EXPECT_EQ(Vertices(Emit(0, 50, 0, CellValue::Make(31, 15, data))), 0) << data;
        }

        // In a dark cell the body is dark and the flame keeps its full colour.
        const int dark = CellValue::Make(31, 0, 4);
        Game::TerrainGeometry& g = Emit(0, 50, 0, dark);
        const auto& mesh = torch.PoseMeshes[4];
        // The loop below pairs vertex i of the geometry with vertex i of the mesh. That holds
        // because the geometry was empty and the mesh is copied in order; equal counts are needed
        // before indexing both.
        ASSERT_EQ(g.SubsetOpaque->Vertices->Count(), mesh.Vertices.Count());
        int flame = 0, body = 0;
        for (int i = 0; i < mesh.Vertices.Count(); ++i)
        {
            const Color c((*g.SubsetOpaque->Vertices)[i].Color);
            if (mesh.Vertices[i].IsEmissive)
            {
                ++flame;
                EXPECT_EQ(c, Color::White);
            }
            else
            {
                ++body;
                EXPECT_LT(c.R(), 128);
            }
        }
        // Both kinds must occur, otherwise one branch of the loop would have checked nothing.
        EXPECT_GT(flame, 0);
        EXPECT_GT(body, 0);
        // The item shows the body alone.
        EXPECT_EQ(torch.ItemMesh.Vertices.Count(), body);
        for (int i = 0; i < torch.ItemMesh.Vertices.Count(); ++i)
            EXPECT_FALSE(torch.ItemMesh.Vertices[i].IsEmissive);
    }

    // The data is shared: the low eight bits belong to the water, the next three hold the mounting
    // face and the two above them the variant. Codec, plants and decorations are tested in that
    // order.
    TEST_F(TerrainGeometryBlocksTest, SeaLifeKeepsTheWaterInItsDataAndDrawsTheWaterAroundItself)
    {
        using Mounted = Game::MountedInFluidBlock;
        struct CodecCase
        {
            int Data, Face, Variant;
        };
        // 0x1C00 has bits 10, 11 and 12 set: bit 10 alone makes face 4, and bits 11 and 12 make
        // variant 3. 0x31F shows that the low bits of the water do not leak into the face.
        for (const CodecCase& c :
             {CodecCase{0x00, 0, 0}, CodecCase{0x31F, 3, 0}, CodecCase{0x3FFFF, 7, 3}, CodecCase{0x1C00, 4, 3}})
        {
            EXPECT_EQ(Mounted::GetFace(c.Data), c.Face) << c.Data;
            EXPECT_EQ(Mounted::GetVariant(c.Data), c.Variant) << c.Data;
        }
        // The setters clear their field before writing it and keep the rest. A face is cut to
        // three bits, so 13 is stored as 5, giving 0x500.
        EXPECT_EQ(Mounted::SetFace(0x3FFFF, 2), 0x3FAFF);
        EXPECT_EQ(Mounted::SetVariant(0x3FFFF, 1), 0x3EFFF);
        EXPECT_EQ(Mounted::SetFace(0, 13), 0x500);

        // The plants: their own tile as sprite and item, the water's tiles on the faces, debris on tile
        // 104 for both.
        auto& kelp = Shipped<Game::FluidPlantBlockA>();
        auto& seagrass = Shipped<Game::FluidPlantBlockB>();
        auto& water = *BlockRegistry::GetBlocks()[18];
        for (Game::FluidPlantBlock* plant :
             {static_cast<Game::FluidPlantBlock*>(&kelp), static_cast<Game::FluidPlantBlock*>(&seagrass)})
        {
            // The same low bits, 0x13, are used for the plant here and for plain water below, so
            // both describe the same state of the water and their geometry can be compared.
            const int value = CellValue::Make(plant->BlockIndex, 15, 0x13);
            EXPECT_EQ(plant->GetAtlasSlotOfFace(-1, value), plant == &kelp ? 104 : 105);
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(plant->GetAtlasSlotOfFace(face, value), water.GetAtlasSlotOfFace(face, value)) << face;
            auto debris = plant->CreateDebrisParticles(nullptr, Vector3(0.5f), value, 1.0f);
            auto& system = dynamic_cast<Game::BlockDebrisParticleSystem&>(*debris);
            EXPECT_EQ(system.AtlasSlot(), 104);
            EXPECT_FLOAT_EQ(system.Strength(), 0.75f);

            // The crossed sprite (8 vertices) in the alpha-tested subset, then the water as the water draws it.
            Game::TerrainGeometry& g = Emit(6, 60, 6, value);
            // The counts are copied out because the second Emit destroys the geometry that g
            // refers to.
            std::vector<int> own;
            for (const auto& subset : g.Subsets)
                own.push_back(subset->Vertices->Count());
            Game::TerrainGeometry& w = Emit(6, 60, 6, CellValue::Make(18, 15, 0x13));
            for (std::size_t i = 0; i < own.size(); ++i)
            {
                const int waterCount = w.Subsets[i]->Vertices->Count();
                // Compared subset by subset, so water that went into a different subset would be
                // noticed even if the total were right.
                EXPECT_EQ(own[i], waterCount + (w.Subsets[i].get() == w.SubsetAlphaTest ? 8 : 0)) << i;
            }
        }
        // Asked from both sides: the water must accept the plant as its own fluid, and the plant
        // must accept the water.
        EXPECT_TRUE(dynamic_cast<const Game::FluidLikeBlock&>(water).IsSameFluid(kelp.BlockIndex));
        EXPECT_TRUE(kelp.IsSameFluid(18));

        // The decorations: 24 meshes, each lying against the cell side of its face, on its own tile.
        for (Game::FluidDecorationBlock* decoration :
             {static_cast<Game::FluidDecorationBlock*>(&Shipped<Game::FluidDecorationBlockA>()),
              static_cast<Game::FluidDecorationBlock*>(&Shipped<Game::FluidDecorationBlockB>())})
        {
            const std::string name = decoration->DisplayName;
            const int tile = decoration->BlockIndex == Game::FluidDecorationBlockA::Index ? 243 : 111;
            for (int face = 0; face < 6; ++face)
                for (int variant = 0; variant < 4; ++variant)
                {
                    // The meshes are stored by face and then variant: face 2 with variant 1 is
                    // number 2 * 4 + 1 = 9 of the 24.
                    const auto& mesh = decoration->VariantMeshes[static_cast<std::size_t>(face * 4 + variant)];
                    const BoundingBox b = mesh.CalculateBoundingBox();
                    // The gap between the mesh and the cell side it is mounted on, one entry per
                    // face value. Faces 0 to 3 use the four walls, 4 the floor and 5 the ceiling;
                    // the expected gap is 0.01.
                    const float sides[6] = {b.Min.Z, b.Min.X, 1.0f - b.Max.Z, 1.0f - b.Max.X, b.Min.Y, 1.0f - b.Max.Y};
                    EXPECT_NEAR(sides[face], 0.01f, 1e-3f) << name << " face " << face << " variant " << variant;
                    ExpectOnTile(mesh, tile, name);
                    // Starts from 3 in the water's bits and adds the other fields: face 2 with
                    // variant 1 gives 0xA03. The boxes have to be right with water data present.
                    const int value = CellValue::Make(decoration->BlockIndex, 15,
                                                      Mounted::SetVariant(Mounted::SetFace(3, face), variant));
                    auto boxes = decoration->GetCollisionBoxes(nullptr, value);
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_TRUE(Near(boxes[0].Min, b.Min) && Near(boxes[0].Max, b.Max));
                    if (face == 2 && variant == 1)
                    {
                        Game::TerrainGeometry& g = Emit(6, 60, 6, value);
                        // Equal counts show that the opaque subset holds the decoration alone; the
                        // surrounding water goes into other subsets.
                        ASSERT_EQ(g.SubsetOpaque->Vertices->Count(), mesh.Vertices.Count());
                        const Color first((*g.SubsetOpaque->Vertices)[0].Color);
                        // Light and shading scale the variant's colour by at most 1, so the result
                        // cannot be brighter than that colour.
                        EXPECT_LE(first.R(), decoration->VariantColours[1].R());
                    }
                }
            // The four variants differ in where they lie.
            std::vector<Vector3> centres;
            for (int variant = 0; variant < 4; ++variant)
            {
                // Index variant without a face part means face 0, so the four centres compared are
                // of meshes on the same side.
                BoundingBox b = decoration->VariantMeshes[static_cast<std::size_t>(variant)].CalculateBoundingBox();
                centres.push_back((b.Min + b.Max) * 0.5f);
            }
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j)
                    EXPECT_FALSE(Near(centres[static_cast<std::size_t>(i)], centres[static_cast<std::size_t>(j)]));
            ExpectOnTile(decoration->ItemMesh, tile, name + " item");
            // A mounting face that no code writes has no boxes and only the water.
            const int corrupt = CellValue::Make(decoration->BlockIndex, 15, Mounted::SetFace(0, 6));
            EXPECT_TRUE(decoration->GetCollisionBoxes(nullptr, corrupt).empty());
            EXPECT_EQ(Vertices(Emit(6, 60, 6, corrupt)), Vertices(Emit(6, 60, 6, CellValue::Make(18, 15, 0))));
            auto debris = decoration->CreateDebrisParticles(nullptr, Vector3(0.5f), corrupt, 2.0f);
            EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*debris).Color(), Color(64, 64, 64));
        }
    }

    // Walks the whole block table and picks out the item models by class, so a newly added one is
    // included without a change to the loop.
    TEST_F(TerrainGeometryBlocksTest, ItemOnlyModelsDrawTheirMaterialsTileAndNothingInTheTerrain)
    {
        int items = 0;
        for (Game::BlockType* block : BlockRegistry::GetBlocks())
        {
            const Game::BlockMesh* mesh = nullptr;
            float part = 1.0f;
            // A failed pointer cast gives null and moves on to the next family; a block of none of
            // them is skipped. Only the transformed models have their texture coordinates checked
            // against the block's tile.
            if (auto* transformed = dynamic_cast<Game::TransformedItemModelBlock*>(block))
            {
                mesh = &transformed->ItemMesh;
                // The first member scales the texture to 3/4 before moving it.
                if (block->BlockIndex == Game::SulphurItemBlock::Index)
                    part = 0.75f;
                ExpectOnTile(*mesh, block->AtlasSlot, block->DisplayName, part);
            }
            else if (auto* named = dynamic_cast<Game::NamedMeshItemModelBlock*>(block))
                mesh = &named->ItemMesh;
            else if (auto* model = dynamic_cast<Game::ItemModelBlock*>(block))
                mesh = &model->ItemMesh;
            else
                continue;
            ++items;
            EXPECT_GT(mesh->Vertices.Count(), 0) << block->DisplayName;
            EXPECT_FALSE(block->IsPlaceable) << block->DisplayName;
            for (int data : {0, 5, 0x3FFFF})
                EXPECT_EQ(Vertices(Emit(1, 30, 1, CellValue::Make(block->BlockIndex, 15, data))), 0)
                    << block->DisplayName;
        }
        // The hoe is the seventeenth, the boat the eighteenth.
        EXPECT_EQ(items, 18);

        // The model colour multiplies the mesh; a mesh the model lacks fails at start-up.
        auto& copper = Shipped<Game::CopperLumpItemBlock>();
        const Color shaded = copper.ItemMesh.Vertices[0].Color;
        // Keeps the divisions below meaningful: with very small channel values, rounding alone
        // would push the ratios out of their tolerance.
        ASSERT_GT(shaded.G(), 20);
        // Ratios are compared because shading scales the channels alike and cancels out: 136 / 74
        // is about 1.84 and 74 / 36 about 2.06, however bright the vertex is.
        EXPECT_NEAR(static_cast<float>(shaded.R()) / static_cast<float>(shaded.G()), 136.0f / 74.0f, 0.1f);
        EXPECT_NEAR(static_cast<float>(shaded.G()) / static_cast<float>(shaded.B()), 74.0f / 36.0f, 0.2f);
        Tests::GlTestContext context;
        // A local block rather than an entry of the shared table. The constructor merely takes the
        // name; the failure is expected from Initialize.
        Game::NamedMeshItemModelBlock missing("NoSuchMesh");
        EXPECT_THROW(missing.Initialize(), Engine::Exception);
    }
} // namespace TerrainGeometryBlocksTests
