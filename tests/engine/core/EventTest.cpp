#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"

#include <gtest/gtest.h>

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
