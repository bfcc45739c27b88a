// The six level logic gates: each gate's output over the levels on its inputs, and when a gate tells
// the subsystem that its output changed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/subsystems/circuits/LogicGateElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"

namespace LogicGateElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        class LogicGateElementsTest : public GateCircuitTest
        {
        protected:
            enum class Kind
            {
                Not,
                And,
                Or,
                Xor,
                Nand,
                Nor
            };

            LogicGateElement& Make(Kind kind, int x)
            {
                switch (kind)
                {
                case Kind::Not:
                    return AddGate<NotGateElement>(x, 0);
                case Kind::And:
                    return AddGate<AndGateElement>(x, 0);
                case Kind::Or:
                    return AddGate<OrGateElement>(x, 0);
                case Kind::Xor:
                    return AddGate<XorGateElement>(x, 0);
                case Kind::Nand:
                    return AddGate<NandGateElement>(x, 0);
                case Kind::Nor:
                    break;
                }
                return AddGate<NorGateElement>(x, 0);
            }
        };

        float L(int level)
        {
            return static_cast<float>(level) / 15.0f;
        }
    } // namespace

    TEST_F(LogicGateElementsTest, EachGatesOutputOverItsInputLevels)
    {
        struct Case
        {
            Kind Gate;
            std::vector<float> Inputs; // voltages, in connection order
            float Expected;
        };
        const Case cases[] = {
            // NOT: the first input only; full voltage with none.
            {Kind::Not, {}, 1.0f},
            {Kind::Not, {0.5f}, L(7)}, // 0.5 is level round(7.5) = 8
            {Kind::Not, {1.0f}, 0.0f},
            {Kind::Not, {L(5)}, L(10)},
            {Kind::Not, {0.0f, 1.0f}, 1.0f},
            // AND and NAND need exactly two inputs.
            {Kind::And, {}, 0.0f},
            {Kind::And, {1.0f}, 0.0f},
            {Kind::And, {L(12), L(10)}, L(8)},
            {Kind::And, {1.0f, 1.0f}, 1.0f},
            {Kind::And, {1.0f, 1.0f, 1.0f}, 0.0f},
            {Kind::Nand, {}, 0.0f},
            {Kind::Nand, {1.0f}, 0.0f},
            {Kind::Nand, {L(12), L(10)}, L(7)},
            {Kind::Nand, {0.0f, 0.0f}, 1.0f},
            {Kind::Nand, {0.0f, 0.0f, 0.0f}, 0.0f},
            // OR, XOR and NOR take any number.
            {Kind::Or, {}, 0.0f},
            {Kind::Or, {L(12), L(10)}, L(14)},
            {Kind::Or, {L(1), L(2), L(4)}, L(7)},
            {Kind::Xor, {}, 0.0f},
            {Kind::Xor, {L(9)}, L(9)},
            {Kind::Xor, {L(12), L(10)}, L(6)},
            {Kind::Xor, {L(1), L(2), L(3)}, 0.0f},
            {Kind::Nor, {}, 1.0f},
            {Kind::Nor, {0.0f}, 1.0f},
            {Kind::Nor, {L(12), L(10)}, L(1)},
            {Kind::Nor, {1.0f, 0.0f}, 0.0f},
            // Voltages between levels are rounded to the nearest level.
            {Kind::Or, {0.03f, 0.04f}, L(1)},
        };
        int x = -8;
        for (const Case& c : cases)
        {
            LogicGateElement& gate = Make(c.Gate, x++);
            int side = 0;
            for (float v : c.Inputs)
                Feed(gate, side++ % 4, v);
            gate.Simulate();
            EXPECT_EQ(gate.OutputVoltage, c.Expected)
                << "gate " << static_cast<int>(c.Gate) << " with " << c.Inputs.size() << " inputs";
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(gate.GetOutputVoltage(face), c.Expected);
        }
    }

    TEST_F(LogicGateElementsTest, LinksThatTheGateFeedsAreNoInputs)
    {
        // An AND gate with two inputs and a sink on its output still has exactly two inputs; a link whose
        // far side is an input of another element is not one of its own.
        LogicGateElement& gate = Make(Kind::And, 0);
        Feed(gate, Right, 1.0f);
        Read(gate, Top);
        Feed(gate, Left, 1.0f);
        Read(gate, In);
        gate.Simulate();
        EXPECT_EQ(gate.OutputVoltage, 1.0f);
        // Both ends of a two-way link count as an input.
        TestSource& both = AddSource(1.0f);
        Link(both, 1, gate, FaceOf(Bottom), CircuitConnectorType::InputOutput, CircuitConnectorType::InputOutput);
        gate.Simulate();
        EXPECT_EQ(gate.OutputVoltage, 0.0f); // three inputs now
    }

    TEST_F(LogicGateElementsTest, AChangedOutputQueuesTheFedElementsForTheNextStep)
    {
        LogicGateElement& gate = Make(Kind::Not, 0);
        TestSource& in = Feed(gate, Bottom, 0.0f);
        TestSink& out = Read(gate, Top);
        Steps(3);
        EXPECT_EQ(gate.OutputVoltage, 1.0f);
        EXPECT_EQ(out.Read, 1.0f);
        const size_t runs = out.Steps.size();

        // Unchanged inputs: the gate answers false and nothing is queued.
        EXPECT_FALSE(gate.Simulate());
        circuits.QueueElement(gate, circuits.CurrentStep() + 1);
        Steps(3);
        EXPECT_EQ(out.Steps.size(), runs);

        // A new input level: the gate runs in the next step and the sink in the one after.
        SetVoltage(in, 1.0f);
        const int step = circuits.CurrentStep();
        Steps(3);
        EXPECT_EQ(gate.OutputVoltage, 0.0f);
        EXPECT_EQ(out.Read, 0.0f);
        ASSERT_EQ(out.Steps.size(), runs + 1);
        EXPECT_EQ(out.Steps.back(), step + 2);
    }

    namespace
    {
        constexpr int SourceBlock = 150;
        constexpr int AndBlock = 151;
        constexpr int LampBlock = 152;

        // Floor blocks as the game's place them: a source with an output on every side, an AND gate with
        // its inputs on the Right and the Left and its outputs on Top and In, and a lamp that reads.
        class FloorSourceBlock : public Game::Testing::TestBlock, public CircuitBlockInterface
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int value, int x, int y,
                                                                 int z) const override
            {
                auto e = std::make_unique<TestSource>(s, CellFace(x, y, z, 4));
                e->Voltage = CellValue::Data(value) / 15.0f;
                return e;
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int, int face, int connectorFace,
                                                                 int, int, int) const override
            {
                if (face != 4 || connectorFace >= 4)
                    return std::nullopt;
                return CircuitConnectorType::Output;
            }
            int GetConnectionMask(int) const override { return 0x7FFFFFFF; }
        };

        class FloorLampBlock : public FloorSourceBlock
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int, int x, int y,
                                                                 int z) const override
            {
                return std::make_unique<TestSink>(s, CellFace(x, y, z, 4));
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem* t, int v, int face,
                                                                 int connectorFace, int x, int y, int z) const override
            {
                if (!FloorSourceBlock::GetConnectorType(t, v, face, connectorFace, x, y, z))
                    return std::nullopt;
                return CircuitConnectorType::Input;
            }
        };

        class FloorAndGateBlock : public FloorSourceBlock
        {
        public:
            std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& s, int, int x, int y,
                                                                 int z) const override
            {
                return std::make_unique<AndGateElement>(s, CellFace(x, y, z, 4));
            }
            std::optional<CircuitConnectorType> GetConnectorType(TerrainSubsystem*, int value, int face,
                                                                 int connectorFace, int, int, int) const override
            {
                if (face != 4)
                    return std::nullopt;
                const auto d = CircuitSubsystem::GetConnectorDirection(4, CellValue::Data(value) & 3, connectorFace);
                if (d == ConnectorDirection::Right || d == ConnectorDirection::Left)
                    return CircuitConnectorType::Input;
                if (d == ConnectorDirection::Top || d == ConnectorDirection::In)
                    return CircuitConnectorType::Output;
                return std::nullopt;
            }
        };

        class GateBlocksTest : public GateCircuitTest
        {
        protected:
            GateBlocksTest()
            {
                blocks.Add<FloorSourceBlock>(SourceBlock);
                blocks.Add<FloorAndGateBlock>(AndBlock);
                blocks.Add<FloorLampBlock>(LampBlock);
            }
            void Place(int x, int z, int content, int data = 0)
            {
                Set(x, Y, z, content, 15, data);
                circuits.QueueChangedCell(x, Y, z);
            }
        };
    } // namespace

    TEST_F(GateBlocksTest, AGateLinkedByTheSubsystemCombinesItsNeighboursAndFeedsTheNext)
    {
        // Rotation 0 on the floor: Right is -X, Left +X, Top -Z. Two sources on the sides, a lamp on Top.
        Place(-1, 0, SourceBlock, 15);
        Place(1, 0, SourceBlock, 15);
        Place(0, 0, AndBlock);
        Place(0, -1, LampBlock);
        Steps(3);
        auto* gate = dynamic_cast<AndGateElement*>(circuits.GetElement(0, Y, 0, 4));
        auto* lamp = dynamic_cast<TestSink*>(circuits.GetElement(0, Y, -1, 4));
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(gate->Connections().size(), 3u);
        EXPECT_EQ(gate->OutputVoltage, 1.0f);
        EXPECT_EQ(lamp->Read, 1.0f);

        // One source replaced by a weaker one: the gate and then the lamp follow within two steps.
        Place(1, 0, SourceBlock, 6);
        Steps(2);
        EXPECT_EQ(gate->OutputVoltage, 6.0f / 15.0f);
        EXPECT_EQ(lamp->Read, 6.0f / 15.0f);

        // Turned a quarter (the cell changes, so a new gate is made), its inputs lie along the lamp's line
        // and its output faces a source: nothing links, the gate without two inputs puts out nothing and
        // the lamp, run again without the old gate, goes dark.
        Place(0, 0, AndBlock, 1);
        Steps(3);
        gate = dynamic_cast<AndGateElement*>(circuits.GetElement(0, Y, 0, 4));
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->Connections().empty());
        EXPECT_EQ(gate->OutputVoltage, 0.0f);
        EXPECT_EQ(lamp->Read, 0.0f);
    }
} // namespace LogicGateElementsTests
