/*
 * Checks batteries, switches and buttons, whose voltage falls as the level stored in their cell's
 * data rises: (15 - level) / 15. The battery reads the cell each time, whereas a switch element
 * keeps the value it was made with and only changes the cell. A button stays at 0 until it is
 * pressed, then holds its voltage for ten steps. Pulses are measured on the button's output and
 * through a linked sink that records the voltages it is woken with.
 */
#include <gtest/gtest.h>

#include "game/components/player/MinerComponent.h"
#include "game/subsystems/circuits/SourceElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace SourceElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;
    using CircuitTests::TestSink;

    namespace
    {
        constexpr int Y = 5; // the first cell above the ground
        constexpr int Granite = GameTests::Granite;

        class SourceElementsTest : public CircuitWorldTest
        {
        protected:
            // How many of the next steps the element puts out a high voltage, and the highest it puts out.
            std::pair<int, float> Pulse(const CircuitElement& element, int steps)
            {
                int high = 0;
                float top = 0.0f;
                for (int i = 0; i < steps; ++i)
                {
                    Steps(1);
                    const float v = element.GetOutputVoltage(0);
                    if (v > 0.0f)
                        ++high;
                    top = std::max(top, v);
                }
                return {high, top};
            }

            // Both stay as constructed and serve only as arguments for OnInteract.
            TerrainRaycastHit hit;
            MinerComponent miner;
        };
    } // namespace

    TEST_F(SourceElementsTest, BatteryPutsOutTheInvertedLevelOfItsCellAtEveryRead)
    {
        // Only the low four bits are the level: 0x30 | 14 leaves 14, and (15 - 14) / 15 gives
        // 1/15.
        const struct
        {
            int data;
            float voltage;
        } cases[] = {{0, 1.0f}, {15, 0.0f}, {5, 10.0f / 15.0f}, {0x30 | 14, 1.0f / 15.0f}};
        SetCell(2, Y, 2, CellValue::Make(Granite, 0, 0));
        BatteryElement& battery = Add<BatteryElement>(CellFace(2, Y, 2, 4));
        for (const auto& c : cases)
        {
            SetCell(2, Y, 2, CellValue::Make(Granite, 0, c.data));
            // No step runs between the change of the cell and this read, so a voltage remembered
            // by the element would fail here. The second read shows that another face gives the
            // same.
            EXPECT_FLOAT_EQ(c.voltage, battery.GetOutputVoltage(0)) << "data " << c.data;
            EXPECT_FLOAT_EQ(c.voltage, battery.GetOutputVoltage(3)) << "data " << c.data;
        }
    }

    TEST_F(SourceElementsTest, BatteryBreaksWhenTheBlockBelowGoes)
    {
        SetCell(2, Y, 2, CellValue::Make(Granite, 0, 3));
        BatteryElement& battery = Add<BatteryElement>(CellFace(2, Y, 2, 4));
        // A change beside the battery must not break it while the cell below is still filled; the
        // call is made by hand to name which neighbour changed.
        battery.OnNeighborBlockChanged(CellFace(2, Y, 2, 4), 3, Y, 2);
        EXPECT_EQ(CellValue::Make(Granite, 0, 3), Cell(2, Y, 2)) << "the ground still carries it";
        SetCell(2, Y - 1, 2, 0);
        battery.OnNeighborBlockChanged(CellFace(2, Y, 2, 4), 2, Y - 1, 2);
        EXPECT_EQ(0, CellValue::Content(Cell(2, Y, 2)));
    }

    TEST_F(SourceElementsTest, SwitchPutsOutItsInvertedLevelOnlyWhenOn)
    {
        // Bit 0 is the on state and the level sits from bit 4 up. So 1 | 5 << 4 is on at level 5
        // and gives 10/15, while 6 << 4 has a level but is off and gives 0.
        const struct
        {
            int data;
            float voltage;
        } cases[] = {{1, 1.0f}, {1 | 5 << 4, 10.0f / 15.0f}, {1 | 15 << 4, 0.0f}, {0, 0.0f}, {6 << 4, 0.0f}};
        for (const auto& c : cases)
        {
            // Built on its own and never added to the circuits: the output follows from the value
            // passed in, and no cell has to be set.
            SwitchElement element(*circuits, CellFace(2, Y, 2, 4), CellValue::Make(Granite, 0, c.data));
            EXPECT_FLOAT_EQ(c.voltage, element.GetOutputVoltage(1)) << "data " << c.data;
        }
    }

    TEST_F(SourceElementsTest, InteractingWithASwitchFlipsItsOnBitInTheCell)
    {
        const int value = CellValue::Make(Granite, 0, 3 << 4);
        SetCell(2, Y, 2, value);
        SwitchElement& element = Add<SwitchElement>(CellFace(2, Y, 2, 4), value);
        EXPECT_TRUE(element.OnInteract(hit, miner));
        EXPECT_EQ(CellValue::Make(Granite, 0, 3 << 4 | 1), Cell(2, Y, 2));
        EXPECT_FLOAT_EQ(0.0f, element.GetOutputVoltage(0)) << "the element is replaced, not changed";
        // The same element, still holding the off value, now turns the cell off again. The flip
        // therefore starts from the cell's current value and not from the element's own.
        EXPECT_TRUE(element.OnInteract(hit, miner));
        EXPECT_EQ(value, Cell(2, Y, 2));
    }

    TEST_F(SourceElementsTest, ButtonGivesOnePulseOfTenStepsAtItsLevel)
    {
        // The level sits above the low three bits, which do not affect the voltage: 14 << 3 | 7 is
        // level 14 and gives 1/15.
        const struct
        {
            int data;
            float voltage;
        } cases[] = {{0, 1.0f}, {5 << 3, 10.0f / 15.0f}, {14 << 3 | 7, 1.0f / 15.0f}};
        int x = 0;
        for (const auto& c : cases)
        {
            const int value = CellValue::Make(Granite, 0, c.data);
            SetCell(x, Y, 2, value);
            ButtonElement& button = Add<ButtonElement>(CellFace(x, Y, 2, 4), value);
            TestSink& sink = Add<CircuitTests::TestSink>(CellFace(x, Y, 3, 4));
            Link(button, sink);
            Steps(2);
            // Drops whatever the sink recorded while the link settled, so that the count below
            // covers the pulse alone.
            sink.Seen.clear();
            EXPECT_TRUE(button.OnInteract(hit, miner));
            const auto [high, top] = Pulse(button, 20);
            EXPECT_EQ(10, high) << "data " << c.data;
            EXPECT_FLOAT_EQ(c.voltage, top) << "data " << c.data;
            // The sink was woken when the pulse began and when it ended.
            ASSERT_EQ(2u, sink.Seen.size()) << "data " << c.data;
            EXPECT_FLOAT_EQ(c.voltage, sink.Seen[0]);
            EXPECT_FLOAT_EQ(0.0f, sink.Seen[1]);
            // Moves on by two cells, so that the earlier button and sink stay out of the next
            // case.
            x += 2;
        }
    }

    TEST_F(SourceElementsTest, PressesDuringAButtonsPulseAreIgnored)
    {
        const int value = CellValue::Make(Granite, 0, 0);
        SetCell(2, Y, 2, value);
        ButtonElement& button = Add<ButtonElement>(CellFace(2, Y, 2, 4), value);
        Steps(2);
        button.Press();
        Steps(3);
        button.Press();
        WorldItem arrow;
        button.OnHitByProjectile(CellFace(2, Y, 2, 4), arrow);
        // Neither the second press nor the projectile may leave a press waiting, or another pulse
        // would follow this one.
        EXPECT_FALSE(button.Pressed());
        // Three of the ten high steps have passed, which leaves 7. The other 13 steps run at 0, so
        // the pulse is over before the next press.
        EXPECT_EQ(7, Pulse(button, 20).first) << "the pulse keeps its first end";
        button.Press();
        EXPECT_EQ(10, Pulse(button, 20).first) << "a press after the pulse gives another";
    }

    TEST_F(SourceElementsTest, ButtonAtLevelZeroWakesNoNeighbourAndTakesEveryPress)
    {
        // Level 15 inverts to 0 V, so a press never makes the output high and there is no pulse
        // during which later presses could be ignored.
        const int value = CellValue::Make(Granite, 0, 15 << 3);
        SetCell(2, Y, 2, value);
        ButtonElement& button = Add<ButtonElement>(CellFace(2, Y, 2, 4), value);
        TestSink& sink = Add<CircuitTests::TestSink>(CellFace(2, Y, 3, 4));
        Link(button, sink);
        Steps(2);
        sink.Seen.clear();
        for (int i = 0; i < 3; ++i)
        {
            button.Press();
            EXPECT_TRUE(button.Pressed()) << "press " << i;
            // Two steps are far fewer than a pulse of ten, yet the next press is accepted again.
            Steps(2);
            EXPECT_FALSE(button.Pressed());
        }
        // The output stays at 0 throughout, so there is no change to wake the sink for.
        EXPECT_TRUE(sink.Seen.empty());
    }
} // namespace SourceElementsTests
