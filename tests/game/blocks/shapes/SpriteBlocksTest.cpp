/*
 * Checks the sprite blocks from three sides: what they drop, which tile, name and shadow each data
 * value gives, and what they put into the terrain mesh. The first two ask the registered blocks
 * directly with values built by CellValue::Make, while the last sets cells in the fixture's
 * terrain and reads the vertices from its geometry. Random crop drops are judged over many
 * repetitions. The geometry is shared by successive emits, so it has to be cleared before a new
 * cell is examined. Blocks are shared through the registry, so a changed field must be restored.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/blocks/BlockTintMap.h"
#include "game/blocks/cubes/CornerTintedCubeBlock.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "tests/game/blocks/BlockTerrainTest.h"

namespace SpriteBlocksTests
{
    namespace
    {
        using Game::CellValue;
        using Game::CropSpriteBlock;

        constexpr int Seeds = 173;
        constexpr int Spark = Game::SparkBlock::Index;

        int Crop(int stage, bool wild)
        {
            // Built through the block's own setters, so the tests don't depend on where the stage
            // and the wild flag sit in the data. Light is 0, as in the values that drops carry.
            return CellValue::Make(Game::WildRyeBlock::Index, 0,
                                   CropSpriteBlock::SetFlag(CropSpriteBlock::SetStage(0, stage), wild));
        }

        // What one destruction yields, as counts by value, in the order of the list kept apart.
        std::vector<int> Drops(Game::BlockType& block, int oldValue, bool& debris)
        {
            Engine::GrowableList<Game::BlockDropEntry> drops;
            // Reset on every call, so a flag reused by the caller can't carry over an earlier
            // true.
            debris = false;
            block.CollectDrops(nullptr, oldValue, 0, 0, drops, debris);
            std::vector<int> values;
            for (int i = 0; i < drops.Count(); ++i)
            {
                // One item per entry is what allows the result to hold values alone, with the
                // length of the list as the number of items.
                EXPECT_EQ(drops[i].Count, 1);
                values.push_back(drops[i].Value);
            }
            return values;
        }

        // Adds nothing to the base and only gives these tests a suite name of their own.
        class SpriteBlocksTest : public BlockTests::BlockTerrainTest
        {
        };
    } // namespace

    TEST_F(SpriteBlocksTest, CropStagesDropSeedsAndSparks)
    {
        Game::BlockType& rye = *Game::BlockRegistry::Block(Game::WildRyeBlock::Index);
        struct Case
        {
            int Stage;
            bool Wild;
            // Seed counts that may occur, the seeds' data, and whether a spark may follow.
            std::set<int> SeedCounts;
            int SeedData;
            bool Sparks;
        };
        // Sown rye yields seeds from stage 5 on, and at stage 7 up to three of them with data 5
        // instead of 4. Wild rye yields at most one, from stage 3, and no spark even when ripe.
        const Case cases[]{
            {0, false, {0}, 4, false},    {4, false, {0}, 4, false},      {5, false, {1}, 4, false},
            {6, false, {1, 2}, 4, false}, {7, false, {1, 2, 3}, 5, true}, {2, true, {0}, 4, false},
            {3, true, {0, 1}, 4, false},  {7, true, {0, 1}, 4, false},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::to_string(c.Stage) + (c.Wild ? " wild" : " sown"));
            std::set<int> seedCounts;
            int sparks = 0;
            // The counts are random and the set is later compared for equality, so the repetitions
            // must be enough for each allowed count to turn up at least once.
            for (int i = 0; i < 300; ++i)
            {
                bool debris = false;
                std::vector<int> values = Drops(rye, Crop(c.Stage, c.Wild), debris);
                EXPECT_TRUE(debris);
                int seeds = 0;
                for (std::size_t k = 0; k < values.size(); ++k)
                {
                    // A spark's value is its bare index, meaning light and data 0. Anything else
                    // in the list has to be a seed.
                    if (values[k] == Spark)
                    {
                        // The spark comes last.
                        EXPECT_EQ(k + 1, values.size());
                        ++sparks;
                    }
                    else
                    {
                        EXPECT_EQ(values[k], CellValue::Make(Seeds, 0, c.SeedData));
                        ++seeds;
                    }
                }
                seedCounts.insert(seeds);
            }
            EXPECT_EQ(seedCounts, c.SeedCounts);
            // A spark follows about every second time. For 300 even chances the standard deviation
            // is about 8.7, so a margin of 45 lies over five deviations out and chance failures
            // are very rare.
            if (c.Sparks)
                EXPECT_NEAR(sparks, 150, 45);
            else
                EXPECT_EQ(sparks, 0);
        }
    }

    TEST_F(SpriteBlocksTest, SlotsShadowsNamesAndCatalogues)
    {
        Game::BlockType& rye = *Game::BlockRegistry::Block(Game::WildRyeBlock::Index);
        for (int stage = 0; stage < 8; ++stage)
        {
            EXPECT_EQ(rye.GetAtlasSlotOfFace(0, Crop(stage, false)), 88 + stage);
            // Sown rye has a tile for each stage, 88 to 95, whereas wild rye has just two and
            // changes at stage 3.
            EXPECT_EQ(rye.GetAtlasSlotOfFace(0, Crop(stage, true)), stage > 2 ? 87 : 86);
            EXPECT_EQ(rye.GetShadowStrength(Crop(stage, true)), stage + 1);
        }
        // Ripe wild rye comes first, then the sown crop at its odd stages. The order matters in
        // this comparison.
        EXPECT_EQ(rye.EnumerateCatalogValues(),
                  (std::vector<int>{Crop(7, true), Crop(1, false), Crop(3, false), Crop(5, false), Crop(7, false)}));
        EXPECT_NE(rye.GetDisplayName(nullptr, Crop(7, true)), rye.GetDisplayName(nullptr, Crop(7, false)));

        // Tall grass: young shoots show tile 84, half the shadow, and drop nothing; grown grass drops
        // itself with its data.
        Game::BlockType& grass = *Game::BlockRegistry::Block(Game::TallGrassBlock::Index);
        // Data 8 marks young grass. The grown value leaves that bit clear but sets others, so the
        // drop can be seen to carry its data along.
        const int young = CellValue::Make(19, 0, 8), grown = CellValue::Make(19, 0, 0x22);
        EXPECT_EQ(grass.GetAtlasSlotOfFace(0, young), 84);
        EXPECT_EQ(grass.GetAtlasSlotOfFace(0, grown), 85);
        const int shippedShadow = grass.ShadowStrength;
        // An odd strength shows the rounding: half of 5 is 2 in whole numbers. The shipped value
        // is kept and put back afterwards.
        grass.ShadowStrength = 5;
        EXPECT_EQ(grass.GetShadowStrength(young), 2);
        EXPECT_EQ(grass.GetShadowStrength(grown), 5);
        grass.ShadowStrength = shippedShadow;
        bool debris = false;
        EXPECT_TRUE(Drops(grass, young, debris).empty());
        EXPECT_TRUE(debris);
        EXPECT_EQ(Drops(grass, grown, debris), (std::vector<int>{grown}));

        // Flowers: seedlings show tile 11 and drop nothing.
        Game::BlockType& flower = *Game::BlockRegistry::Block(Game::RedFlowerBlock::Index);
        const int seedling = CellValue::Make(20, 0, 1), flowering = CellValue::Make(20, 0, 6);
        EXPECT_EQ(flower.GetAtlasSlotOfFace(0, seedling), 11);
        EXPECT_EQ(flower.GetAtlasSlotOfFace(0, flowering), flower.AtlasSlot);
        EXPECT_TRUE(Drops(flower, seedling, debris).empty());
        EXPECT_EQ(Drops(flower, flowering, debris), (std::vector<int>{flowering}));

        // The dry shrub always breaks into one twig.
        EXPECT_EQ(Drops(*Game::BlockRegistry::Block(Game::DryShrubBlock::Index), 28, debris),
                  (std::vector<int>{Game::TwigBlock::Index}));
        EXPECT_TRUE(debris);

        // Saplings: six tree kinds on four tiles, a name for each kind and one for anything else.
        Game::BlockType& sapling = *Game::BlockRegistry::Block(Game::VariantSpriteBlock::Index);
        EXPECT_EQ(sapling.GetDisplayName(nullptr, CellValue::Make(119, 0, 2)), "Spruce Sapling");
        // Kinds 0 to 5 have entries of their own. Data 7 and 200 stand for unknown kinds, which
        // use the tile of kind 0 but not its name.
        const std::map<int, int> slots{{0, 56}, {1, 72}, {2, 73}, {3, 73}, {4, 72}, {5, 110}, {7, 56}, {200, 56}};
        std::set<std::string> names;
        for (const auto& [data, slot] : slots)
        {
            EXPECT_EQ(sapling.GetAtlasSlotOfFace(0, CellValue::Make(119, 0, data)), slot) << data;
            names.insert(sapling.GetDisplayName(nullptr, CellValue::Make(119, 0, data)));
        }
        // Eight entries give seven names: six kinds, and one shared by 7 and 200.
        EXPECT_EQ(names.size(), 7u);
        EXPECT_EQ(sapling.GetDisplayName(nullptr, CellValue::Make(119, 0, 7)),
                  sapling.GetDisplayName(nullptr, CellValue::Make(119, 0, 200)));
        EXPECT_EQ(sapling.EnumerateCatalogValues().size(), 6u);
        EXPECT_EQ(sapling.EnumerateCatalogValues().back(), CellValue::Make(119, 0, 5));
    }

    TEST_F(SpriteBlocksTest, TintedSpritesTakeTheClimateAndItemsStayOutOfTheTerrain)
    {
        // The climate is set for the column x = 5, z = 5, and must be in place before the tint is
        // looked up and the cell emitted.
        terrain.SetTemperature(5, 5, 15);
        terrain.SetHumidity(5, 5, 15);
        Set(5, 10, 5, Game::TallGrassBlock::Index);
        Set(5, 11, 5, 0);
        Emit(5, 10, 5);
        const Engine::Color tint = Game::CornerTintedCubeBlock::TintMap.Lookup(terrain, 5, 10, 5);
        // Without any vertices the colour loop below would pass without checking anything, so this
        // stops the test first.
        ASSERT_GT(Count(geometry.SubsetAlphaTest), 0);
        for (const Game::TerrainVertex& v : *geometry.SubsetAlphaTest->Vertices)
            EXPECT_EQ(Engine::Color(v.Color), tint);
        // The cell was set with the bare index, so its data is 0 and it shows the grown tile.
        EXPECT_EQ(SlotOf(*geometry.SubsetAlphaTest, 0), 85);

        // Sown rye is drawn in its own colours, wild rye in the climate's.
        geometry.SubsetAlphaTest->Clear();
        // Set takes content and data separately, so the data is taken back out of the full crop
        // value.
        Set(5, 10, 5, Game::WildRyeBlock::Index, CellValue::Data(Crop(4, false)));
        Emit(5, 10, 5);
        for (const Game::TerrainVertex& v : *geometry.SubsetAlphaTest->Vertices)
            EXPECT_EQ(Engine::Color(v.Color), Engine::Color::White);
        // Drops the white vertices of the sown crop, which would otherwise fail the tint check
        // below.
        geometry.SubsetAlphaTest->Clear();
        Set(5, 10, 5, Game::WildRyeBlock::Index, CellValue::Data(Crop(4, true)));
        Emit(5, 10, 5);
        for (const Game::TerrainVertex& v : *geometry.SubsetAlphaTest->Vertices)
            EXPECT_EQ(Engine::Color(v.Color), tint);

        // Items never stand in the terrain.
        geometry.SubsetAlphaTest->Clear();
        // Nothing is cleared between the items, so a vertex written by any of the three would
        // still be there for the counts at the end.
        for (int item : {Game::TwigBlock::Index, Game::FlintBlock::Index, Game::SparkBlock::Index})
        {
            Set(5, 10, 5, item);
            Emit(5, 10, 5);
        }
        for (const Game::TerrainGeometrySubset* subset :
             {geometry.SubsetOpaque, geometry.SubsetAlphaTest, geometry.SubsetTransparent})
            EXPECT_EQ(Count(subset), 0);
    }
} // namespace SpriteBlocksTests
