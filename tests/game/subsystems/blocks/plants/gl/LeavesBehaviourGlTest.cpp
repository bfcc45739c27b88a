// Leaves on terrain written cell by cell over a granite floor up to y 4 (the terrain needs a GL
// context): leaves that fall away in batches on the game clock once the trunk near them is cut, the
// queue of leaves kept through a save, and the leaves' colours through the seasons, taken by the
// block poll and written through the cell change queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/blocks/shapes/SixteenthLayerBlock.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/plants/LeafDecayBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SeasonalLeavesBehaviourSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/subsystems/blocks/gl/CellRulesWorldTest.h"

namespace LeavesBehaviourGlTests
{
    using Game::CellValue;
    using Game::LeafDecayBehaviourSubsystem;
    using Game::SeasonalLeavesBehaviourSubsystem;
    using Game::SeasonalTintedCubeBlock;

    namespace
    {
        constexpr int OakWood = 9;
        constexpr int OakLeaves = 12;
        constexpr int SpruceLeaves = 14;

        class LeavesBehaviourGlTest : public GameTests::CellRulesWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                for (const char* name : {"CellChangeQueueSubsystem", "LeafDecayBehaviourSubsystem",
                                         "SeasonalLeavesBehaviourSubsystem", "BlockPollSubsystem"})
                    names.push_back(name);
                return names;
            }

            void SetUp() override
            {
                CellRulesWorldTest::SetUp();
                decay = world->FindSubsystem<LeafDecayBehaviourSubsystem>(true);
                seasonal = world->FindSubsystem<SeasonalLeavesBehaviourSubsystem>(true);
                queue = world->FindSubsystem<Game::CellChangeQueueSubsystem>(true);
                settings = world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings.get();
            }

            // A trunk from y 5 to 9 at (x, z) with a crown of leaves: a 5 x 5 layer at y 8 and y 9 and a
            // 3 x 3 one at y 10 (the trunk's own cells aside). The number of leaves cells.
            int Tree(int x, int z)
            {
                for (int y = 5; y <= 9; ++y)
                    Put(x, y, z, OakWood);
                int leaves = 0;
                for (int y = 8; y <= 10; ++y)
                {
                    int r = y == 10 ? 1 : 2;
                    for (int i = -r; i <= r; ++i)
                        for (int k = -r; k <= r; ++k)
                            if (Content(x + i, y, z + k) == 0)
                            {
                                Put(x + i, y, z + k, OakLeaves);
                                ++leaves;
                            }
                }
                return leaves;
            }
            int LeavesLeft(int x, int z) const
            {
                int n = 0;
                for (int y = 8; y <= 10; ++y)
                    for (int i = -2; i <= 2; ++i)
                        for (int k = -2; k <= 2; ++k)
                            n += Content(x + i, y, z + k) == OakLeaves ? 1 : 0;
                return n;
            }

