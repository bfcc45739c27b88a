/*
 * Places a humidity sensor, targets and data bit actuators in a test world, drives them by terrain
 * values, projectile hits or a linked source, and checks the result after an exact number of
 * circuit steps. Sensor and targets are judged by the voltage of output 0, where level 15 is full
 * voltage; the actuators by the cell value they write. Inputs are changed between steps and take
 * effect when the circuits next run, so the step counts are themselves part of what is tested.
 */
#include <gtest/gtest.h>

#include "game/subsystems/circuits/ActuatorElements.h"
#include "game/subsystems/circuits/TriggerSensorElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace TriggerAndActuatorElementsTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;

        class TriggerAndActuatorElementsTest : public CircuitWorldTest
        {
        protected:
            static float Level(int level) { return static_cast<float>(level) / 15.0f; }
        };
    } // namespace

    TEST_F(TriggerAndActuatorElementsTest, HumiditySensorReadsItsColumn)
    {
        const int humidities[] = {0, 7, 15};
        int x = 0;
        // Each humidity goes into a column of its own, so a later value does not disturb the
        // sensors already placed.
        for (int humidity : humidities)
        {
            terrain->SetHumidity(x, 3, humidity);
            HumiditySensorElement& sensor = Add<HumiditySensorElement>(CellFace(x, Y, 3, 4));
            Steps(1);
            EXPECT_FLOAT_EQ(Level(humidity), sensor.GetOutputVoltage(0));
            ++x;
        }
    }

    TEST_F(TriggerAndActuatorElementsTest, TargetLevelFollowsHowNearTheCentreItIsStruck)
    {
        // Boards on the +X side of posts; the hit face is the one the projectile code reports.
        const struct
        {
            int struckFace;
            Engine::Vector3 offset; // from the cell's centre
            // The expected output out of 15. On faces 0 to 3 the offset along the face's own axis
            // does not count: half a cell along it keeps 15, while half a cell upwards gives 8. On
            // face 4 the height still counts, so a hit in the middle of the top reads 8.
            int level;
        } cases[] = {
            {0, {0.0f, 0.0f, 0.5f}, 15}, {2, {0.25f, 0.0f, -0.5f}, 12}, {1, {0.5f, 0.0f, 0.25f}, 11},
            {3, {-0.5f, 0.5f, 0.0f}, 8}, {1, {0.5f, 0.0f, 0.0f}, 15},   {4, {0.0f, 0.5f, 0.0f}, 8},
        };
        int z = 0;
        for (const auto& c : cases)
        {
            SetCell(0, Y, z, CellValue::Make(Granite, 0, 0));
            TargetElement& target = Add<TargetElement>(CellFace(1, Y, z, 1));
            Steps(2);
            WorldItem arrow;
            arrow.Position = Engine::Vector3(1.5f, Y + 0.5f, z + 0.5f) + c.offset;
            target.OnHitByProjectile(CellFace(1, Y, z, c.struckFace), arrow);
            Steps(1);
            EXPECT_FLOAT_EQ(Level(c.level), target.GetOutputVoltage(0)) << "face " << c.struckFace;
            z += 2;
        }
    }

    TEST_F(TriggerAndActuatorElementsTest, TargetPulseLastsHalfASecondAndIgnoresHitsMeanwhile)
    {
        SetCell(0, Y, 0, CellValue::Make(Granite, 0, 0));
        TargetElement& target = Add<TargetElement>(CellFace(1, Y, 0, 1));
        Steps(2);
        WorldItem arrow;
        arrow.Position = Engine::Vector3(2.0f, Y + 0.5f, 0.5f);
        target.OnHitByProjectile(CellFace(1, Y, 0, 1), arrow);
        Steps(1);
        EXPECT_FLOAT_EQ(1.0f, target.GetOutputVoltage(0));
        arrow.Position = Engine::Vector3(2.0f, Y + 1.0f, 0.5f);
        target.OnHitByProjectile(CellFace(1, Y, 0, 1), arrow);
        // The pulse is still running, so this hit off the centre is dropped rather than kept for
        // later.
        EXPECT_EQ(0, target.Hit());
        // The step after the hit was the pulse's first. These bring it to fifty with the output
        // still full, and the fifty-first clears it.
        Steps(49);
        EXPECT_FLOAT_EQ(1.0f, target.GetOutputVoltage(0));
        Steps(1);
        EXPECT_FLOAT_EQ(0.0f, target.GetOutputVoltage(0));
        target.OnHitByProjectile(CellFace(1, Y, 0, 1), arrow);
        Steps(1);
        EXPECT_FLOAT_EQ(Level(8), target.GetOutputVoltage(0)) << "near the rim";
    }

    TEST_F(TriggerAndActuatorElementsTest, DataBitActuatorWritesItsInputTenStepsAfterTheLastEdge)
    {
        // Data 12 has its lowest bit clear and higher bits set, so the checks also show that a
        // write changes that bit alone: 12 becomes 13 and later 12 again.
        const int value = CellValue::Make(Granite, 0, 6 << 1);
        SetCell(0, Y, 0, value);
        DataBitActuatorElement& actuator = Add<DataBitActuatorElement>(CellFace(0, Y, 0, 4), value);
        EXPECT_FLOAT_EQ(0.0f, actuator.InputState());
        CircuitTests::TestSource& source = Source(CellFace(1, Y, 0, 4), 1.0f);
        Link(source, actuator);
        // Read before stepping, as the timing is counted from here: the edge falls on made + 1,
        // ten steps reach made + 10, and the write comes on made + 11, ten after the edge.
        const int made = circuits->CurrentStep();
        Steps(10);
        EXPECT_EQ(made + 1, actuator.LastEdgeStep());
        EXPECT_EQ(value, Cell(0, Y, 0)) << "the rise is not ten steps old yet";
        Steps(1);
        EXPECT_EQ(CellValue::Make(Granite, 0, 6 << 1 | 1), Cell(0, Y, 0));

        // A new element reads the bit; a rise soon after a fall acts ten steps after the fall.
        DataBitActuatorElement& next = Add<DataBitActuatorElement>(CellFace(0, Y, 1, 4), Cell(0, Y, 0));
        EXPECT_FLOAT_EQ(1.0f, next.InputState());
        circuits->RemoveElement(actuator);
        SetCell(0, Y, 1, Cell(0, Y, 0));
        // The source is still at full voltage and the element took a high input from its bit, so
        // the two already agree.
        Link(source, next);
        Steps(12);
        SetVoltage(source, 0.0f);
        Steps(1);
        EXPECT_EQ(CellValue::Make(Granite, 0, 6 << 1), Cell(0, Y, 1)) << "a fall long after the last edge acts at once";
        SetVoltage(source, 1.0f);
        // If the fall ran on step f, the rise runs on f + 1. These ten steps reach f + 10 with the
        // bit still clear, and step f + 11 sets it.
        Steps(10);
        EXPECT_EQ(CellValue::Make(Granite, 0, 6 << 1), Cell(0, Y, 1)) << "the rise came a step after the fall";
        Steps(1);
        EXPECT_EQ(CellValue::Make(Granite, 0, 6 << 1 | 1), Cell(0, Y, 1));
    }
} // namespace TriggerAndActuatorElementsTests
