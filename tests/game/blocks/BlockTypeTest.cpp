/*
 * Checks the rules a block derives from its own fields: drops, the counter in the data bits, ray
 * hits on its boxes, catalogue values, the durability range, visible faces and debris. Most tests
 * build a lone block, set the fields they are about and pass null for the terrain, so they need no
 * block table. The last one creates the global table and changes blocks in it without putting them
 * back, so a test that depends on the table must load its own.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Exceptions.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"

namespace BlockTypeTests
{
    namespace
    {
        using Game::BlockDropEntry;
        using Game::CubeBlock;

        // Drops of one destruction, by value.
        std::map<int, int> Drop(Game::BlockType& block, int toolLevel, bool* debris = nullptr)
        {
            Engine::GrowableList<BlockDropEntry> drops;
            bool showDebris = false;
            block.CollectDrops(nullptr, 0, 0, toolLevel, drops, showDebris);
            if (debris)
                *debris = showDebris;
            std::map<int, int> counts;
            for (int i = 0; i < drops.Count(); ++i)
            {
                // Several items of one value come as several entries of count 1, which the map
                // adds up.
                EXPECT_EQ(drops[i].Count, 1);
                counts[drops[i].Value] += drops[i].Count;
            }
            return counts;
        }

        // A cube with two boxes side by side along x and a third one behind them.
        class TwoBoxBlock : public CubeBlock
        {
        public:
            // The first two boxes halve the unit cell at y = 0.5 and share that plane; the third
            // is a full cube from z = 2 to 3, one unit behind them.
            std::array<Engine::BoundingBox, 3> Boxes{Engine::BoundingBox(0, 0, 0, 1, 0.5f, 1),
                                                     Engine::BoundingBox(0, 0.5f, 0, 1, 1, 1),
                                                     Engine::BoundingBox(0, 0, 2, 1, 1, 3)};
            std::span<const Engine::BoundingBox> GetCollisionBoxes(Game::TerrainSubsystem*, int) const override
            {
                // The span views the member array, so it is valid only as long as the block lives.
                return Boxes;
            }
        };
    } // namespace

    // The whole part of DropCount is dropped each time, and the fraction is the chance of one more
    // item.
    TEST(BlockTypeTest, DropCountsFollowWholeAndFractionalParts)
    {
        CubeBlock block;
        // The data 7 makes this 114693, yet the drop is expected under the plain key 5.
        block.DropContent = 5 | (7 << 14); // only the content is dropped
        block.DropCount = 1.0f;
        // Repeated because the count is drawn at random: without a fraction, no draw may add an
        // item.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(Drop(block, 0), (std::map<int, int>{{5, 1}}));

        block.DropCount = 2.25f;
        std::map<int, int> seen;
        for (int i = 0; i < 400; ++i)
            ++seen[Drop(block, 0)[5]];
        // Checked before the lookups below, as operator[] would add a missing key and change the
        // size.
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_GT(seen[2], seen[3]);
        // A chance of 0.25 gives about 100 threes in 400 draws with a standard deviation near 9,
        // so 40 leaves ample room for chance.
        EXPECT_GT(seen[3], 40);

        block.DropCount = 0.5f;
        int ones = 0;
        for (int i = 0; i < 2000; ++i)
        {
            // When nothing drops, the map has no key 5 and operator[] gives 0.
            int n = Drop(block, 0)[5];
            ASSERT_LE(n, 1);
            ones += n;
        }
        // The standard deviation is about 22, so the tolerance is more than five of them.
        EXPECT_NEAR(ones, 1000, 120);
    }

    TEST(BlockTypeTest, BonusItemsDropWithoutDropContentAndNothingBelowTheToolLevel)
    {
        CubeBlock block;
        block.DropContent = 0;
        block.BonusDropCount = 1.0f;
        // The bonus item has a content of its own, 248, and does not depend on DropContent.
        EXPECT_EQ(Drop(block, 0), (std::map<int, int>{{248, 1}}));

        block.DropContent = 3;
        block.RequiredToolLevel = 2;
        bool debris = false;
        // Level 1 is below the required 2, which holds back the bonus item as well, but the debris
        // still shows.
        EXPECT_TRUE(Drop(block, 1, &debris).empty());
        EXPECT_TRUE(debris);
        // A debris size of 0 turns the debris off; the drops of the next call are not looked at.
        block.DebrisSize = 0.0f;
        Drop(block, 1, &debris);
        EXPECT_FALSE(debris);
        // The required level itself is enough. DropCount keeps its default, which gives one item.
        EXPECT_EQ(Drop(block, 2), (std::map<int, int>{{3, 1}, {248, 1}}));
    }

    // The counter fills data bits 4 to 15, twelve bits, hence the range 0 to 4095.
    TEST(BlockTypeTest, DataCounterIsClampedAndKeepsTheOtherBits)
    {
        CubeBlock block;
        const int value = Game::CellValue::Make(17, 9, 0x3FFFF); // every data bit set
        EXPECT_EQ(block.GetDataCounter(block.SetDataCounter(value, 5000)), 4095);
        EXPECT_EQ(block.GetDataCounter(block.SetDataCounter(value, -3)), 0);
        for (int n : {0, 1, 2048, 4095})
        {
            int result = block.SetDataCounter(value, n);
            EXPECT_EQ(block.GetDataCounter(result), n);
            EXPECT_EQ(result & 0x3FFF, value & 0x3FFF);          // content and light
            EXPECT_EQ(Game::CellValue::Data(result) & 0xF, 0xF); // data bits 0..3
            // Data starts at cell bit 14, so its bits 16 and 17 are cell bits 30 and 31. The cast
            // makes the shift fill with zeros instead of copies of the sign bit.
            EXPECT_EQ(static_cast<unsigned>(result) >> 30, 0u);  // data bits 16 and 17 cleared
        }
    }

    TEST(BlockTypeTest, RaycastBoxesKeepsTheNearestAndTheEarlierOfEqualBoxes)
    {
        TwoBoxBlock block;
        int index = -1;
        Engine::BoundingBox box;
        // Along the shared face y = 0.5 the ray enters both boxes at x = 0.
        Engine::Ray3 ray(Engine::Vector3(-1, 0.5f, 0.5f), Engine::Vector3(1, 0, 0));
        // Both boxes are entered at distance 1, from x = -1 to x = 0, and the tie goes to the
        // lower index.
        std::optional<float> distance = block.RaycastBoxes(ray, nullptr, 0, false, index, box);
        ASSERT_TRUE(distance);
        EXPECT_FLOAT_EQ(*distance, 1.0f);
        EXPECT_EQ(index, 0);

        // From behind, the third box is nearer.
        Engine::Ray3 back(Engine::Vector3(0.5f, 0.75f, 5), Engine::Vector3(0, 0, -1));
        // The ray comes from z = 5 and meets the third box at z = 3, distance 2, and the second
        // only at z = 1, distance 4. The nearer box is last in the list, so a later box must be
        // able to replace an earlier one.
        distance = block.RaycastBoxes(back, nullptr, 0, true, index, box);
        ASSERT_TRUE(distance);
        EXPECT_FLOAT_EQ(*distance, 2.0f);
        EXPECT_EQ(index, 2);
        EXPECT_EQ(box.Min, Engine::Vector3(0, 0, 2));

        // A miss reports box 0; a block without boxes a zero box.
        Engine::Ray3 miss(Engine::Vector3(5, 5, 5), Engine::Vector3(1, 0, 0));
        // The index and box still hold the third box from the call before, so the checks below
        // show that a miss writes both.
        EXPECT_FALSE(block.RaycastBoxes(miss, nullptr, 0, false, index, box));
        EXPECT_EQ(index, 0);
        EXPECT_EQ(box.Max, Engine::Vector3(1, 0.5f, 1));
        struct NoBoxes : Game::InvisibleBlock
        {
            std::span<const Engine::BoundingBox> GetCollisionBoxes(Game::TerrainSubsystem*, int) const override
            {
                return {};
            }
        } empty;
        // The box still holds the first one, whose maximum is (1, 0.5, 1), so the zero maximum
        // must come from this call.
        EXPECT_FALSE(empty.RaycastBoxes(ray, nullptr, 0, false, index, box));
        EXPECT_EQ(index, 0);
        EXPECT_EQ(box.Min, Engine::Vector3(0.0f));
        EXPECT_EQ(box.Max, Engine::Vector3(0.0f));
    }

    TEST(BlockTypeTest, CatalogueListsTheCatalogDataOrNothing)
    {
        CubeBlock block;
        block.BlockIndex = 20;
        block.CatalogData = 3;
        // Content 20 with light 0 and data 3 above the 14 low bits: 20 + 3 * 16384 = 49172.
        EXPECT_EQ(block.EnumerateCatalogValues(), std::vector<int>{49172});
        block.CatalogData = -1;
        EXPECT_TRUE(block.EnumerateCatalogValues().empty());
    }

    TEST(BlockTypeTest, InitializeChecksTheDurabilityRange)
    {
        CubeBlock block;
        block.DisplayName = "Pickaxe";
        // Both ends of the accepted range, -1 and 65535, and 0 between them; the loop below takes
        // the first value beyond each end.
        for (int durability : {-1, 0, 65535})
        {
            block.Durability = durability;
            EXPECT_NO_THROW(block.Initialize());
        }
        for (int durability : {-2, 65536})
        {
            block.Durability = durability;
            try
            {
                block.Initialize();
                // Reached only when Initialize did not throw.
                ADD_FAILURE() << durability;
            }
            catch (const Engine::InvalidOperationException& e)
            {
                // The message has to name the block, so that a bad durability can be traced to its
                // entry.
                EXPECT_NE(std::string(e.what()).find("Pickaxe"), std::string::npos);
            }
        }
    }

    TEST(BlockTypeTest, FacesShowWhereTheNeighbourLetsThemAndDebrisTakesTheTopSlot)
    {
        // FaceShows looks the neighbour up in the global table by its content. No properties are
        // loaded here, so the fields that matter are set by hand below.
        Game::BlockRegistry::CreateBlocks(Game::BlockClasses::All());
        Game::BlockType& dirt = *Game::BlockRegistry::Block(2);
        Game::BlockRegistry::Block(0)->IsTransparent = true;
        Game::BlockRegistry::Block(3)->IsTransparent = false;
        EXPECT_TRUE(dirt.FaceShows(nullptr, 4, 2, 0, 0, 0, 0));
        EXPECT_FALSE(dirt.FaceShows(nullptr, 4, 2, 3, 0, 0, 0));
        // Contents beyond the table act as content 0.
        EXPECT_TRUE(dirt.FaceShows(nullptr, 1, 2, 1000, 0, 0, 0));
        // Faces run from 0 to 5, so 6 is the first index out of range.
        EXPECT_THROW(dirt.FaceShows(nullptr, 6, 2, 0, 0, 0, 0), Engine::IndexOutOfRangeException);

        dirt.AtlasSlot = 42;
        dirt.DebrisSize = 0.75f;
        auto debris = dirt.CreateDebrisParticles(nullptr, Engine::Vector3(1, 2, 3), 2, 0.5f);
        auto* system = dynamic_cast<Game::BlockDebrisParticleSystem*>(debris.get());
        // An assertion that ends the test, because the lines below dereference the pointer.
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->AtlasSlot(), 42);
        EXPECT_EQ(system->Color(), Engine::Color::White);
        EXPECT_FLOAT_EQ(system->DebrisSize(), 0.75f);
        EXPECT_FLOAT_EQ(system->Strength(), 0.5f);
        EXPECT_EQ(system->Position(), Engine::Vector3(1, 2, 3));
        EXPECT_EQ(system->Owner, nullptr);
    }
} // namespace BlockTypeTests
