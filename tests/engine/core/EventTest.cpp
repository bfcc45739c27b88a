#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace EventTests
{
    using namespace Engine;

    TEST(Event, RaisesHandlersInOrderAndRemovesByToken)
    {
        Event<int> event;
        std::vector<std::string> calls;
        auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
        event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
        event.Raise(1);
        EXPECT_TRUE(event.Remove(a));
        EXPECT_FALSE(event.Remove(a));
        event.Raise(2);
        EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    }

    TEST(Event, HandlerAddedDuringRaiseIsNotCalledThatTime)
    {
        Event<> event;
        int late = 0;
        event.Add([&] { event.Add([&] { ++late; }); });
        event.Raise();
        EXPECT_EQ(late, 0);
        event.Raise();
        EXPECT_EQ(late, 1);
    }

    TEST(Event, HandlerRemovedDuringRaiseIsStillCalledThatTime)
    {
        // Each case: the handler (0, 1 or 2) that the first handler removes during the first raise.
        for (int removed : {0, 1, 2})
        {
            Event<> event;
            std::vector<int> calls;
            std::vector<Event<>::Token> tokens;
            tokens.push_back(event.Add(
                [&]
                {
                    calls.push_back(0);
                    event.Remove(tokens[removed]);
                }));
            tokens.push_back(event.Add([&] { calls.push_back(1); }));
            tokens.push_back(event.Add([&] { calls.push_back(2); }));
            event.Raise();
            EXPECT_EQ(calls, (std::vector<int>{0, 1, 2})) << removed;
            calls.clear();
            event.Raise();
            std::vector<int> expected;
            for (int i = 0; i < 3; ++i)
                if (i != removed)
                    expected.push_back(i);
            EXPECT_EQ(calls, expected) << removed;
        }
    }

    TEST(Event, ClearDuringRaiseFinishesThatRaise)
    {
        Event<> event;
        int calls = 0;
        event.Add(
            [&]
            {
                ++calls;
                event.Clear();
                event.Add([&] { calls += 100; });
            });
        event.Add([&] { ++calls; });
        event.Raise();
        EXPECT_EQ(calls, 2);
        event.Raise();
        EXPECT_EQ(calls, 102);
        EXPECT_FALSE(event.IsEmpty());
    }

    TEST(Event, ManyHandlersKeepTheirOrderThroughRemovals)
    {
        Event<std::vector<int>&> event;
        std::vector<Event<std::vector<int>&>::Token> tokens;
        for (int i = 0; i < 3000; ++i)
            tokens.push_back(event.Add([i](std::vector<int>& calls) { calls.push_back(i); }));
        // Every third handler goes, the last first.
        for (int i = 2999; i >= 0; --i)
            if (i % 3 == 0)
                EXPECT_TRUE(event.Remove(tokens[static_cast<std::size_t>(i)]));
        EXPECT_FALSE(event.Remove(tokens[0]));
        EXPECT_FALSE(event.Remove(0));
        std::vector<int> calls, expected;
        event.Raise(calls);
        for (int i = 0; i < 3000; ++i)
            if (i % 3 != 0)
                expected.push_back(i);
        EXPECT_EQ(calls, expected);
    }

    TEST(Event, RemovedHandlerIsReleasedAndMayTouchTheEventAsItGoes)
    {
        Event<> event;
        int calls = 0;
        // The handler's capture adds a handler to the same event when the handler is destroyed.
        struct AddsOnRelease
        {
            Event<>* event = nullptr;
            int* calls = nullptr;
            ~AddsOnRelease()
            {
                if (event)
                    event->Add([c = calls] { *c += 10; });
            }
        };
        auto capture = std::make_shared<AddsOnRelease>();
        capture->event = &event;
        capture->calls = &calls;
        std::weak_ptr<AddsOnRelease> watch = capture;
        auto token = event.Add([capture] { ++*capture->calls; });
        capture.reset();
        event.Raise();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(event.Remove(token));
        EXPECT_TRUE(watch.expired());
        event.Raise();
        EXPECT_EQ(calls, 11);
    }

    TEST(Event, HandlerExceptionPropagates)
    {
        Event<> event;
        event.Add([] { throw InvalidOperationException("boom"); });
        EXPECT_THROW(event.Raise(), InvalidOperationException);
    }

    TEST(Event, ConcurrentSubscriptionLosesNothing)
    {
        Event<> event;
        std::atomic<int> count{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < 250; ++i)
                        event.Add([&] { count.fetch_add(1); });
                });
        for (auto& thread : threads)
            thread.join();
        event.Raise();
        EXPECT_EQ(count.load(), 1000);
    }

    TEST(Exceptions, KindsDeriveFromTheirFamilies)
    {
        EXPECT_THROW(throw ArgumentOutOfRangeException("x"), ArgumentException);
        EXPECT_THROW(throw DivideByZeroException("x"), ArithmeticException);
        EXPECT_THROW(throw FileNotFoundException("x"), IOException);
        EXPECT_THROW(throw FormatException("x"), Exception);
    }
} // namespace EventTests
