// The old boards buried under marker stones, in a world: the loot table and its draw by weight, the
// boards falling apart when a cell beside them empties or floods (and not otherwise), and what they
// spill one time in four: one stack's worth of single items and 3 to 6 sparks, loose in their cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/containers/LootBlockBehaviourSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace LootBlockGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        constexpr int Boards = LootBlockBehaviourSubsystem::BoardsContent;
        constexpr int Spark = LootBlockBehaviourSubsystem::SparkContent;

        class LootBlockGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("LootBlockBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                loot = world->FindSubsystem<LootBlockBehaviourSubsystem>(true);
                dropped = world->FindSubsystem<DroppedItemSubsystem>(true);
            }

            // A board in the ground with a cell of air above it once the terrain has told its neighbours.
            void Bury(int x, int z) { terrainSubsystem->ChangeCell(x, 3, z, CellValue::Make(Boards, 0, 0)); }

            LootBlockBehaviourSubsystem* loot = nullptr;
            DroppedItemSubsystem* dropped = nullptr;
        };
    } // namespace

    TEST_F(LootBlockGlTest, TheTableHas61EntriesOf116WeightAndEveryItemItGivesIsABlockOfTheGame)
    {
        const auto& table = LootBlockBehaviourSubsystem::LootTable;
        float total = 0.0f;
        for (const LootEntry& entry : table)
            total += entry.Weight;
        EXPECT_EQ(table.size(), 61u);
        EXPECT_EQ(total, 116.0f);
        EXPECT_EQ(table[22].Value, table[25].Value);
        EXPECT_EQ(table[8].Value, CellValue::Make(21, 0, 0));
        EXPECT_EQ(table[8].MaxCount, 16);

        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        const auto& handlers = registry->GetBlockBehaviors(Boards);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), loot), handlers.end());
        // Every entry's content is a block of the table, so every entry stays in the roll, in table order.
        std::vector<LootEntry> available = LootBlockBehaviourSubsystem::AvailableEntries();
        ASSERT_EQ(available.size(), table.size());
        EXPECT_EQ(loot->Entries().size(), available.size());
        for (const LootEntry& entry : available)
            EXPECT_EQ(BlockRegistry::Block(entry.Value)->BlockIndex, CellValue::Content(entry.Value)) << entry.Value;
        for (int content : {21, 31, 191, 192, 200, 212})
            EXPECT_TRUE(std::any_of(available.begin(), available.end(),
                                    [&](const LootEntry& e) { return CellValue::Content(e.Value) == content; }))
                << content;
        EXPECT_EQ(BlockRegistry::Block(Spark)->BlockIndex, Spark);
    }

    TEST_F(LootBlockGlTest, TheDrawFollowsTheWeightsAndCountsRunFromOneToTheEntrysLargest)
    {
        // The whole table, 232,000 draws with a fixed seed: each value comes about as often as its
        // entries' weights say, and its counts stay within its largest stack.
        struct Case
        {
            int Value;
            float Weight;
            int MaxCount;
        };
        const Case cases[] = {
            {CellValue::Make(79, 0, 0), 4, 4},  {CellValue::Make(21, 0, 0), 2, 16},
            {CellValue::Make(173, 0, 6), 4, 8}, // entries 22 and 25 together
            {CellValue::Make(173, 0, 7), 8, 8}, {CellValue::Make(191, 0, 0), 4, 1},
            {CellValue::Make(237, 0, 0), 1, 2}, {CellValue::Make(133, 0, 0), 1, 10},
        };
        Engine::RandomGenerator random(1234);
        constexpr int Draws = 232000;
        std::map<int, int> times;
        std::map<int, int> largest;
        std::map<int, int> smallest;
        for (int i = 0; i < Draws; ++i)
        {
            auto roll = LootBlockBehaviourSubsystem::RollLoot(random, LootBlockBehaviourSubsystem::LootTable);
            ASSERT_NE(roll.Value, 0);
            ++times[roll.Value];
            largest[roll.Value] = std::max(largest[roll.Value], roll.Count);
            smallest[roll.Value] = smallest.count(roll.Value) ? std::min(smallest[roll.Value], roll.Count) : roll.Count;
        }
        for (const Case& c : cases)
        {
            const double expected = Draws * c.Weight / 116.0;
            EXPECT_NEAR(times[c.Value], expected, 5.0 * std::sqrt(expected)) << c.Value;
            EXPECT_EQ(largest[c.Value], c.MaxCount) << c.Value;
            EXPECT_EQ(smallest[c.Value], 1) << c.Value;
        }

        // Over the entries the game has, the weights are shared out among those alone.
        const std::vector<LootEntry> available = LootBlockBehaviourSubsystem::AvailableEntries();
        float total = 0.0f;
        for (const LootEntry& entry : available)
            total += entry.Weight;
        std::map<int, int> availableTimes;
        for (int i = 0; i < Draws; ++i)
            ++availableTimes[LootBlockBehaviourSubsystem::RollLoot(random, available).Value];
        for (const LootEntry& entry : available)
            if (entry.Value == CellValue::Make(21, 0, 0))
            {
                const double expected = Draws * entry.Weight / total;
                EXPECT_NEAR(availableTimes[entry.Value], expected, 5.0 * std::sqrt(expected));
            }
        for (const auto& [value, count] : availableTimes)
            EXPECT_TRUE(
                std::any_of(available.begin(), available.end(), [&](const LootEntry& e) { return e.Value == value; }))
                << value;
        // An empty table draws nothing.
        EXPECT_EQ(LootBlockBehaviourSubsystem::RollLoot(random, {}).Value, 0);
    }

    TEST_F(LootBlockGlTest, BoardsFallApartWhenACellBesideThemEmptiesOrFloodsAndSometimesSpillLoot)
    {
        // A neighbour turning into something solid, or into another board, leaves the board alone.
        Bury(0, 0);
        terrainSubsystem->ProcessModifiedCells();
        ASSERT_EQ(terrain->ReadCellContent(0, 3, 0), Boards);
        terrainSubsystem->ChangeCell(1, 3, 0, CellValue::Make(Boards, 0, 0));
        terrainSubsystem->ChangeCell(-1, 3, 0, CellValue::Make(2, 0, 0));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(terrain->ReadCellContent(0, 3, 0), Boards);
        EXPECT_EQ(terrain->ReadCellContent(1, 3, 0), Boards);
        EXPECT_TRUE(dropped->DroppedItems().empty());
        // Water beside it: both boards of the strip go, the second because the first left air.
        terrainSubsystem->ChangeCell(0, 3, -1, CellValue::Make(GameTests::Water, 0, 0));
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(terrain->ReadCellContent(0, 3, 0), 0);
        terrainSubsystem->ProcessModifiedCells();
        EXPECT_EQ(terrain->ReadCellContent(1, 3, 0), 0);

        // 400 boards, each uncovered by digging out the cell above: every one vanishes, about one in four
        // spills, and what it spills is single items of one drawn value within its stack, then 3 to 6
        // sparks, loose within 0.4 of the cell's middle and at rest.
        loot->Random() = Engine::RandomGenerator(77);
        constexpr int BoardsCount = 400;
        int spills = 0;
        for (int i = 0; i < BoardsCount; ++i)
        {
            // Apart, so that no board is beside a cell another one left.
            const int x = -20 + 2 * (i % 20), z = -20 + 2 * (i / 20);
            Bury(x, z);
            terrainSubsystem->ProcessModifiedCells();
            const std::size_t before = dropped->DroppedItems().size();
            terrainSubsystem->ChangeCell(x, 4, z, 0);
            terrainSubsystem->ProcessModifiedCells();
            ASSERT_EQ(terrain->ReadCellContent(x, 3, z), 0) << i;
            const auto& items = dropped->DroppedItems();
            if (items.size() == before)
                continue;
            ++spills;
            const int value = items[before]->Value;
            ASSERT_NE(CellValue::Content(value), Spark);
            int stack = 0, sparks = 0;
            for (std::size_t k = before; k < items.size(); ++k)
            {
                const DroppedItem& item = *items[k];
                EXPECT_EQ(item.Count, 1);
                EXPECT_EQ(item.Velocity, Vector3::Zero);
                const float d = Vector3::Distance(item.Position, Vector3(x + 0.5f, 3.5f, z + 0.5f));
                EXPECT_GE(d, 0.1f - 1e-4f);
                EXPECT_LE(d, 0.4f + 1e-4f);
                if (item.Value == value && sparks == 0)
                    ++stack;
                else
                {
                    EXPECT_EQ(item.Value, CellValue::Make(Spark, 0, 0)) << "sparks come after the stack";
                    ++sparks;
                }
            }
            auto entry = std::find_if(loot->Entries().begin(), loot->Entries().end(),
                                      [&](const LootEntry& e) { return e.Value == value; });
            ASSERT_NE(entry, loot->Entries().end()) << value;
            EXPECT_GE(stack, 1);
            EXPECT_LE(stack, entry->MaxCount);
            EXPECT_GE(sparks, 3);
            EXPECT_LE(sparks, 6);
        }
        EXPECT_GT(spills, BoardsCount / 4 - 35);
        EXPECT_LT(spills, BoardsCount / 4 + 35);
    }
} // namespace LootBlockGlTests
