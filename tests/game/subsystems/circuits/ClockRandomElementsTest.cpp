// The real-time clock's tick value and its nibbles by direction, its polling, and the random
// generator's levels, intervals and edges.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/subsystems/circuits/ClockRandomElements.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"
#include "tests/game/support/TestWorld.h"

namespace ClockRandomElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        class ClockRandomElementsTest : public GateCircuitTest
        {
        };

        // A random generator that notes the steps it runs in.
        class CountingRandom : public RandomGeneratorElement
        {
        public:
            using RandomGeneratorElement::RandomGeneratorElement;
            bool Simulate() override
            {
                Runs.push_back(OwnerSubsystem().CurrentStep());
                return RandomGeneratorElement::Simulate();
            }
            std::vector<int> Runs;
        };

        class CountingClock : public RealTimeClockElement
        {
        public:
            using RealTimeClockElement::RealTimeClockElement;
            bool Simulate() override
            {
                Runs.push_back(OwnerSubsystem().CurrentStep());
                Results.push_back(RealTimeClockElement::Simulate());
                return Results.back();
            }
            std::vector<int> Runs;
            std::vector<bool> Results;
        };
    } // namespace

    TEST_F(ClockRandomElementsTest, TheTickValueIsTheDayCountIn4096thsOfADay)
    {
        struct Case
        {
            double Day;
            int64_t Ticks;
        };
        for (const Case& c : {Case{0.0, 0}, Case{2.5, 10240}, Case{1.0 / 4096 * 0.999, 0}, Case{1.0 / 4096, 1},
                              Case{100000.75, 409603072}, Case{1e9, 4096000000000}})
            EXPECT_EQ(RealTimeClockElement::TickValue(c.Day), c.Ticks) << c.Day;
    }

    TEST_F(ClockRandomElementsTest, EachDirectionPutsOutOneNibbleOfTheTickValue)
    {
        for (int rotation = 0; rotation < 4; ++rotation)
        {
            RealTimeClockElement& clock = AddGate<RealTimeClockElement>(rotation, 0, rotation);
            clock.LastValue = RealTimeClockElement::TickValue(2.5); // 0x2800
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Top, rotation)), 0.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Left, rotation)), 0.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Bottom, rotation)), 8.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Right, rotation)), 2.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(In, rotation)), 0.0f);
            EXPECT_EQ(clock.GetOutputVoltage(4), 0.0f);
            clock.LastValue = 0xABCDE;
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Top, rotation)), 14.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Left, rotation)), 13.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Bottom, rotation)), 12.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Right, rotation)), 11.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(In, rotation)), 10.0f / 15.0f);
        }
    }

    TEST_F(ClockRandomElementsTest, AClockPollsItselfOncePerTickAndSignalsOnlyNewValues)
    {
        // Without a day cycle the day count stays 0: the first run publishes 0, later runs in the same
        // tick only wake the clock again at the middle of the next tick, 0.5 / 4096 day = 14 steps on.
        CountingClock& clock = Add<CountingClock>(0, 0);
        Steps(40);
        ASSERT_GE(clock.Runs.size(), 3u);
        EXPECT_EQ(clock.Runs[0], 1);
        EXPECT_TRUE(clock.Results[0]);
        EXPECT_EQ(clock.LastValue, 0);
        for (size_t i = 1; i < clock.Results.size(); ++i)
            EXPECT_FALSE(clock.Results[i]);
        // The wake-up counts from the step at which the frame began; every frame here is one step long.
        EXPECT_EQ(clock.Runs, (std::vector<int>{1, 14, 27, 40}));
    }

    TEST_F(ClockRandomElementsTest, TheClockFollowsTheWorldsDayCount)
    {
        auto world = GameTests::BuildWorld({"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem",
                                            "WorldInfoSubsystem", "SeasonSubsystem", "TimeOfDaySubsystem"});
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*world->TypeSet().Database()->FindObjectByName(
            "TimeOfDaySubsystem", world->TypeSet().SubsystemTemplateType(), true));
        circuits.Attach(*world, values);
        auto* info = world->FindSubsystem<WorldInfoSubsystem>(true);
        auto* timeOfDay = world->FindSubsystem<TimeOfDaySubsystem>(true);
        // A quarter into tick 10240 (day 2.5).
        const double start = timeOfDay->Day();
        info->TotalGameTime((2.5 + 0.25 / 4096 - start) * TimeOfDaySubsystem::DayDuration);
        {
            CountingClock& clock = AddGate<CountingClock>(0, 0);
            EXPECT_EQ(clock.TimeOfDay, timeOfDay);
            Steps(1);
            EXPECT_EQ(clock.LastValue, 10240);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Top)), 0.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Left)), 0.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Bottom)), 8.0f / 15.0f);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Right)), 2.0f / 15.0f);
            // It wakes at the middle of the tick, a quarter tick (7 steps) on, and finds no new value.
            Steps(10);
            ASSERT_GE(clock.Runs.size(), 2u);
            EXPECT_EQ(clock.Runs[1], 7);
            EXPECT_FALSE(clock.Results[1]);
            // One tick of game time later the next run signals the new value.
            info->TotalGameTime(info->TotalGameTime() + TimeOfDaySubsystem::DayDuration / 4096);
            Steps(30);
            EXPECT_EQ(clock.LastValue, 10241);
            EXPECT_EQ(std::count(clock.Results.begin(), clock.Results.end(), true), 2);
            EXPECT_EQ(clock.GetOutputVoltage(FaceOf(Top)), 1.0f / 15.0f);
        }
        world->Dispose();
    }

    TEST_F(ClockRandomElementsTest, RandomLevelsCoverZeroTo15AndNothingElse)
    {
        std::set<int> levels;
        for (int i = 0; i < 2000; ++i)
        {
            const float v = RandomGeneratorElement::RandomLevel();
            const int level = static_cast<int>(std::lround(v * 15.0f));
            EXPECT_EQ(v, level / 15.0f);
            levels.insert(level);
        }
        EXPECT_EQ(levels.size(), 16u);
        EXPECT_EQ(*levels.begin(), 0);
        EXPECT_EQ(*levels.rbegin(), 15);
    }

    TEST_F(ClockRandomElementsTest, WithoutInputsTheGeneratorWakesEvery25To75Steps)
    {
        CountingRandom& random = AddGate<CountingRandom>(0, 0);
        Steps(3000);
        ASSERT_GT(random.Runs.size(), 40u);
        int shortest = 1000, longest = 0;
        for (size_t i = 2; i < random.Runs.size(); ++i)
        {
            const int gap = random.Runs[i] - random.Runs[i - 1];
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
        }
        EXPECT_GE(shortest, 25);
        EXPECT_LE(longest, 75);
        EXPECT_LT(shortest, 35); // the gaps spread over the range
        EXPECT_GT(longest, 65);
        // The output is kept in the stored value of the cell, and a new element starts from it.
        const auto stored = circuits.TryGetStoredElementValue(Engine::Point3(0, Y, 0));
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, random.OutputVoltage);
        EXPECT_EQ(RandomGeneratorElement(circuits, CellFace(0, Y, 0, 4)).OutputVoltage, random.OutputVoltage);
    }

    TEST_F(ClockRandomElementsTest, InputsDrawOnceForEachRisingEdge)
    {
        CountingRandom& random = AddGate<CountingRandom>(0, 0);
        TestSource& a = Feed(random, Bottom);
        TestSource& b = Feed(random, Right);
        Steps(3);
        const size_t runs = random.Runs.size();

        // Both inputs rising in one step: one draw.
        Engine::RandomGenerator expected = RandomGeneratorElement::Random();
        expected.Int(0, 15);
        SetVoltage(a, 1.0f);
        SetVoltage(b, 1.0f);
        Steps(1);
        EXPECT_EQ(RandomGeneratorElement::Random().State(), expected.State());
        EXPECT_EQ(random.Runs.size(), runs + 1);

        // Staying high draws nothing, and with inputs the generator does not wake itself.
        Steps(200);
        EXPECT_EQ(random.Runs.size(), runs + 1);
        const uint64_t before = RandomGeneratorElement::Random().State();
        circuits.QueueElement(random, circuits.CurrentStep() + 1);
        Steps(1);
        EXPECT_EQ(RandomGeneratorElement::Random().State(), before);

        // Low again, then high: a new draw.
        SetVoltage(a, 0.0f);
        SetVoltage(b, 0.0f);
        Steps(1);
        EXPECT_EQ(RandomGeneratorElement::Random().State(), before);
        SetVoltage(b, 0.7f);
        Steps(1);
        EXPECT_NE(RandomGeneratorElement::Random().State(), before);
    }

    TEST_F(ClockRandomElementsTest, AStoredValueIsReadAsALevel)
    {
        struct Case
        {
            float Stored, Output;
        };
        for (const Case& c : {Case{7.0f / 15.0f, 7.0f / 15.0f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f},
                              Case{0.5f, 8.0f / 15.0f}, Case{9.0f, 1.0f}, Case{-2.0f, 0.0f}})
        {
            circuits.SetStoredElementValue(Engine::Point3(3, Y, 3), c.Stored);
            EXPECT_EQ(RandomGeneratorElement(circuits, CellFace(3, Y, 3, 4)).OutputVoltage, c.Output) << c.Stored;
        }
        // No stored value, or one that is not a number: a random level.
        circuits.SetStoredElementValue(Engine::Point3(3, Y, 3), std::nanf(""));
        const float v = RandomGeneratorElement(circuits, CellFace(3, Y, 3, 4)).OutputVoltage;
        EXPECT_EQ(v, std::lround(v * 15.0f) / 15.0f);
    }
} // namespace ClockRandomElementsTests
