// Delay elements: an input edge reaches the output exactly the delay's number of steps later, at most
// 300 changes wait at once, and a chain delay's length follows its place in a chain.

#include <gtest/gtest.h>

#include <vector>

#include "game/subsystems/circuits/DelayElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"

namespace DelayElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        class DelayElementsTest : public GateCircuitTest
        {
        protected:
            // An adjustable delay of the given steps (data bits 5-12 of its cell) fed by a source.
            AdjustableDelayElement& Delay(int steps, int x = 0)
            {
                return AddGate<AdjustableDelayElement>(x, 0, steps << 5);
            }

            // The output after each of n steps.
            std::vector<float> Run(DelayElement& delay, int n)
            {
                std::vector<float> out;
                for (int i = 0; i < n; ++i)
                {
                    Steps(1);
                    out.push_back(delay.OutputVoltage);
                }
                return out;
            }
        };
    } // namespace

    TEST_F(DelayElementsTest, TheAdjustableDelayIsReadFromItsCell)
    {
        for (int steps : {0, 1, 7, 200, 255})
            EXPECT_EQ(Delay(steps, steps % 16 - 8).GetDelay(), steps);
        // The rotation bits and the bits above the delay do not change it.
        EXPECT_EQ(AddGate<AdjustableDelayElement>(9, 0, 3 | (12 << 5) | (1 << 13)).GetDelay(), 12);
    }

    TEST_F(DelayElementsTest, AnEdgeReachesTheOutputExactlyTheDelayLater)
    {
        for (int steps : {1, 2, 7, 40})
        {
            AdjustableDelayElement& delay = Delay(steps, steps % 16 - 8);
            TestSource& in = Feed(delay, Bottom);
            Steps(3);
            SetVoltage(in, 1.0f);
            const int edge = circuits.CurrentStep() + 1; // the delay sees the edge in this step
            std::vector<float> out = Run(delay, steps + 3);
            for (int i = 0; i < static_cast<int>(out.size()); ++i)
            {
                const int step = circuits.CurrentStep() - static_cast<int>(out.size()) + 1 + i;
                EXPECT_EQ(out[static_cast<size_t>(i)], step >= edge + steps ? 1.0f : 0.0f) << steps << " at " << step;
            }
            // The falling edge takes as long.
            SetVoltage(in, 0.2f);
            Run(delay, steps);
            EXPECT_EQ(delay.OutputVoltage, 1.0f);
            Run(delay, 1);
            EXPECT_EQ(delay.OutputVoltage, 0.2f);
            EXPECT_TRUE(delay.Schedule.empty());
        }
    }

    TEST_F(DelayElementsTest, ADelayOfZeroPassesTheInputInTheSameStep)
    {
        AdjustableDelayElement& delay = Delay(0);
        TestSource& in = Feed(delay, Bottom);
        TestSink& out = Read(delay, Top);
        Steps(3);
        SetVoltage(in, 0.6f);
        Steps(1);
        EXPECT_EQ(delay.OutputVoltage, 0.6f);
        Steps(1);
        EXPECT_EQ(out.Read, 0.6f);
        EXPECT_TRUE(delay.Schedule.empty());
    }

    TEST_F(DelayElementsTest, AtMost300ChangesWaitAndLaterEdgesAreLost)
    {
        // Toggling every step with the longest delay keeps 255 changes waiting, each coming out in turn.
        AdjustableDelayElement& delay = Delay(255);
        TestSource& in = Feed(delay, Bottom);
        Steps(3);
        size_t most = 0;
        std::vector<float> inputs, outputs;
        for (int i = 0; i < 400; ++i)
        {
            SetVoltage(in, i % 2 == 0 ? 1.0f : 0.0f);
            Steps(1);
            inputs.push_back(in.Voltage);
            outputs.push_back(delay.OutputVoltage);
            most = std::max(most, delay.Schedule.size());
        }
        EXPECT_EQ(most, 255u);
        for (size_t i = 255; i < outputs.size(); ++i)
            EXPECT_EQ(outputs[i], inputs[i - 255]) << i;

        // With 300 changes waiting (a longer delay before), a new edge is not scheduled; the last input
        // still follows the input, so the edge after it is scheduled again once there is room.
        AdjustableDelayElement& full = Delay(5, 3);
        TestSource& fullIn = Feed(full, Bottom);
        Steps(3);
        for (int i = 0; i < DelayElement::MaxScheduled; ++i)
            full.Schedule[circuits.CurrentStep() + 1000 + i] = 0.5f;
        SetVoltage(fullIn, 1.0f);
        Steps(1);
        EXPECT_EQ(full.Schedule.size(), static_cast<size_t>(DelayElement::MaxScheduled));
        EXPECT_EQ(full.LastInput, 1.0f);
        Steps(10);
        EXPECT_EQ(full.OutputVoltage, 0.0f); // the edge is lost
        full.Schedule.erase(full.Schedule.begin());
        SetVoltage(fullIn, 0.0f);
        Steps(1);
        EXPECT_EQ(full.Schedule.size(), static_cast<size_t>(DelayElement::MaxScheduled));
        EXPECT_EQ(full.LastInput, 0.0f);
    }

    TEST_F(DelayElementsTest, TwoChangesDueInOneStepKeepTheLaterValue)
    {
        // A chain delay's length can shrink under changes already waiting: a change made later that falls
        // due in the same step replaces the earlier one.
        ChainDelayElement& delay = AddGate<ChainDelayElement>(0, 0);
        TestSource& in = Feed(delay, Bottom);
        Steps(3);
        const int due = circuits.CurrentStep() + 1 + ChainDelayElement::StepTable[0];
        delay.Schedule[due] = 0.3f; // as if scheduled earlier with a longer delay
        circuits.QueueElement(delay, due);
        SetVoltage(in, 0.9f);
        Steps(1);
        ASSERT_EQ(delay.Schedule.size(), 1u);
        EXPECT_EQ(delay.Schedule.at(due), 0.9f);
        Steps(ChainDelayElement::StepTable[0]);
        EXPECT_EQ(delay.OutputVoltage, 0.9f);
    }

    TEST_F(DelayElementsTest, AChainDelaysLengthFollowsItsPlaceInTheChain)
    {
        // Four chain delays in series, each fed by the one before.
        std::vector<ChainDelayElement*> chain;
        for (int i = 0; i < 4; ++i)
        {
            chain.push_back(&AddGate<ChainDelayElement>(i, 0));
            if (i > 0)
                Link(*chain[static_cast<size_t>(i - 1)], FaceOf(Top), *chain.back(), FaceOf(Bottom));
        }
        const auto& table = ChainDelayElement::StepTable;
        EXPECT_EQ(chain[0]->GetDelay(), table[0]);
        EXPECT_EQ(chain[1]->GetDelay(), table[1]);
        EXPECT_EQ(chain[2]->GetDelay(), table[2]);
        EXPECT_EQ(chain[3]->GetDelay(), table[2]);

        // Another element between two chain delays breaks the chain; an adjustable delay is no link.
        ChainDelayElement& lone = AddGate<ChainDelayElement>(8, 0);
        AdjustableDelayElement& other = Delay(3, 9);
        Link(other, FaceOf(Top), lone, FaceOf(Bottom));
        EXPECT_EQ(lone.GetDelay(), table[0]);
    }

    TEST_F(DelayElementsTest, TheChainIsCountedAgainAfterFiftySteps)
    {
        ChainDelayElement& a = AddGate<ChainDelayElement>(0, 0);
        ChainDelayElement& b = AddGate<ChainDelayElement>(1, 0);
        EXPECT_EQ(b.GetDelay(), ChainDelayElement::StepTable[0]);
        Link(a, FaceOf(Top), b, FaceOf(Bottom));
        Steps(50);
        EXPECT_EQ(b.GetDelay(), ChainDelayElement::StepTable[0]); // still the cached length
        Steps(1);
        EXPECT_EQ(b.GetDelay(), ChainDelayElement::StepTable[1]);
    }

    TEST_F(DelayElementsTest, AChainDelayRepeatsItsInputAfterItsLength)
    {
        ChainDelayElement& delay = AddGate<ChainDelayElement>(0, 0);
        TestSource& in = Feed(delay, Bottom);
        Steps(3);
        SetVoltage(in, 1.0f);
        Steps(ChainDelayElement::StepTable[0]);
        EXPECT_EQ(delay.OutputVoltage, 0.0f);
        Steps(1);
        EXPECT_EQ(delay.OutputVoltage, 1.0f);
    }
} // namespace DelayElementsTests
