// The slow visit of every cell and the queue of later cell changes, in a world of every subsystem on
// terrain written cell by cell (16 ready chunks with a granite floor up to y 4): a pass over all
// chunks takes about a minute, the walk resumes where it stopped (also from saved cursors), chunks
// not yet ready are skipped, and queued changes are written only into cells that kept their value.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <tuple>

#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace BlockPollGlTests
{
    using Game::CellValue;

    namespace PollTest
    {
        // Counts the visits of each granite cell.
        class GraniteCounter : public Game::PollableBlockBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static constexpr int contents[] = {GameTests::Granite};
                return contents;
            }
            void OnPoll(int value, int x, int y, int z, int pollPass) override
            {
                ++visits[std::make_tuple(x, y, z)];
                lastPass = pollPass;
                EXPECT_EQ(CellValue::Content(value), GameTests::Granite);
            }

            std::map<std::tuple<int, int, int>, int> visits;
            int lastPass = -1;
        };
    } // namespace PollTest

    namespace
    {
        constexpr int FloorTop = 4;

        class BlockPollGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                static const bool registered = []
                {
                    Entities::EntityTypes::RegisterSubsystem<PollTest::GraniteCounter>("PollTest::GraniteCounter");
                    return true;
                }();
                (void)registered;
                auto names = GameTests::AllWorldSubsystems();
                // Before the registry, so that the registry finds it.
                names.insert(names.begin(), "PollTest::GraniteCounter");
                names.push_back("BlockPollSubsystem");
                names.push_back("CellChangeQueueSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                for (int x = -32; x < 32; ++x)
                    for (int z = -32; z < 32; ++z)
                        terrain->SetTopHeight(x, z, FloorTop);
                counter = world->FindSubsystem<PollTest::GraniteCounter>(true);
                poll = world->FindSubsystem<Game::BlockPollSubsystem>(true);
                queue = world->FindSubsystem<Game::CellChangeQueueSubsystem>(true);
            }

            // Frames of 1/60 s of the clock and the poll.
            void Frames(int n)
            {
                for (int i = 0; i < n; ++i)
                {
                    Step();
                    poll->Update(1.0f / 60.0f);
                }
            }

            PollTest::GraniteCounter* counter = nullptr;
            Game::BlockPollSubsystem* poll = nullptr;
            Game::CellChangeQueueSubsystem* queue = nullptr;
        };
    } // namespace

    TEST_F(BlockPollGlTest, AMinuteOfUpdatesVisitsEveryCellOnceAndStartsTheNextPass)
    {
        Frames(60 * 60 + 30);
        // Every granite cell of the 16 chunks, each once: the floor and nothing above the column tops.
        EXPECT_EQ(counter->visits.size(), 64u * 64u * (FloorTop + 1));
        int twice = 0;
        for (const auto& [cell, n] : counter->visits)
        {
            EXPECT_LE(n, 2);
            twice += n == 2 ? 1 : 0;
        }
        // Half a second into the second pass: a few columns of the first chunk again.
        EXPECT_LT(twice, 64 * (FloorTop + 1));
        EXPECT_EQ(poll->PollPass(), 1);
        EXPECT_EQ(counter->lastPass, 1);
    }

    TEST_F(BlockPollGlTest, TheBudgetIsCappedAndTheWalkResumesAtTheNextColumnAlsoFromSavedCursors)
    {
        // 16 chunks give 16 x 256 / 60 columns a second; 10 seconds at once would be far more than 500.
        Step();
        poll->Update(10.0f);
        EXPECT_LE(poll->Budget(), 1.0f);
        EXPECT_EQ(counter->visits.size(), 500u * (FloorTop + 1));
        // 500 columns: the first chunk (256) and 244 of the second, which the cursors now name.
        Engine::Point2 chunk = poll->ChunkCursor();
        EXPECT_EQ(poll->ColumnCursor(), Engine::Point2(244 / 16, 244 % 16));

        Entities::ValueTree saved;
        poll->Save(saved);
        Frames(600); // walks on
        EXPECT_NE(poll->ChunkCursor(), chunk);
        poll->Load(saved);
        EXPECT_EQ(poll->ChunkCursor(), chunk);
        EXPECT_EQ(poll->ColumnCursor(), Engine::Point2(244 / 16, 244 % 16));
    }

    TEST_F(BlockPollGlTest, AChunkNotYetReadyIsSkippedButStillReported)
    {
        // A new world's walk starts at chunk (0, 0).
        Game::TerrainChunk* first = terrain->ChunkAtCoords(0, 0);
        ASSERT_NE(first, nullptr);
        first->State = 3;
        std::vector<Engine::Point2> reported;
        poll->ChunkPolled.Add([&](Game::TerrainChunk& chunk) { reported.push_back(chunk.Coords); });
        Step();
        poll->Update(10.0f);
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.front(), first->Coords);
        for (const auto& [cell, n] : counter->visits)
            EXPECT_NE(Game::Terrain::ToChunk(std::get<0>(cell), std::get<2>(cell)), first->Coords);
        // The skip cost 256 of the 500 columns: 244 columns of the next chunk were visited.
        EXPECT_EQ(counter->visits.size(), 244u * (FloorTop + 1));
    }

    TEST_F(BlockPollGlTest, ASavedCursorOnAChunkNoLongerThereStartsAtTheNextOne)
    {
        Entities::ValueTree saved;
        saved.SetValue("ChunkCursor", Engine::Point2(-2, -5)); // before every chunk in z-then-x order
        saved.SetValue("ColumnCursor", Engine::Point2(15, 15));
        saved.SetValue("PollPass", 7);
        poll->Load(saved);
        Step();
        poll->Update(1.0f / 60.0f * 10.0f);
        EXPECT_EQ(poll->PollPass(), 7);
        // It began with the last column of the first chunk in the order, (-2, -2), then went on to the
        // next chunk.
        EXPECT_EQ(poll->ChunkCursor(), Engine::Point2(-1, -2));
        EXPECT_EQ(counter->visits.count(std::make_tuple(-32 + 15, 0, -32 + 15)), 1u);
    }

    TEST_F(BlockPollGlTest, AQueuedChangeIsWrittenOnlyWhereTheCellKeptItsValueItsLightAside)
    {
        const int sand = CellValue::Make(6, 0, 0);
        terrain->WriteCellUnchecked(0, 5, 0, CellValue::Make(GameTests::Granite, 0, 0));
        terrain->WriteCellUnchecked(1, 5, 0, CellValue::Make(GameTests::Granite, 0, 0));
        queue->QueueCellChange(0, 5, 0, sand, false);
        queue->QueueCellChange(1, 5, 0, sand, false);
        // Light changed on one, content on the other.
        terrain->WriteCellUnchecked(0, 5, 0, CellValue::Make(GameTests::Granite, 9, 0));
        terrain->WriteCellUnchecked(1, 5, 0, CellValue::Make(2, 0, 0));
        queue->ApplyChanges();
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 0), 6);
        EXPECT_EQ(terrain->ReadCellContent(1, 5, 0), 2);
        EXPECT_EQ(queue->PendingCount(), 0u);
    }

    TEST_F(BlockPollGlTest, QueuingACellTwiceKeepsTheSecondChangeAndTheValueAtTheSecondCall)
    {
        terrain->WriteCellUnchecked(0, 5, 0, CellValue::Make(GameTests::Granite, 0, 0));
        queue->QueueCellChange(0, 5, 0, CellValue::Make(6, 0, 0), false);
        terrain->WriteCellUnchecked(0, 5, 0, CellValue::Make(2, 0, 0));
        queue->QueueCellChange(0, 5, 0, CellValue::Make(7, 0, 0), false);
        EXPECT_EQ(queue->PendingCount(), 1u);
        queue->ApplyChanges();
        EXPECT_EQ(terrain->ReadCellContent(0, 5, 0), 7);
    }

    TEST_F(BlockPollGlTest, TheTenThousandthChangeAppliesThemAllAndTheRestWaitForTheTwentySecondTick)
    {
        const int sand = CellValue::Make(6, 0, 0);
        int queued = 0;
        for (int x = -32; x < 32 && queued < Game::CellChangeQueueSubsystem::ApplyLimit; ++x)
            for (int z = -32; z < 32 && queued < Game::CellChangeQueueSubsystem::ApplyLimit; ++z)
                for (int y = 10; y < 13 && queued < Game::CellChangeQueueSubsystem::ApplyLimit; ++y, ++queued)
                {
                    queue->QueueCellChange(x, y, z, sand, false);
                    if (queued + 1 < Game::CellChangeQueueSubsystem::ApplyLimit)
                    {
                        EXPECT_EQ(terrain->ReadCellContent(x, y, z), 0);
                    }
                }
        EXPECT_EQ(queue->PendingCount(), 0u);
        EXPECT_EQ(terrain->ReadCellContent(-32, 10, -32), 6);

        queue->QueueCellChange(0, 20, 0, sand, false);
        queue->QueueCellChange(1, 20, 0, sand, true);
        EXPECT_EQ(terrain->ReadCellContent(1, 20, 0), 6);
        for (int i = 0; i < 60 * 19; ++i)
        {
            Step();
            queue->Update(1.0f / 60.0f);
        }
        EXPECT_EQ(terrain->ReadCellContent(0, 20, 0), 0);
        for (int i = 0; i < 60 * 2; ++i)
        {
            Step();
            queue->Update(1.0f / 60.0f);
        }
        EXPECT_EQ(terrain->ReadCellContent(0, 20, 0), 6);
    }
} // namespace BlockPollGlTests
