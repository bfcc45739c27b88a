#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/shell/FrameTaskQueue.h"

using Game::FrameTaskQueue;

namespace
{
    class FrameTaskQueueTest : public ::testing::Test
    {
    protected:
        void SetUp() override { FrameTaskQueue::Reset(); }
        void TearDown() override { FrameTaskQueue::Reset(); }

        // Runs frames until the tree is done; the number of frames it took.
        static int RunAll()
        {
            int frames = 1;
            while (FrameTaskQueue::Run())
                ++frames;
            return frames;
        }
    };
}

TEST_F(FrameTaskQueueTest, TasksAddedByATaskRunBeforeItsLaterSiblings)
{
    std::vector<std::string> order;
    FrameTaskQueue::Add("A", [&] {
        order.push_back("A");
        FrameTaskQueue::Add("A1", [&] {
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
    FrameTaskQueue::Add("fails", [&] {
        ++attempts;
        FrameTaskQueue::Add("child of the failed", [&] { order.push_back("child"); });
        throw std::runtime_error("broken");
    });
    FrameTaskQueue::Add("next", [&] { order.push_back("next"); });
    RunAll();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"child", "next"}));
}

TEST_F(FrameTaskQueueTest, EachFrameStopsOnceItsBudgetIsSpent)
{
    // Five tasks of 20 ms: the check after the third finds 60 ms spent, so two frames.
    int done = 0;
    for (int i = 0; i < 5; ++i)
        FrameTaskQueue::Add("slow", [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++done;
        });
    EXPECT_TRUE(FrameTaskQueue::Run());
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(FrameTaskQueue::Run());
    EXPECT_EQ(done, 5);
}
