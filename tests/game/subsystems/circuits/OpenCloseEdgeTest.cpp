// The input edge bookkeeping of the open/close actuators: the ten-step rate limit and waiting for a
// low input first, on an element that notes the steps in which it would act on its block.

#include <gtest/gtest.h>

#include <vector>

#include "game/subsystems/circuits/OpenCloseElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"

namespace OpenCloseEdgeTests
{
    using namespace Game;
    using namespace Game::Testing;

    namespace
    {
        class EdgeProbe : public CircuitElement
        {
        public:
            EdgeProbe(CircuitSubsystem& subsystem, const CellFace& face)
                : CircuitElement(subsystem, face), Edge(subsystem.CurrentStep())
            {
            }
            bool Simulate() override
            {
                if (Edge.Update(*this))
                    Acts.push_back(OwnerSubsystem().CurrentStep());
                return false;
            }
            OpenCloseEdge Edge;
            std::vector<int> Acts;
        };

        class OpenCloseEdgeTest : public GateCircuitTest
        {
        };
    } // namespace

    TEST_F(OpenCloseEdgeTest, ARiseFallAndRiseWithinTenStepsActsOnTheFirstRiseAndTenStepsAfterTheLast)
    {
        EdgeProbe& probe = AddGate<EdgeProbe>(0, 0);
        TestSource& source = Feed(probe, Left);
        Steps(20);
        EXPECT_FALSE(probe.Edge.WaitForLow()) << "a low input frees a new element at once";
        const int c = circuits.CurrentStep();
        SetVoltage(source, 1.0f);
        Steps(2);
        SetVoltage(source, 0.0f);
        Steps(2);
        SetVoltage(source, 1.0f);
        Steps(30);
        // Rise at c + 1, fall at c + 3, rise at c + 5: acts at once, then ten steps after the last edge.
        EXPECT_EQ(probe.Acts, (std::vector<int>{c + 1, c + 15}));
        EXPECT_EQ(probe.Edge.LastEdgeStep(), c + 5);
    }

    TEST_F(OpenCloseEdgeTest, ARiseThatFallsAgainBeforeTheLimitDoesNotActLater)
    {
        EdgeProbe& probe = AddGate<EdgeProbe>(0, 0);
        TestSource& source = Feed(probe, Left);
        Steps(20);
        const int c = circuits.CurrentStep();
        SetVoltage(source, 1.0f);
        Steps(3);
        SetVoltage(source, 0.0f);
        Steps(3);
        SetVoltage(source, 1.0f);
        Steps(1);
        SetVoltage(source, 0.0f);
        Steps(30);
        EXPECT_EQ(probe.Acts, (std::vector<int>{c + 1}));
    }

    TEST_F(OpenCloseEdgeTest, AnElementMadeWhileItsInputIsHighWaitsForTheInputToGoLowOnce)
    {
        TestSource& source = AddSource(1.0f);
        EdgeProbe& probe = AddGate<EdgeProbe>(0, 0);
        Link(source, 1, probe, FaceOf(Left));
        const int made = circuits.CurrentStep();
        Steps(40);
        EXPECT_TRUE(probe.Acts.empty());
        EXPECT_TRUE(probe.Edge.WaitForLow());
        EXPECT_FLOAT_EQ(probe.Edge.InputState(), 1.0f);
        EXPECT_EQ(probe.Edge.LastEdgeStep(), made + 1) << "the high input it was made with counts as an edge";

        // Another input rising meanwhile is no reason either.
        TestSource& second = Feed(probe, Right);
        SetVoltage(second, 1.0f);
        Steps(5);
        EXPECT_TRUE(probe.Acts.empty());

        SetVoltage(source, 0.0f);
        SetVoltage(second, 0.0f);
        Steps(15);
        EXPECT_FALSE(probe.Edge.WaitForLow());
        const int c = circuits.CurrentStep();
        SetVoltage(source, 1.0f);
        Steps(2);
        EXPECT_EQ(probe.Acts, (std::vector<int>{c + 1}));
    }
} // namespace OpenCloseEdgeTests