            LeafDecayBehaviourSubsystem* decay = nullptr;
            SeasonalLeavesBehaviourSubsystem* seasonal = nullptr;
            Game::CellChangeQueueSubsystem* queue = nullptr;
            Game::WorldSettings* settings = nullptr;
        };
    } // namespace

    TEST_F(LeavesBehaviourGlTest, TheHandlersServeTheWoodAndTheSeasonalLeavesByTheirFamilies)
    {
        std::span<const int> trunks = decay->HandledBlocks();
        EXPECT_NE(std::find(trunks.begin(), trunks.end(), OakWood), trunks.end());
        EXPECT_TRUE(LeafDecayBehaviourSubsystem::IsTrunk(CellValue::Make(OakWood, 0, 0)));
        EXPECT_FALSE(LeafDecayBehaviourSubsystem::IsTrunk(CellValue::Make(GameTests::Granite, 0, 0)));
        EXPECT_TRUE(LeafDecayBehaviourSubsystem::IsLeaves(CellValue::Make(SpruceLeaves, 0, 0)));
        std::span<const int> leaves = seasonal->HandledBlocks();
        EXPECT_NE(std::find(leaves.begin(), leaves.end(), OakLeaves), leaves.end());
        EXPECT_EQ(std::find(leaves.begin(), leaves.end(), SpruceLeaves), leaves.end()) << "needles stay all year";
    }

    TEST_F(LeavesBehaviourGlTest, CuttingATrunkLetsItsLeavesFallInBatchesOnTheClockWithoutDrops)
    {
        const int leaves = Tree(0, 0);
        ASSERT_GE(leaves, 30);
        std::size_t dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true)->DroppedItems().size();
        // The top trunk cell goes: the leaves near it are queued but the trunk below still holds them.
        Change(0, 9, 0, 0);
        EXPECT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves));
        Seconds(21.0, decay);
        EXPECT_EQ(LeavesLeft(0, 0), leaves);
        EXPECT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves - 10)) << "the least batch is 10";

        // The rest of the trunk goes: 10 leaves a period fall, none before the period is up.
        for (int y = 8; y >= 5; --y)
            Change(0, y, 0, 0);
        ASSERT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves));
        Seconds(18.0, decay);
        EXPECT_EQ(LeavesLeft(0, 0), leaves);
        Seconds(2.0, decay);
        EXPECT_EQ(LeavesLeft(0, 0), leaves - 10);
        Seconds(20.0 * ((leaves + 9) / 10), decay);
        EXPECT_EQ(LeavesLeft(0, 0), 0);
        EXPECT_EQ(decay->PendingCount(), 0u);
        EXPECT_EQ(world->FindSubsystem<Game::DroppedItemSubsystem>(true)->DroppedItems().size(), dropped);
    }

    TEST_F(LeavesBehaviourGlTest, ALeafWithATrunkThreeCellsAwayOnEveryAxisStays)
    {
        Put(10, 10, 10, OakLeaves);
        Put(13, 7, 13, OakWood);
        Put(11, 10, 10, OakLeaves);
        decay->AddPending(Engine::Point3(10, 10, 10));
        decay->CheckCell(10, 10, 10);
        EXPECT_EQ(Content(10, 10, 10), OakLeaves);
        EXPECT_FALSE(decay->IsPending(Engine::Point3(10, 10, 10)));
        // Four cells away it is not near enough.
        Put(14, 7, 13, OakWood);
        Put(13, 7, 13, 0);
        decay->CheckCell(10, 10, 10);
        EXPECT_EQ(Content(10, 10, 10), 0);
        // A queued cell that holds no leaves any more only leaves the queue.
        Put(11, 10, 10, GameTests::Granite);
        decay->AddPending(Engine::Point3(11, 10, 10));
        decay->CheckCell(11, 10, 10);
        EXPECT_EQ(Content(11, 10, 10), GameTests::Granite);
        EXPECT_EQ(decay->PendingCount(), 0u);
    }

    TEST_F(LeavesBehaviourGlTest, TheBatchGrowsWithTheQueueBetweenTenAndTwoHundred)
    {
        struct Case
        {
            std::size_t queued;
            int batch;
        };
        for (const Case& c : {Case{1, 10}, Case{30, 10}, Case{150, 15}, Case{1500, 150}, Case{2000, 200},
                              Case{3000, 200}, Case{9000, 200}})
            EXPECT_EQ(LeafDecayBehaviourSubsystem::BatchSize(c.queued), c.batch) << c.queued;
    }

    TEST_F(LeavesBehaviourGlTest, AStaticWorldQueuesNothingNewButStillChecksWhatWasQueued)
    {
        const int leaves = Tree(0, 0);
        Put(0, 9, 0, 0);
        Put(0, 8, 0, 0);
        Put(0, 7, 0, 0);
        Put(0, 6, 0, 0);
        decay->AddPending(Engine::Point3(1, 8, 1));
        settings->ModeSetting1 = Game::EnvironmentBehaviour::Static;
        Change(0, 5, 0, 0);
        EXPECT_EQ(decay->PendingCount(), 1u);
        Seconds(21.0, decay);
        EXPECT_EQ(decay->PendingCount(), 0u);
        EXPECT_EQ(LeavesLeft(0, 0), leaves - 1);
    }

    TEST_F(LeavesBehaviourGlTest, TheQueueIsSavedAndReadBackAndABrokenListIsAClearError)
    {
        Tree(0, 0);
        Change(0, 9, 0, 0);
        const std::size_t queued = decay->PendingCount();
        Entities::ValueTree saved;
        decay->Save(saved);
        auto text = saved.GetValue<std::string>(std::string(LeafDecayBehaviourSubsystem::PendingCellsKey));
        EXPECT_NE(text.find(';'), std::string::npos);

        Seconds(21.0, decay);
        ASSERT_LT(decay->PendingCount(), queued);
        decay->Load(saved);
        EXPECT_EQ(decay->PendingCount(), queued);
        EXPECT_TRUE(decay->IsPending(Engine::Point3(1, 9, 1)));

        Entities::ValueTree broken;
        broken.SetValue<std::string>(std::string(LeafDecayBehaviourSubsystem::PendingCellsKey), "1,2,3;4,5");
        EXPECT_THROW(decay->Load(broken), Engine::FormatException);
        Entities::ValueTree empty;
        decay->Load(empty);
        EXPECT_EQ(decay->PendingCount(), 0u);
    }

    TEST_F(LeavesBehaviourGlTest, QueuedLeavesNearAChunkThatGoesAreCheckedAtOnce)
    {
        const int leaves = Tree(20, 20);
        for (int y = 9; y >= 5; --y)
            Change(20, y, 20, 0);
        ASSERT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves));
        // The chunk at (-32, -32) is far: nothing is checked; the one holding the tree checks them all.
        decay->OnChunkDiscarding(*terrain->ChunkAtCell(-32, -32));
        EXPECT_EQ(decay->PendingCount(), static_cast<std::size_t>(leaves));
        decay->OnChunkDiscarding(*terrain->ChunkAtCell(20, 20));
        EXPECT_EQ(decay->PendingCount(), 0u);
        EXPECT_EQ(LeavesLeft(20, 20), 0);
    }

    TEST_F(LeavesBehaviourGlTest, ThePollGivesLeavesTheirStateOfTheSeasonThroughTheCellChangeQueue)
    {
        auto* poll = world->FindSubsystem<Game::BlockPollSubsystem>(true);
        // Oak leaves turn at 0.25 of the year, go bare at 0.54 and bud at 0.85 (each cell up to 0.03 late).
        struct Case
        {
            float timeOfYear;
            int state;
        };
        // The poll visits a column up to its recorded top.
        for (int x : {3, 4})
            terrain->WriteColumn(x, 3, Game::ColumnValue::WithTopHeight(terrain->ReadColumn(x, 3), 8));
        for (const Case& c : {Case{0.1f, 0}, Case{0.4f, 1}, Case{0.7f, 2}, Case{0.95f, 3}})
        {
            settings->TimeOfYear = c.timeOfYear;
            Put(3, 8, 3, OakLeaves, SeasonalTintedCubeBlock::SetState(0, (c.state + 2) % 4));
            Put(4, 8, 3, SpruceLeaves);
            // A whole pass of the poll, and the queue's 20-second write after it.
            Seconds(81.0, poll, queue);
            EXPECT_EQ(SeasonalTintedCubeBlock::GetState(CellValue::Data(terrain->ReadCell(3, 8, 3))), c.state)
                << c.timeOfYear;
            EXPECT_EQ(terrain->ReadCell(4, 8, 3), CellValue::Make(SpruceLeaves, 0, 0));
        }
    }

    TEST_F(LeavesBehaviourGlTest, NeighbouringLeavesTurnAtSlightlyDifferentTimes)
    {
        // Just after the oak's turning point some cells of a row have turned and some not yet.
        settings->TimeOfYear = 0.25f - 0.015f;
        int turned = 0;
        for (int x = 0; x < 20; ++x)
        {
            Put(x, 12, 0, OakLeaves);
            float phase = SeasonalLeavesBehaviourSubsystem::CellPhase(settings->TimeOfYear, x, 12, 0);
            EXPECT_GE(phase, settings->TimeOfYear);
            EXPECT_LT(phase, settings->TimeOfYear + 0.03f + 1e-6f);
            seasonal->UpdateLeaf(CellValue::Make(OakLeaves, 0, 0), x, 12, 0, true);
            turned += SeasonalTintedCubeBlock::GetState(CellValue::Data(terrain->ReadCell(x, 12, 0))) == 1 ? 1 : 0;
        }
        EXPECT_GT(turned, 0);
        EXPECT_LT(turned, 20);
        EXPECT_THROW(seasonal->UpdateLeaf(CellValue::Make(GameTests::Granite, 0, 0), 0, 13, 0, true),
                     Engine::InvalidCastException);
    }

    TEST_F(LeavesBehaviourGlTest, ALeafGoingBareDropsFallenLeavesOnTheGroundBelowItOnce)
    {
        // The table's ground cover is the fallen leaves.
        ASSERT_NE(dynamic_cast<Game::FallenLeavesBlock*>(
                      Game::BlockRegistry::Block(SeasonalLeavesBehaviourSubsystem::GroundCoverContent)),
                  nullptr);
        settings->TimeOfYear = 0.7f;
        Put(6, 9, 6, OakLeaves);
        seasonal->UpdateLeaf(CellValue::Make(OakLeaves, 0, 0), 6, 9, 6, true);
        int bare = terrain->ReadCell(6, 9, 6);
        EXPECT_EQ(SeasonalTintedCubeBlock::GetState(CellValue::Data(bare)), 2);
        EXPECT_EQ(terrain->ReadCell(6, 5, 6), CellValue::Make(Game::FallenLeavesBlock::Index, 0, 0));
        // Queued instead of at once, the litter comes with the next batch of the queue; a leaf already
        // bare drops nothing more where the first litter was swept away.
        Put(6, 5, 6, 0);
        seasonal->UpdateLeaf(bare, 6, 9, 6, false);
        Put(7, 9, 6, OakLeaves);
        seasonal->UpdateLeaf(CellValue::Make(OakLeaves, 0, 0), 7, 9, 6, false);
        world->FindSubsystem<Game::CellChangeQueueSubsystem>(true)->ApplyChanges();
        EXPECT_EQ(terrain->ReadCell(6, 5, 6), 0);
        EXPECT_EQ(Game::CellValue::Content(terrain->ReadCell(7, 5, 6)), Game::FallenLeavesBlock::Index);
    }
} // namespace LeavesBehaviourGlTests
