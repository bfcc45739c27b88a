#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/platform/Time.h"

namespace TimeTests
{
    using Engine::Time;

    namespace
    {
        // Puts the clock's frame values into a known state and restores the limiter afterwards.
        class TimeTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Time::MinimumFrameDuration = 0.0f;
                Time::LimiterBudget(0.0f);
            }
            void TearDown() override
            {
                Time::MinimumFrameDuration = 0.0f;
                Time::LimiterBudget(0.0f);
            }

            static double Measure(void (*call)())
            {
                auto start = std::chrono::steady_clock::now();
                call();
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        };
    } // namespace

    TEST_F(TimeTest, RealTimeIncreasesAndFrameIndexChangesOnlyAtEndFrame)
    {
        double a = Time::RealTime();
        double b = Time::RealTime();
        EXPECT_LE(a, b);
        EXPECT_GT(Time::TicksPerSecond(), 0);

        int index = Time::FrameIndex;
        Time::BeginFrame();
        EXPECT_EQ(Time::FrameIndex, index);
        Time::EndFrame();
        EXPECT_EQ(Time::FrameIndex, index + 1);
        EXPECT_GE(Time::CpuFrameDuration, 0.0f);
    }

    TEST_F(TimeTest, DelayedActionsRunAtFrameStartInQueueOrder)
    {
        Time::BeginFrame();
        auto ran = std::make_shared<std::vector<int>>();
        int frame = Time::FrameIndex;
        double now = Time::FrameStartTime;

        Time::QueueTimeDelayedExecution(now, [ran] { ran->push_back(1); });
        // Not due: stays in place and does not hold back the records after it.
        Time::QueueFrameIndexDelayedExecution(frame + 1000000, [ran] { ran->push_back(99); });
        Time::QueueFrameIndexDelayedExecution(frame, [ran] { ran->push_back(2); });
        Time::QueueFrameIndexDelayedExecution(frame + 1,
                                              [ran]
                                              {
                                                  ran->push_back(3);
                                                  // Already due: runs in the same pass.
                                                  Time::QueueFrameIndexDelayedExecution(0,
                                                                                        [ran] { ran->push_back(4); });
                                              });
        // Nothing runs at queue time.
        EXPECT_TRUE(ran->empty());

        Time::EndFrame();
        Time::BeginFrame();
        EXPECT_EQ(*ran, (std::vector<int>{1, 2, 3, 4}));
        Time::EndFrame();
        Time::BeginFrame();
        EXPECT_EQ(ran->size(), 4u);
        Time::EndFrame();
    }

    TEST_F(TimeTest, ThrowingActionLeavesLaterRecordsForTheNextFrame)
    {
        Time::BeginFrame();
        int frame = Time::FrameIndex;
        std::vector<int> ran;
        Time::QueueFrameIndexDelayedExecution(frame, [] { throw std::runtime_error("boom"); });
        Time::QueueFrameIndexDelayedExecution(frame, [&] { ran.push_back(1); });
        Time::EndFrame();
        EXPECT_THROW(Time::BeginFrame(), std::runtime_error);
        EXPECT_TRUE(ran.empty());
        Time::BeginFrame();
        EXPECT_EQ(ran, std::vector<int>{1});
        Time::EndFrame();
    }

    TEST_F(TimeTest, IsTimeCrossedAndPeriodicEvent)
    {
        Time::PreviousFrameStartTime = 1.0;
        Time::FrameStartTime = 2.0;
        Time::FrameDuration = 1.0f;
        EXPECT_FALSE(Time::IsTimeCrossed(1.0));
        EXPECT_TRUE(Time::IsTimeCrossed(1.5));
        EXPECT_TRUE(Time::IsTimeCrossed(2.0));
        EXPECT_FALSE(Time::IsTimeCrossed(2.1));

        // At 60 frames a second, PeriodicEvent(1, 0) holds in one frame a second: the first whose
        // start reached the whole second.
        int hits = 0;
        int hitFrame = -1;
        for (int frame = 1; frame <= 120; ++frame)
        {
            Time::FrameDuration = 1.0f / 60.0f;
            Time::FrameStartTime = frame / 60.0 + 0.001;
            if (Time::PeriodicEvent(1.0, 0.0))
            {
                ++hits;
                if (hitFrame < 0)
                    hitFrame = frame;
            }
        }
        EXPECT_EQ(hits, 2);
        EXPECT_EQ(hitFrame, 60);
        EXPECT_FALSE(Time::PeriodicEvent(0.0, 0.0));
    }

    TEST_F(TimeTest, AveragesFollowTheFramesOfTheLastSecond)
    {
        // Short frames with some work in each, until two samples were taken inside the loop. The
        // expected means are computed from what the frames actually measured between those two
        // samples, so a slow or loaded machine changes the values but not the outcome.
        float lastAverage = Time::AverageFrameDuration;
        int samples = 0;
        double windowStart = 0.0;
        int windowFrame = 0;
        float cpuSum = 0.0f;
        double deadline = Time::RealTime() + 20.0;
        while (samples < 2 && Time::RealTime() < deadline)
        {
            Time::BeginFrame();
            if (Time::AverageFrameDuration != lastAverage)
            {
                lastAverage = Time::AverageFrameDuration;
                if (++samples == 2)
                    break;
                windowStart = Time::FrameStartTime;
                windowFrame = Time::FrameIndex;
                cpuSum = 0.0f;
            }
            Time::Sleep(0.002);
            Time::EndFrame();
            cpuSum += Time::CpuFrameDuration;
            Time::Sleep(0.006);
        }
        ASSERT_EQ(samples, 2);
        Time::EndFrame();
        float frames = static_cast<float>(Time::FrameIndex - 1 - windowFrame);
        EXPECT_GE(Time::FrameStartTime - windowStart, 1.0);
        EXPECT_FLOAT_EQ(Time::AverageFrameDuration, static_cast<float>(Time::FrameStartTime - windowStart) / frames);
        EXPECT_FLOAT_EQ(Time::AverageCpuFrameDuration, cpuSum / frames);
        EXPECT_GE(Time::AverageCpuFrameDuration, 0.002f);
        EXPECT_LT(Time::AverageCpuFrameDuration, Time::AverageFrameDuration);
    }

    TEST_F(TimeTest, LimiterSleepsTowardTheBudget)
    {
        // Limit 0.05 s, last frame 0.02 s, budget 0 and 0.01 s spent: budget 0.03, sleep 0.02 s.
        Time::MinimumFrameDuration = 0.05f;
        Time::FrameDuration = 0.02f;
        Time::FrameStartTime = Time::RealTime() - 0.01;
        double frameStart = Time::FrameStartTime;
        double slept = Measure([] { Time::EndFrame(); });
        EXPECT_FLOAT_EQ(Time::LimiterBudget(), 0.03f);
        // The sleep aims at frame start + budget, however long the work before it took.
        EXPECT_GE(Time::RealTime() - frameStart, 0.03 - 0.0005);
        EXPECT_LT(slept, 0.5);

        // Above 1 acts as 1: the budget is capped at 2.
        Time::MinimumFrameDuration = 2.0f;
        Time::LimiterBudget(1.9f);
        Time::FrameDuration = 0.0f;
        Time::FrameStartTime = Time::RealTime() - 10.0;
        Time::EndFrame();
        EXPECT_FLOAT_EQ(Time::LimiterBudget(), 2.0f);
    }

    TEST_F(TimeTest, SleepReturnsAtOnceForZeroNegativeAndNaN)
    {
        for (double seconds :
             {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()})
        {
            auto start = std::chrono::steady_clock::now();
            Time::Sleep(seconds);
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5) << seconds;
        }
        auto start = std::chrono::steady_clock::now();
        Time::Sleep(0.01);
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.0099);
    }
} // namespace TimeTests
