/*
 * Checks the order, failure handling and time limit of a static task queue. Tasks form a tree:
 * what a running task adds becomes its child and runs before the task's later siblings. Each call
 * of Run is one frame, which goes on until the tree is done or the budget is spent, and returns
 * true while work remains. After the tree is done, Add throws until the queue is reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "game/shell/FrameTaskQueue.h"

namespace FrameTaskQueueTests
{
    using Game::FrameTaskQueue;

    namespace
    {
        // The queue is static, so it is reset on both sides of each test; a finished or half-run
        // tree would otherwise reach the next one.
        class FrameTaskQueueTest : public ::testing::Test
        {
        protected:
            void SetUp() override { FrameTaskQueue::Reset(); }
            void TearDown() override { FrameTaskQueue::Reset(); }

            // Runs frames until the tree is done; the number of frames it took.
            static int RunAll()
            {
                // Starts at 1 because the last call of Run, the one that returns false, is a frame
                // too.
                int frames = 1;
                while (FrameTaskQueue::Run())
                    ++frames;
                return frames;
            }
        };
    } // namespace

    TEST_F(FrameTaskQueueTest, TasksAddedByATaskRunBeforeItsLaterSiblings)
    {
        std::vector<std::string> order;
        FrameTaskQueue::Add("A",
                            [&]
                            {
                                order.push_back("A");
                                FrameTaskQueue::Add("A1",
                                                    [&]
                                                    {
                                                        order.push_back("A1");
                                                        FrameTaskQueue::Add("A1a", [&] { order.push_back("A1a"); });
                                                    });
                                FrameTaskQueue::Add("A2", [&] { order.push_back("A2"); });
                            });
        FrameTaskQueue::Add("B", [&] { order.push_back("B"); });
        EXPECT_EQ(RunAll(), 1);
        EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1a", "A2", "B"}));

        // A finished tree runs nothing and takes no more tasks.
        EXPECT_FALSE(FrameTaskQueue::Run());
        EXPECT_THROW(FrameTaskQueue::Add("late", [] {}), Engine::InvalidOperationException);
    }

    TEST_F(FrameTaskQueueTest, AFailingTaskIsNotRetriedAndTheWorkGoesOn)
    {
        std::vector<std::string> order;
        int attempts = 0;
        FrameTaskQueue::Add("fails",
                            [&]
                            {
                                ++attempts;
                                FrameTaskQueue::Add("child of the failed", [&] { order.push_back("child"); });
                                // The child was added before the throw and still runs. The
                                // exception stays inside Run, so "next" gets its turn as well.
                                throw std::runtime_error("broken");
                            });
        FrameTaskQueue::Add("next", [&] { order.push_back("next"); });
        RunAll();
        EXPECT_EQ(attempts, 1);
        EXPECT_EQ(order, (std::vector<std::string>{"child", "next"}));
    }

    TEST_F(FrameTaskQueueTest, EachFrameStopsOnceItsBudgetIsSpent)
    {
        // Five tasks of 20 ms: a frame runs them until one ends past the 50 ms budget, then stops.
        std::vector<double> ends;
        for (int i = 0; i < 5; ++i)
            FrameTaskQueue::Add("slow",
                                [&]
                                {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    ends.push_back(Engine::Time::RealTime());
                                });
        // Taken right before Run, so the ends can be measured against the frame's own start.
        double start = Engine::Time::RealTime();
        EXPECT_TRUE(FrameTaskQueue::Run());
        std::size_t first = ends.size();
        ASSERT_GE(first, 1u);
        ASSERT_LT(first, 5u);
        // Each task but the frame's last must have ended within the budget, with 2 ms allowed for
        // the clock. With ends near 20, 40 and 60 ms, the first two are checked here and the third
        // below.
        for (std::size_t i = 0; i + 1 < first; ++i)
            EXPECT_LE(ends[i] - start, FrameTaskQueue::FrameBudget + 0.002) << i;
        EXPECT_GT(ends[first - 1] - start, FrameTaskQueue::FrameBudget - 0.002);
        RunAll();
        // The tasks left over by the first frame are neither lost nor run twice.
        EXPECT_EQ(ends.size(), 5u);
    }
} // namespace FrameTaskQueueTests
