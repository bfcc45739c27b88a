// The level converters: four binary inputs into one level and one level into four binary outputs,
// with the same weights by direction, so that the two undo each other.

#include <gtest/gtest.h>

#include "game/subsystems/circuits/LevelConverterElements.h"
#include "tests/game/subsystems/circuits/GateTestCircuit.h"

namespace LevelConverterElementsTests
{
    using namespace Game;
    using Game::Testing::GateCircuitTest;
    using Game::Testing::TestSink;
    using Game::Testing::TestSource;

    namespace
    {
        // Adds nothing to the shared fixture; it gives these tests a suite name of their own,
        // since TEST_F names the suite after the fixture class.
        class LevelConverterElementsTest : public GateCircuitTest
        {
        };
    } // namespace

    TEST_F(LevelConverterElementsTest, FourBinaryInputsMakeOneLevel)
    {
        DigitalToAnalogElement& dac = AddGate<DigitalToAnalogElement>(0, 0);
        TestSource& top = Feed(dac, Top);
        TestSource& left = Feed(dac, Left);
        TestSource& bottom = Feed(dac, Bottom);
        TestSource& right = Feed(dac, Right);
        Steps(3);
        EXPECT_EQ(dac.OutputVoltage, 0.0f);
        // Counts through all 16 input patterns, with Top worth 1, Left 2, Bottom 4 and Right 8.
        // Level 6, for example, raises Left and Bottom and must give 6/15.
        for (int level = 0; level < 16; ++level)
        {
            SetVoltage(top, (level & 1) ? 1.0f : 0.0f);
            // Left uses voltages just around the threshold: 0.5 already counts as high, 0.4999
            // still as low.
            SetVoltage(left, (level & 2) ? 0.5f : 0.4999f);
            SetVoltage(bottom, (level & 4) ? 1.0f : 0.0f);
            SetVoltage(right, (level & 8) ? 1.0f : 0.0f);
            Steps(1);
            EXPECT_NEAR(dac.OutputVoltage, level / 15.0f, 1e-6f) << level;
            EXPECT_EQ(std::lround(dac.OutputVoltage * 15.0f), level);
            EXPECT_EQ(dac.GetOutputVoltage(FaceOf(In)), dac.OutputVoltage);
        }
        // All four high: the single-precision sum in connection order.
        const float sum = ((1.0f / 15.0f + 2.0f / 15.0f) + 4.0f / 15.0f) + 8.0f / 15.0f;
        // The loop ends at level 15, so all four sources are still high. The exact comparison
        // relies on the order of the Feed calls above, because adding the floats in another order
        // may round differently.
        EXPECT_EQ(dac.OutputVoltage, sum);
        EXPECT_NEAR(sum, 1.0f, 1e-6f);
    }

    TEST_F(LevelConverterElementsTest, TwoHighInputsOnOneSideAddItsWeightTwice)
    {
        DigitalToAnalogElement& dac = AddGate<DigitalToAnalogElement>(0, 0, 3);
        Feed(dac, Left, 1.0f, 3);
        Feed(dac, Left, 1.0f, 3);
        Feed(dac, In, 1.0f, 3); // In carries no bit
        Steps(3);
        // Two Left inputs give 2/15 + 2/15 = 4/15: weights are summed per connection, not merged
        // into one bit per side.
        EXPECT_NEAR(dac.OutputVoltage, 4.0f / 15.0f, 1e-6f);
    }

    TEST_F(LevelConverterElementsTest, OneLevelMakesFourBinaryOutputs)
    {
        for (int rotation = 0; rotation < 4; ++rotation)
        {
            // The rotation doubles as the x coordinate, so each turned converter gets a cell of
            // its own.
            AnalogToDigitalElement& adc = AddGate<AnalogToDigitalElement>(rotation, 0, rotation);
            TestSource& in = Feed(adc, In, 10.0f / 15.0f, rotation);
            Steps(3);
            // 10 is 8 + 2, so just Right and Left are high, whatever the rotation.
            EXPECT_EQ(adc.Bits, 10);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Top, rotation)), 0.0f);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Left, rotation)), 1.0f);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Bottom, rotation)), 0.0f);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Right, rotation)), 1.0f);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(In, rotation)), 0.0f);
            EXPECT_EQ(adc.GetOutputVoltage(4), 0.0f);
            SetVoltage(in, 5.0f / 15.0f);
            Steps(1);
            EXPECT_EQ(adc.Bits, 5);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Top, rotation)), 1.0f);
            EXPECT_EQ(adc.GetOutputVoltage(FaceOf(Bottom, rotation)), 1.0f);
        }
    }

    TEST_F(LevelConverterElementsTest, OnlyTheInConnectorFeedsTheAnalogToDigitalConverter)
    {
        AnalogToDigitalElement& adc = AddGate<AnalogToDigitalElement>(0, 0);
        TestSource& side = Feed(adc, Top, 1.0f);
        Steps(3);
        EXPECT_EQ(adc.Bits, 0);
        TestSource& a = Feed(adc, In, 3.0f / 15.0f);
        Feed(adc, In, 12.0f / 15.0f); // the last In link wins
        // Link only appends connection records, so the converter is queued by hand to read its new
        // inputs.
        circuits.QueueElement(adc, circuits.CurrentStep() + 1);
        Steps(1);
        // 12 rather than 15 shows that the levels 3 and 12 are neither added nor combined bit by
        // bit.
        EXPECT_EQ(adc.Bits, 12);
        // Without a change the converter answers false; an unchanged level keeps the bits.
        EXPECT_FALSE(adc.Simulate());
        SetVoltage(side, 0.0f);
        SetVoltage(a, 0.0f);
        Steps(1);
        EXPECT_EQ(adc.Bits, 12);
    }

    TEST_F(LevelConverterElementsTest, TheTwoConvertersUndoEachOther)
    {
        AnalogToDigitalElement& adc = AddGate<AnalogToDigitalElement>(0, 0);
        DigitalToAnalogElement& dac = AddGate<DigitalToAnalogElement>(1, 0, 2);
        TestSource& in = Feed(adc, In);
        for (int d : {Top, Left, Bottom, Right})
            Link(adc, FaceOf(d), dac, FaceOf(d, 2));
        Steps(3);
        // The order makes bits both rise and fall; from 6 to 9 all four flip at once.
        for (int level : {0, 1, 6, 9, 15, 4})
        {
            SetVoltage(in, level / 15.0f);
            // The change needs one step for each converter in turn; the third is spare.
            Steps(3);
            EXPECT_EQ(std::lround(dac.OutputVoltage * 15.0f), level);
        }
    }
} // namespace LevelConverterElementsTests
