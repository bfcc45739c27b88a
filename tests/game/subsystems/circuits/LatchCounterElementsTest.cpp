// The set/reset latch and the counter: rising edges step by step, the clocked latch, the counter's
// wrap-around with overflow, and their state kept in the subsystem's stored values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/subsystems/circuits/LatchCounterElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"

namespace LatchCounterElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        class LatchCounterElementsTest : public GateCircuitTest
        {
        protected:
            // Sets the sources and runs one step; the element simulates in it.
            void Drive(std::initializer_list<std::pair<TestSource*, float>> levels)
            {
                for (auto [source, v] : levels)
                    SetVoltage(*source, v);
                Steps(1);
            }
        };
    } // namespace

    TEST_F(LatchCounterElementsTest, ALatchWithoutClockActsOnRisingSetAndReset)
    {
        LatchElement& latch = AddGate<LatchElement>(0, 0);
        TestSource& set = Feed(latch, Right);
        TestSource& reset = Feed(latch, Left);
        TestSink& out = Read(latch, Top);
        Steps(3);
        struct Step
        {
            float Set, Reset, State;
        };
        const Step steps[] = {
            {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0},     {1, 1, 1}, // both rise together: set wins
            {1, 1, 0}, // set stays high and is spent: reset, still armed, clears
            {1, 1, 0}, {0, 1, 0}, {1, 1, 1}, {0, 0, 1}, {0.49f, 0, 1}, {0, 0.5f, 0},
        };
        int i = 0;
        for (const Step& s : steps)
        {
            Drive({{&set, s.Set}, {&reset, s.Reset}});
            EXPECT_EQ(latch.State, s.State) << "step " << i++;
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(latch.GetOutputVoltage(face), s.State);
        }
        Steps(1);
        EXPECT_EQ(out.Read, 0.0f);
    }

    TEST_F(LatchCounterElementsTest, AClockedLatchActsOnRisingClockEdgesOnly)
    {
        LatchElement& latch = AddGate<LatchElement>(0, 0);
        TestSource& set = Feed(latch, Right);
        TestSource& reset = Feed(latch, Left);
        TestSource& clock = Feed(latch, Bottom);
        Steps(3);
        struct Step
        {
            float Set, Reset, Clock, State;
        };
        const Step steps[] = {
            {1, 0, 0, 0}, // set without a clock edge does nothing
            {1, 0, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {0, 1, 1, 0}, {1, 1, 0, 0},
            {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, // both high: toggles per edge
            {0, 0, 0, 0}, {0, 0, 1, 0},
        };
        int i = 0;
        for (const Step& s : steps)
        {
            Drive({{&set, s.Set}, {&reset, s.Reset}, {&clock, s.Clock}});
            EXPECT_EQ(latch.State, s.State) << "step " << i++;
        }
    }

    TEST_F(LatchCounterElementsTest, TheLatchStateIsStoredAndReadByTheNextElementOfItsCell)
    {
        LatchElement& latch = AddGate<LatchElement>(2, 3);
        TestSource& set = Feed(latch, Right);
        Steps(3);
        const Engine::Point3 point(2, Y, 3);
        EXPECT_EQ(circuits.TryGetStoredElementValue(point), std::nullopt);
        Drive({{&set, 1.0f}});
        EXPECT_EQ(circuits.TryGetStoredElementValue(point), 1.0f);
        // A new element of the same cell (after loading) starts from it; a value that is no state counts
        // as its nearest one.
        EXPECT_EQ(LatchElement(circuits, CellFace(2, Y, 3, 4)).State, 1.0f);
        circuits.SetStoredElementValue(point, 0.7f);
        EXPECT_EQ(LatchElement(circuits, CellFace(2, Y, 3, 4)).State, 1.0f);
        circuits.SetStoredElementValue(point, std::nanf(""));
        EXPECT_EQ(LatchElement(circuits, CellFace(2, Y, 3, 4)).State, 0.0f);
    }

    TEST_F(LatchCounterElementsTest, TheLatchsInputsTurnWithItsRotation)
    {
        // Turned once, the connector that is Right at rotation 0 is Bottom: the clock.
        LatchElement& latch = AddGate<LatchElement>(0, 0, 1);
        TestSource& set = AddSource();
        Link(set, 1, latch, FaceOf(Right, 1));
        TestSource& wrong = AddSource();
        Link(wrong, 1, latch, FaceOf(Right, 0)); // the clock of the turned latch
        Steps(3);
        Drive({{&set, 1.0f}});
        EXPECT_EQ(latch.State, 0.0f); // clocked now, and no clock edge yet
        Drive({{&wrong, 1.0f}});
        EXPECT_EQ(latch.State, 1.0f);
    }

    TEST_F(LatchCounterElementsTest, TheCounterWrapsWithOverflowBothWays)
    {
        CounterElement& counter = AddGate<CounterElement>(0, 0);
        TestSource& up = Feed(counter, Left);
        TestSource& down = Feed(counter, Right);
        TestSource& reset = Feed(counter, In);
        Steps(3);
        auto pulse = [&](TestSource& s)
        {
            Drive({{&s, 1.0f}});
            Drive({{&s, 0.0f}});
        };
        auto outputs = [&](int count, bool overflow)
        {
            EXPECT_EQ(counter.Count, count);
            EXPECT_EQ(counter.Overflow, overflow);
            EXPECT_EQ(counter.GetOutputVoltage(FaceOf(Top)), count / 15.0f);
            EXPECT_EQ(counter.GetOutputVoltage(FaceOf(Bottom)), overflow ? 1.0f : 0.0f);
            for (int d : {Right, Left, In})
                EXPECT_EQ(counter.GetOutputVoltage(FaceOf(d)), 0.0f);
            EXPECT_EQ(counter.GetOutputVoltage(4), 0.0f); // its own face has no direction
        };
        for (int i = 1; i <= 15; ++i)
        {
            pulse(up);
            outputs(i, false);
        }
        pulse(up);
        outputs(0, true);
        pulse(up);
        outputs(1, false);
        pulse(down);
        outputs(0, false);
        pulse(down);
        outputs(15, true);
        pulse(down);
        outputs(14, false);
        pulse(reset);
        outputs(0, false);

        // Holding up high counts once; up and down rising together count up.
        Drive({{&up, 1.0f}});
        Steps(5);
        circuits.QueueElement(counter, circuits.CurrentStep() + 1);
        Steps(1);
        outputs(1, false);
        Drive({{&up, 0.0f}, {&down, 1.0f}});
        outputs(0, false);
        Drive({{&up, 1.0f}, {&down, 0.0f}});
        outputs(1, false);
        Drive({{&up, 0.0f}});
        Drive({{&up, 1.0f}, {&down, 1.0f}});
        outputs(2, false);
    }

    TEST_F(LatchCounterElementsTest, TheCountAndOverflowAreStoredWithTheirSign)
    {
        CounterElement& counter = AddGate<CounterElement>(1, 1);
        TestSource& down = Feed(counter, Right);
        Steps(3);
        Drive({{&down, 1.0f}});
        const auto stored = circuits.TryGetStoredElementValue(Engine::Point3(1, Y, 1));
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, -1.0f); // 15, with overflow

        struct Case
        {
            float Stored;
            int Count;
            bool Overflow;
        };
        const Case cases[] = {{0.0f, 0, false},  {-0.0f, 0, true},  {7.0f / 15.0f, 7, false}, {-7.0f / 15.0f, 7, true},
                              {-1.0f, 15, true}, {3.0f, 15, false}, {std::nanf(""), 0, false}};
        for (const Case& c : cases)
        {
            circuits.SetStoredElementValue(Engine::Point3(5, Y, 5), c.Stored);
            CounterElement loaded(circuits, CellFace(5, Y, 5, 4));
            EXPECT_EQ(loaded.Count, c.Count) << c.Stored;
            EXPECT_EQ(loaded.Overflow, c.Overflow) << c.Stored;
        }
    }
} // namespace LatchCounterElementsTests
