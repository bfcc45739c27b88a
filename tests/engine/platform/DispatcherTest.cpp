/*
 * Checks that the dispatcher runs actions at once on its main thread and queues those of other
 * threads until BeforeFrame. Each test first calls Initialize, which makes the test's thread the
 * main one. Worker threads then dispatch with or without waiting, while the test thread runs
 * frames to drain the queue. Since a waiting worker goes on only after a frame has run its action,
 * the test thread must run frames before it joins such a worker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/platform/Dispatcher.h"
#include "engine/platform/Log.h"

namespace DispatcherTests
{
    using Engine::Dispatcher;

    namespace
    {
        // Keeps log lines in memory for a test to search. There is no lock on Lines, so it is read
        // only after the workers have been joined and the sink removed.
        class CapturingSink : public Engine::ILogSink
        {
        public:
            void Log(Engine::LogType type, const std::string& message) override { Lines.push_back({type, message}); }
            std::vector<std::pair<Engine::LogType, std::string>> Lines;
        };

        // Runs the queue until the condition holds (or a generous time has passed).
        template <typename F> bool RunFramesUntil(F condition)
        {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The condition is tested first, so one that already holds returns true without
            // running a frame. The 10 seconds keep a lost action from hanging the test.
            while (!condition())
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                Dispatcher::BeforeFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return true;
        }
    } // namespace

    TEST(DispatcherTest, MainThreadRunsAtOnce)
    {
        Dispatcher::Initialize();
        EXPECT_EQ(Dispatcher::MainThreadId(), std::this_thread::get_id());
        int ran = 0;
        Dispatcher::Dispatch([&] { ++ran; }, false);
        EXPECT_EQ(ran, 1);
        Dispatcher::Dispatch([&] { ++ran; }, true);
        EXPECT_EQ(ran, 2);
        // Nothing was queued.
        Dispatcher::BeforeFrame();
        EXPECT_EQ(ran, 2);
        // Its exceptions reach the caller.
        EXPECT_THROW(Dispatcher::Dispatch([] { throw std::runtime_error("x"); }, false), std::runtime_error);
    }

    TEST(DispatcherTest, OtherThreadWithoutWaitingRunsInOrderAtTheNextFrame)
    {
        Dispatcher::Initialize();
        // Needs no lock: the actions that fill it run inside BeforeFrame on the test's own thread.
        std::vector<int> ran;
        std::thread worker(
            [&]
            {
                for (int i = 0; i < 3; ++i)
                    Dispatcher::Dispatch([&ran, i] { ran.push_back(i); }, false);
            });
        worker.join();
        // The worker has finished, so its calls returned without their actions having run.
        EXPECT_TRUE(ran.empty());
        Dispatcher::BeforeFrame();
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
        Dispatcher::BeforeFrame();
        // A second frame must not run the same actions again.
        EXPECT_EQ(ran.size(), 3u);
    }

    TEST(DispatcherTest, WaitingCallerReturnsAfterItsActionRan)
    {
        Dispatcher::Initialize();
        std::atomic<bool> actionRan{false};
        std::atomic<bool> callerReturned{false};
        std::atomic<bool> sawActionFirst{false};
        std::thread worker(
            [&]
            {
                Dispatcher::Dispatch([&] { actionRan = true; }, true);
                // Read on the worker right after the call, so false here would mean that Dispatch
                // returned too early.
                sawActionFirst = actionRan.load();
                callerReturned = true;
            });
        // Joining at this point instead would hang, as the worker waits for a frame that only this
        // thread runs.
        ASSERT_TRUE(RunFramesUntil([&] { return callerReturned.load(); }));
        worker.join();
        EXPECT_TRUE(sawActionFirst.load());
    }

    TEST(DispatcherTest, FailingActionIsLoggedAndReleasesItsWaiter)
    {
        Dispatcher::Initialize();
        auto sink = std::make_shared<CapturingSink>();
        Engine::Log::AddLogSink(sink);
        std::atomic<bool> returned{false};
        std::atomic<int> after{0};
        std::thread worker(
            [&]
            {
                Dispatcher::Dispatch([] { throw std::runtime_error("dispatched failure"); }, true);
                returned = true;
            });
        std::thread second(
            [&]
            {
                // Queued behind the failing one once it is in.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                Dispatcher::Dispatch([&] { ++after; }, true);
            });
        // Both workers must get free: the first although its action threw, the second because the
        // failure must not stop the queue.
        bool done = RunFramesUntil([&] { return returned.load() && after.load() == 1; });
        worker.join();
        second.join();
        // Removed before the fatal check, so that a failure there does not leave the sink
        // registered for later tests.
        Engine::Log::RemoveLogSink(sink);
        ASSERT_TRUE(done);
        bool logged = false;
        for (const auto& [type, message] : sink->Lines)
            if (type == Engine::LogType::Error && message.find("dispatched failure") != std::string::npos)
                logged = true;
        EXPECT_TRUE(logged);
    }
} // namespace DispatcherTests
