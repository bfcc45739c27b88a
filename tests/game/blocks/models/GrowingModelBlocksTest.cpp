// The gourds that grow through eight sizes, the thorn bush drawn from one model mesh, and the seeds
// that plant the young plant of their kind: data codecs, counters, drops, meshes, boxes and what the
// mesher makes of each size.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/PlantingItemBlock.h"
#include "game/blocks/models/GrowingModelBlock.h"
#include "game/blocks/models/ModelMeshBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace GrowingModelBlocksTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Color;
        using Engine::Vector3;
        using Game::BlockMesh;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::GourdBlock;
        using Game::GrowingModelBlock;
        using Game::PlantingItemBlock;
        using Game::SpoiltGourdBlock;

        // Compared with the whole drop value, not with its content alone, so experience that
        // carried light or data would be counted among the ordinary values and fail the test.
        constexpr int Experience = 248;

        // Finds the tile of a 16 x 16 atlas, numbered row by row, from coordinates stored as 0 to
        // 32767. The casts cut off the fraction: 25000 and 3000 give 12.2 and 1.46, so column 12,
        // row 1, slot 28. A vertex right on a tile's right or bottom edge counts as the next tile;
        // use InSlot where that can happen.
        int SlotOf(const Game::TerrainVertex& v)
        {
            return static_cast<int>(static_cast<float>(v.Tx) / 32767.0f * 16.0f) +
                   16 * static_cast<int>(static_cast<float>(v.Ty) / 32767.0f * 16.0f);
        }

        // Whether the vertex's texture coordinates lie in the slot's tile, edges included.
        bool InSlot(const Game::TerrainVertex& v, int slot)
        {
            const float u = static_cast<float>(v.Tx) / 32767.0f * 16.0f,
                        w = static_cast<float>(v.Ty) / 32767.0f * 16.0f;
            const float column = static_cast<float>(slot % 16), row = static_cast<float>(slot / 16);
            // One step of the stored coordinate is 16 / 32767, about 0.0005 of a tile, so the
            // slack of 0.001 forgives about two steps of rounding and still rejects a neighbouring
            // tile.
            return u >= column - 1e-3f && u <= column + 1.001f && w >= row - 1e-3f && w <= row + 1.001f;
        }

        // The tests work on the registry's own block objects and not on copies, so a field that a
        // test changes must be put back before the test ends.
        class GrowingModelBlocksTest : public ::testing::Test
        {
        protected:
            // Runs once, before the first test of the suite, because the tests look their blocks
            // up in the registry.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            template <typename T> static T& Block()
            {
                // The cast is to a reference, so a block of another class at this index throws
                // std::bad_cast here instead of giving a null pointer that fails later.
                return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(T::Index)]);
            }

            // What destroying the cell yields, over many tries: the values other than experience, and
            // whether experience came at least once.
            static std::set<int> Drops(GrowingModelBlock& block, int data, bool& experience)
            {
                std::set<int> values;
                experience = false;
                // Experience may come by chance, so one try proves little. With 200 tries, even a
                // drop with a chance of 1 in 20 would be missed only about 35 times in a million.
                for (int i = 0; i < 200; ++i)
                {
                    Engine::GrowableList<Game::BlockDropEntry> drops;
                    bool debris = false;
                    // The cell is lit with 12 while the expected values are made with light 0, so
                    // a drop that kept the light of its cell would not match.
                    block.CollectDrops(nullptr, CellValue::Make(block.BlockIndex, 12, data), 0, 0, drops, debris);
                    EXPECT_TRUE(debris);
                    for (int k = 0; k < drops.Count(); ++k)
                    {
                        EXPECT_EQ(drops[k].Count, 1);
                        if (drops[k].Value == Experience)
                            experience = true;
                        else
                            values.insert(drops[k].Value);
                    }
                }
                return values;
            }
        };
    } // namespace

    // Data bits 0-2 hold 7 minus the size, bit 3 the detached flag and bit 4 the counter. Data 0
    // is therefore a full-size fruit still on its vine, and 7 the smallest one.
    TEST_F(GrowingModelBlocksTest, SizesCountersAndNames)
    {
        auto& gourd = Block<GourdBlock>();
        auto& spoilt = Block<SpoiltGourdBlock>();
        EXPECT_FALSE(gourd.UseAlternateLook);
        EXPECT_TRUE(spoilt.UseAlternateLook);
        struct Case
        {
            int Data;
            int Size;
            bool Detached;
        };
        // The last case sets all three fields: 16 | 8 | 5 is 29, whose low bits 5 give size 7 - 5
        // = 2, with the detached flag and the counter on.
        const Case cases[] = {{0, 7, false}, {7, 0, false}, {3, 4, false},
                              {8, 7, true},  {14, 1, true}, {16 | 8 | 5, 2, true}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            const int value = CellValue::Make(131, 0, c.Data);
            EXPECT_EQ(GrowingModelBlock::GetSize(c.Data), c.Size);
            EXPECT_EQ(GrowingModelBlock::GetIsDetached(c.Data), c.Detached);
            // Writing back the size just read must give the same data, which also shows that the
            // flag and the counter survive the write.
            EXPECT_EQ(GrowingModelBlock::SetSize(c.Data, c.Size), c.Data);
            // Only a detached fruit counts towards spoiling; only a full-size one feeds.
            EXPECT_EQ(gourd.GetRotPeriod(value), c.Detached ? gourd.RotPeriod : 0);
            // Without this, a period of zero would satisfy the check above for detached and
            // attached fruit alike.
            EXPECT_GT(gourd.RotPeriod, 0);
            EXPECT_EQ(gourd.GetNutritionalValue(value) > 0.0f, c.Size == 7);
            EXPECT_EQ(gourd.GetShadowStrength(value), c.Size);
        }
        // A size out of range wraps instead of being clamped: 9 & 7 is 1, stored as 7 - 1 = 6.
        // Clamping to 7 would have stored 0. The bits above the size stay.
        EXPECT_EQ(GrowingModelBlock::SetSize(0xF8, 9), 0xF8 | 6);
        EXPECT_EQ(GrowingModelBlock::SetIsDetached(3, true), 11);
        EXPECT_EQ(GrowingModelBlock::SetIsDetached(11, false), 3);

        // The counter is one bit, data bit 4; content, light and the other bits stay.
        const int value = CellValue::Make(131, 9, 8 | 2);
        EXPECT_EQ(gourd.SetDataCounter(value, 1), CellValue::Make(131, 9, 16 | 8 | 2));
        // Just the lowest bit of the count is kept: 3 sets the bit as 1 does, and 2 on the next
        // line clears it as 0 would.
        EXPECT_EQ(gourd.SetDataCounter(value, 3), CellValue::Make(131, 9, 16 | 8 | 2));
        EXPECT_EQ(gourd.SetDataCounter(CellValue::Make(131, 9, 16 | 8 | 2), 2), value);
        EXPECT_EQ(gourd.GetDataCounter(CellValue::Make(131, 9, 16 | 8)), 1);
        EXPECT_EQ(gourd.GetDataCounter(value), 0);
        // A fresh gourd spoils into content 244 with its size and flag, its counter reset; a spoilt one
        // comes to nothing.
        EXPECT_EQ(gourd.GetDamageDestructionValue(CellValue::Make(131, 0, 16 | 8 | 2)), CellValue::Make(244, 0, 8 | 2));
        EXPECT_EQ(spoilt.GetDamageDestructionValue(CellValue::Make(244, 0, 16 | 8 | 2)), 0);

        for (GrowingModelBlock* block :
             {static_cast<GrowingModelBlock*>(&gourd), static_cast<GrowingModelBlock*>(&spoilt)})
        {
            std::vector<int> expected;
            // The catalog shows detached fruit of every second size, smallest first: 14 is 8 | 6,
            // size 1, and the others are sizes 3, 5 and 7. The vectors are compared in order, so a
            // changed order fails too.
            for (int data : {14, 12, 10, 8})
                expected.push_back(CellValue::Make(block->BlockIndex, 0, data));
            EXPECT_EQ(block->EnumerateCatalogValues(), expected);
        }
        // Two blocks, each at full size (data 0) and at size 4 (data 3), must give four different
        // names; a name used twice would shrink the set.
        std::set<std::string> names;
        for (GrowingModelBlock* block :
             {static_cast<GrowingModelBlock*>(&gourd), static_cast<GrowingModelBlock*>(&spoilt)})
            for (int data : {0, 3})
                names.insert(block->GetDisplayName(nullptr, CellValue::Make(block->BlockIndex, 0, data)));
        EXPECT_EQ(names.size(), 4u);
    }

    TEST_F(GrowingModelBlocksTest, DropsKeepTheSizeAndCounterOfTheFruit)
    {
        auto& gourd = Block<GourdBlock>();
        auto& spoilt = Block<SpoiltGourdBlock>();
        // The tool does not matter.
        gourd.RequiredToolLevel = 3;
        struct Case
        {
            GrowingModelBlock* Block;
            int Data;
            std::set<int> Values;
            bool Experience;
        };
        // Picking turns the detached flag on and leaves the other bits: 16 | 2 drops as 16 | 8 |
        // 2, size 5 with its counter still set. The smallest fruit on the vine gives nothing.
        // Experience comes from the full gourd on its vine, but not from the same gourd once
        // detached, nor from a spoilt one.
        const Case cases[] = {
            {&gourd, 7, {}, false},
            {&gourd, 0, {CellValue::Make(131, 0, 8)}, true},
            {&gourd, 8, {CellValue::Make(131, 0, 8)}, false},
            {&gourd, 16 | 2, {CellValue::Make(131, 0, 16 | 8 | 2)}, false},
            {&spoilt, 0, {CellValue::Make(244, 0, 8)}, false},
            {&spoilt, 7, {}, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            bool experience = false;
            // The sets must be equal, so an unexpected value in a single one of the 200 tries is
            // enough to fail.
            EXPECT_EQ(Drops(*c.Block, c.Data, experience), c.Values);
            EXPECT_EQ(experience, c.Experience);
        }
        // The block is shared with the other tests, which would otherwise see the raised tool
        // level.
        gourd.RequiredToolLevel = 0;

        // Debris: the young fruit's colour and a share of the debris size by the size; stronger.
        auto young = gourd.CreateDebrisParticles(nullptr, Vector3(1.0f), CellValue::Make(131, 0, 4), 2.0f);
        auto& system = dynamic_cast<Game::BlockDebrisParticleSystem&>(*young);
        EXPECT_EQ(system.Color(), Color(0, 128, 128));
        EXPECT_EQ(system.AtlasSlot(), gourd.AtlasSlot);
        EXPECT_FLOAT_EQ(system.Strength(), 3.0f);
        // Data 4 is size 3, so the share is 0.2 + 0.8 * 3 / 7, about 0.54. The formula runs from
        // 0.2 at size 0 to the whole debris size at size 7.
        EXPECT_FLOAT_EQ(system.DebrisSize(), gourd.DebrisSize * (0.2f + 0.8f * 3.0f / 7.0f));
        auto full = gourd.CreateDebrisParticles(nullptr, Vector3(1.0f), CellValue::Make(131, 0, 8), 1.0f);
        EXPECT_EQ(dynamic_cast<Game::BlockDebrisParticleSystem&>(*full).Color(), Color::White);
    }

    TEST_F(GrowingModelBlocksTest, EverySizeHasItsMeshBoxAndColour)
    {
        auto& gourd = Block<GourdBlock>();
        auto& spoilt = Block<SpoiltGourdBlock>();
        // The smallest size has no mesh: a box 0.8 wide and 0.4 high around the cell's middle.
        EXPECT_EQ(gourd.TerrainMeshes[0].Vertices.Count(), 0);
        const BoundingBox smallest = gourd.SizeCollisionBoxes[0][0];
        const float expected[6] = {0.1f, 0.0f, 0.1f, 0.9f, 0.4f, 0.9f};
        const float actual[6] = {smallest.Min.X, smallest.Min.Y, smallest.Min.Z,
                                 smallest.Max.X, smallest.Max.Y, smallest.Max.Z};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6f) << i;
        // Compares addresses, not contents: data 7 is size 0, and the call must hand out the
        // block's stored boxes for that size, not a copy of them.
        EXPECT_EQ(gourd.GetCollisionBoxes(nullptr, CellValue::Make(131, 0, 7)).data(),
                  gourd.SizeCollisionBoxes[0].data());
        // The full one is wide enough to keep its own bounds.
        const BoundingBox fullBox = gourd.SizeCollisionBoxes[7][0];
        EXPECT_EQ(fullBox, gourd.TerrainMeshes[7].CalculateBoundingBox());
        EXPECT_GT(fullBox.Max.X - fullBox.Min.X, 0.8f);
        EXPECT_GT(fullBox.Max.Y, 0.4f);
        // The two sides add up to 1 when the box is centred on 0.5, the middle of the cell.
        EXPECT_NEAR(fullBox.Min.X + fullBox.Max.X, 1.0f, 1e-5f);
        EXPECT_NEAR(fullBox.Min.Y, 0.0f, 1e-6f);

        // Carries the height of the size before, so each size must be strictly taller than the
        // last. The loop starts at size 1 because size 0 has no mesh to measure.
        float previousHeight = 0.0f;
        for (int size = 1; size < 8; ++size)
        {
            SCOPED_TRACE(size);
            const BlockMesh& mesh = gourd.TerrainMeshes[static_cast<std::size_t>(size)];
            const BoundingBox bounds = mesh.CalculateBoundingBox();
            EXPECT_GT(bounds.Max.Y, previousHeight);
            previousHeight = bounds.Max.Y;
            EXPECT_GE(bounds.Min.X, 0.0f);
            EXPECT_LE(bounds.Max.X, 1.0f);
            EXPECT_GE(bounds.Min.Z, 0.0f);
            EXPECT_LE(bounds.Max.Z, 1.0f);
            // A box narrower than 0.8 is widened around the fruit and lowered to 0.4.
            const BoundingBox box = gourd.SizeCollisionBoxes[static_cast<std::size_t>(size)][0];
            // The width along X alone decides whether a box is widened; the depth then grows by
            // the same amount. A fruit 0.5 wide and 0.45 deep would get a box 0.8 wide and 0.75
            // deep.
            if (bounds.Max.X - bounds.Min.X < 0.8f)
            {
                EXPECT_NEAR(box.Max.X - box.Min.X, 0.8f, 1e-5f);
                EXPECT_NEAR(box.Max.Z - box.Min.Z, bounds.Max.Z - bounds.Min.Z + 0.8f - (bounds.Max.X - bounds.Min.X),
                            1e-5f);
                EXPECT_FLOAT_EQ(box.Max.Y, 0.4f);
                // Equal sums mean equal centres: bounds from 0.25 to 0.75 become 0.1 to 0.9, and
                // both add up to 1.
                EXPECT_NEAR(box.Min.X + box.Max.X, bounds.Min.X + bounds.Max.X, 1e-5f);
            }
            // Young fruit is tinted green, with little red; the full size shows the tile's own colours.
            for (const BlockMesh* m :
                 {&mesh, static_cast<const BlockMesh*>(&gourd.ItemMeshes[static_cast<std::size_t>(size)])})
                for (int i = 0; i < m->Vertices.Count(); ++i)
                {
                    const Color c = m->Vertices[i].Color;
                    if (size < 7)
                    {
                        EXPECT_EQ(c.G(), c.B());
                        // Red is doubled instead of green being halved, so no integer division
                        // rounds the limit: red 40 passes against green 81 as 80 < 81, while 81 /
                        // 2 would give 40 and fail.
                        EXPECT_LT(2 * c.R(), c.G());
                    }
                    else
                        EXPECT_TRUE(c.R() == c.G() && c.G() == c.B() && c.R() > 0);
                }
        }
        // The spoilt look is white at every size, its texture moved 6 tiles left and 4 down.
        for (int size = 0; size < 8; ++size)
        {
            const BlockMesh& fresh = gourd.ItemMeshes[static_cast<std::size_t>(size)];
            const BlockMesh& rotten = spoilt.ItemMeshes[static_cast<std::size_t>(size)];
            // Stops the test on a mismatch, since the loop below uses one index for both meshes
            // and could run past the end of the shorter one.
            ASSERT_EQ(fresh.Vertices.Count(), rotten.Vertices.Count());
            for (int i = 0; i < fresh.Vertices.Count(); ++i)
            {
                // A tile is 1/16 of the atlas, so 6 tiles left is -6/16 = -0.375, and 4 tiles down
                // is +4/16 = 0.25 below.
                EXPECT_NEAR(rotten.Vertices[i].TextureCoordinates.X, fresh.Vertices[i].TextureCoordinates.X - 0.375f,
                            1e-5f);
                EXPECT_NEAR(rotten.Vertices[i].TextureCoordinates.Y, fresh.Vertices[i].TextureCoordinates.Y + 0.25f,
                            1e-5f);
                EXPECT_EQ(rotten.Vertices[i].Position, fresh.Vertices[i].Position);
                const Color c = rotten.Vertices[i].Color;
                EXPECT_TRUE(c.R() == c.G() && c.G() == c.B());
            }
        }
    }

    TEST_F(GrowingModelBlocksTest, TheMesherDrawsTheFruitAndItsVine)
    {
        auto& gourd = Block<GourdBlock>();
        BlockTests::MeshedCells cells;
        struct Case
        {
            int Data;
            int MeshSize;   // 0: no mesh
            int SpriteSlot; // -1: no sprite
            Color SpriteColor;
        };
        // The smallest size is a grey sprite without a mesh, detached or not. Data 3 and 1, sizes
        // 4 and 6 on the vine, add the vine sprite to their mesh. Detached fruit (3 | 8) and the
        // full size (0) show the mesh alone; the colour in those rows is never read.
        const Case cases[] = {
            {7, 0, 11, Color(160, 160, 160)}, {7 | 8, 0, 11, Color(160, 160, 160)}, {3, 4, 28, Color::White},
            {1, 6, 28, Color::White},         {3 | 8, 4, -1, Color::White},         {0, 7, -1, Color::White},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            cells.Set(5, 10, 5, CellValue::Make(131, 15, c.Data));
            auto geometry = cells.Emit(5, 10, 5);
            // The alpha-test subset is itself one of the subsets, so it is left out by address;
            // geometry in another subset would be drawn in the wrong pass.
            for (const auto& subset : geometry->Subsets)
                if (subset.get() != geometry->SubsetAlphaTest)
                {
                    EXPECT_EQ(subset->Vertices->Count(), 0);
                }
            const auto& vertices = *geometry->SubsetAlphaTest->Vertices;
            const int meshVertices =
                c.MeshSize > 0 ? gourd.TerrainMeshes[static_cast<std::size_t>(c.MeshSize)].Vertices.Count() : 0;
            // A sprite adds eight vertices after those of the mesh. The loops below rely on that
            // order and on this count, so a mismatch has to end the test here.
            ASSERT_EQ(vertices.Count(), meshVertices + (c.SpriteSlot >= 0 ? 8 : 0));
            for (int i = 0; i < meshVertices; ++i)
            {
                const Vector3 p = gourd.TerrainMeshes[static_cast<std::size_t>(c.MeshSize)].Vertices[i].Position;
                EXPECT_EQ(vertices[i].X, 5.0f + p.X);
                EXPECT_EQ(vertices[i].Y, 10.0f + p.Y);
            }
            for (int i = meshVertices; i < vertices.Count(); ++i)
            {
                // SlotOf counts a right or bottom edge as the next tile, so this also requires the
                // sprite's texture coordinates to stay a little inside their tile.
                EXPECT_EQ(SlotOf(vertices[i]), c.SpriteSlot);
                EXPECT_EQ(Color(vertices[i].Color), c.SpriteColor);
            }
        }
    }

    TEST_F(GrowingModelBlocksTest, TheThornBushStandsInTheMiddleOfItsCellAndHurts)
    {
        auto& bush = Block<Game::ThornBushBlock>();
        EXPECT_TRUE(bush.ShouldAvoid(Game::ThornBushBlock::Index));
        const BoundingBox terrain = bush.TerrainMesh.CalculateBoundingBox();
        EXPECT_NEAR(terrain.Min.Y, 0.0f, 1e-6f);
        EXPECT_GT(terrain.Min.X, 0.0f);
        EXPECT_LT(terrain.Max.X, 1.0f);
        EXPECT_NEAR(terrain.Min.Z + terrain.Max.Z, 1.0f, 1e-5f);
        const BoundingBox item = bush.ItemMesh.CalculateBoundingBox();
        // The item mesh is centred on the origin while the terrain mesh stands in a cell from 0 to
        // 1, so the same model sits half a cell lower here, and half a cell further back along X.
        EXPECT_NEAR(item.Min.Y, -0.5f, 1e-6f);
        EXPECT_NEAR(item.Min.X, terrain.Min.X - 0.5f, 1e-5f);

        BlockTests::MeshedCells cells;
        cells.Set(5, 10, 5, CellValue::Make(Game::ThornBushBlock::Index, 15, 0));
        auto geometry = cells.Emit(5, 10, 5);
        // Equal counts show that the mesher copies the model whole, with no sprite added and no
        // triangle dropped.
        EXPECT_EQ(geometry->SubsetAlphaTest->Vertices->Count(), bush.TerrainMesh.Vertices.Count());
        EXPECT_EQ(geometry->SubsetAlphaTest->Indices->Count(), bush.TerrainMesh.Indices.Count());
        for (int i = 0; i < geometry->SubsetAlphaTest->Vertices->Count(); ++i)
            EXPECT_TRUE(InSlot((*geometry->SubsetAlphaTest->Vertices)[i], bush.AtlasSlot));
    }

    TEST_F(GrowingModelBlocksTest, SeedsPlantTheirKindOnTopFacesOnly)
    {
        auto& seeds = Block<PlantingItemBlock>();
        // Content and data of the young plant, indexed by seed kind. Kinds 4 and 5 plant the same
        // thing. Kind 7 plants a gourd with data 7, the smallest size, still on its vine.
        const int planted[][2] = {{19, 8}, {20, 1}, {24, 1}, {25, 1}, {174, 0}, {174, 0}, {204, 0}, {131, 7}};
        Game::TerrainRaycastHit hit;
        // Kinds 8 and 9 lie beyond the table and must plant nothing.
        for (int kind = 0; kind < 10; ++kind)
        {
            SCOPED_TRACE(kind);
            const int value = CellValue::Make(PlantingItemBlock::Index, 0, kind);
            for (int face = 0; face < 6; ++face)
            {
                hit.CellFace = Game::CellFace(4, 20, -3, face);
                Game::BlockPlacement placement = seeds.GetPlacement(nullptr, nullptr, value, hit);
                // Face 4 is the top. The test of the kind comes before the table is read, so kinds
                // 8 and 9 never index past its eight rows.
                const int expected = face == 4 && kind < 8 ? CellValue::Make(planted[kind][0], 0, planted[kind][1]) : 0;
                EXPECT_EQ(placement.Value, expected) << face;
                // The face that was hit comes back even when the value is 0 and nothing is
                // planted.
                EXPECT_EQ(placement.CellFace, hit.CellFace);
            }
            EXPECT_EQ(seeds.GetAtlasSlotOfFace(0, value), kind == 4 || kind == 5 ? 74 : 75);
        }
        std::set<std::string> names;
        // Kind 8 is included for the name given to unknown seeds. Kinds 4 and 5 must differ in
        // name although they plant the same thing.
        for (int kind = 0; kind <= 8; ++kind)
            names.insert(seeds.GetDisplayName(nullptr, CellValue::Make(PlantingItemBlock::Index, 0, kind)));
        EXPECT_EQ(names.size(), 9u);
        // Data 300 must fall back to the name of kind 8. Cutting it to three bits would give 300 &
        // 7 = 4, the name of a real seed.
        EXPECT_EQ(seeds.GetDisplayName(nullptr, CellValue::Make(PlantingItemBlock::Index, 0, 300)),
                  seeds.GetDisplayName(nullptr, CellValue::Make(PlantingItemBlock::Index, 0, 8)));
        for (int value : seeds.EnumerateCatalogValues())
        {
            EXPECT_EQ(CellValue::Content(value), PlantingItemBlock::Index);
            EXPECT_LT(CellValue::Data(value), 8);
        }
        // A lower bound, so the catalog may leave out one of the eight kinds. It also keeps the
        // loop above from passing on an empty list.
        EXPECT_GE(seeds.EnumerateCatalogValues().size(), 7u);
        // No cell of seeds is ever drawn in the terrain.
        BlockTests::MeshedCells cells;
        cells.Set(5, 10, 5, CellValue::Make(PlantingItemBlock::Index, 15, 1));
        auto geometry = cells.Emit(5, 10, 5);
        for (const auto& subset : geometry->Subsets)
            EXPECT_EQ(subset->Vertices->Count(), 0);
    }
} // namespace GrowingModelBlocksTests
