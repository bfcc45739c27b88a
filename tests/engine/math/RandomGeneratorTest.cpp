/*
 * Drives RandomGenerator through its 64-bit state. Fixed seeds make the draws repeatable, and
 * loading a chosen state through State forces the smallest or largest draw, so the ends of a range
 * are tested directly. Several tests run two generators from one seed and compare them afterwards,
 * which shows how many steps a member took and in which order. Generators built without a seed
 * share one static counter, so their test compares states with each other or sets the counter
 * first.
 */
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

namespace RandomGeneratorTests
{
    using namespace Engine;

    namespace
    {
        // State words whose next draw is known: S0 = 0 draws 0, S0 = 0xF4212ABB draws 0xFFFFFFFF.
        constexpr uint64_t DrawsZero = 0x0000000100000000ull;
        constexpr uint64_t DrawsAllOnes = 0x00000001F4212ABBull;
    } // namespace

    TEST(RandomGenerator, SeedGivesKnownSequence)
    {
        RandomGenerator random(0);
        // The seed is added to one constant per half, S1 in the high word and S0 in the low word,
        // so seed 0 leaves the constants themselves.
        EXPECT_EQ(random.State(), 0x13579BDF0000A741ull);
        const uint32_t expected[] = {0xCF4F6D17u, 0xA06DFECDu, 0x7AF0A91Cu, 0xEB2C2734u};
        for (uint32_t value : expected)
            EXPECT_EQ(random.Next(), value);
    }

    TEST(RandomGenerator, StateRoundTripsAndWraps)
    {
        // Seed -42817 makes the low word 0, because 0xA741 is 42817; that wrap must not carry into
        // the high word. The smallest int is written as a difference because 2147483648 does not
        // fit an int literal.
        const int seeds[] = {0, 1, -1, -42817, 2147483647, -2147483647 - 1};
        for (int seed : seeds)
        {
            RandomGenerator a(seed);
            uint64_t state = a.State();
            uint32_t s0 = static_cast<uint32_t>(seed) + 0xA741u;
            uint32_t s1 = static_cast<uint32_t>(seed) + 0x13579BDFu;
            EXPECT_EQ(state, (static_cast<uint64_t>(s1) << 32) | s0) << seed;
            RandomGenerator b(12345);
            // b starts from an unrelated seed, so equal draws after this call mean that the state
            // word holds what the sequence depends on.
            b.State(state);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(a.Next(), b.Next()) << seed;
        }
        RandomGenerator zero(1);
        zero.State(0);
        EXPECT_EQ(zero.Next(), 0u);
        EXPECT_EQ(zero.Next(), 0u);
    }

    TEST(RandomGenerator, UnseededGeneratorsTakeConsecutiveSeeds)
    {
        RandomGenerator a;
        RandomGenerator b;
        // The next seed raises both halves by one. Comparing with a avoids relying on the
        // counter's current value, which other generators may have moved.
        EXPECT_EQ(b.State(), a.State() + 0x0000000100000001ull);
        RandomGenerator c(7);
        // Seed() replaces the explicit seed 7 with the next counter value. Building c with 7 took
        // none, so c follows directly on b.
        c.Seed();
        EXPECT_EQ(c.State(), b.State() + 0x0000000100000001ull);

        // A counter set again starts the same run of seeds again.
        RandomGenerator::NextCounterSeed(41);
        RandomGenerator d, e;
        RandomGenerator::NextCounterSeed(41);
        RandomGenerator f;
        EXPECT_EQ(d.State(), RandomGenerator(41).State());
        EXPECT_EQ(e.State(), RandomGenerator(42).State());
        EXPECT_EQ(f.State(), d.State());
    }

    TEST(RandomGenerator, FloatStaysInHalfOpenUnitRange)
    {
        RandomGenerator random(3);
        random.State(DrawsZero);
        EXPECT_EQ(random.Float(), 0.0f);
        random.State(DrawsAllOnes);
        // The underlying Int is 2147483647, which becomes 2147483648 as a float. Divided by
        // 2147483904, the next float above that, it gives 0.99999988 and so stays below 1.
        float top = random.Float();
        EXPECT_LT(top, 1.0f);
        EXPECT_EQ(top, 0.99999988f);
        random.State(DrawsAllOnes);
        EXPECT_EQ(random.Int(), 0x7FFFFFFF);

        RandomGenerator a(99);
        RandomGenerator b(99);
        for (int i = 0; i < 100; ++i)
        {
            // The comparison is exact, so the divisor and the order of operations matter here, not
            // just the range.
            float expected = 2.0f + (static_cast<float>(b.Int()) / 2147483904.0f) * (5.0f - 2.0f);
            EXPECT_EQ(a.Float(2.0f, 5.0f), expected);
        }
    }

    TEST(RandomGenerator, IntegerRanges)
    {
        RandomGenerator random(11);
        std::set<int> zeroOne;
        std::set<int> fiveTwo;
        for (int i = 0; i < 400; ++i)
        {
            // The two-argument results agree with a width of max - min + 1, scaled by a fraction
            // below 1 and cut toward zero. For (5, 4) the width is 0 and for (5, 3) it is -1, so
            // both give 5; for the full int range it wraps to 0 and leaves min.
            EXPECT_EQ(random.Int(1), 0);
            EXPECT_EQ(random.Int(0), 0);
            EXPECT_EQ(random.Int(7, 7), 7);
            EXPECT_EQ(random.Int(5, 4), 5);
            EXPECT_EQ(random.Int(5, 3), 5);
            EXPECT_EQ(random.Int(-2147483647 - 1, 2147483647), -2147483647 - 1);
            int negative = random.Int(-3);
            EXPECT_TRUE(negative > -3 && negative <= 0) << negative;
            int six = random.Int(6);
            EXPECT_TRUE(six >= 0 && six < 6) << six;
            zeroOne.insert(random.Int(0, 1));
            // The width 2 - 5 + 1 = -2 gives an offset of 0 or -1, so these reversed bounds reach
            // 5 and 4 but not 2.
            fiveTwo.insert(random.Int(5, 2));
        }
        EXPECT_EQ(zeroOne, (std::set<int>{0, 1}));
        EXPECT_EQ(fiveTwo, (std::set<int>{4, 5}));

        // The top of the range: the largest draw maps to max, not past it.
        random.State(DrawsAllOnes);
        EXPECT_EQ(random.Int(-10, 10), 10);
        random.State(DrawsAllOnes);
        EXPECT_EQ(random.Int(1000), 999);
        random.State(DrawsZero);
        EXPECT_EQ(random.Int(-10, 10), -10);
    }

    TEST(RandomGenerator, BooleansAndSigns)
    {
        RandomGenerator random(5);
        int trues = 0;
        for (int i = 0; i < 1000; ++i)
        {
            EXPECT_FALSE(random.Bool(0.0f));
            EXPECT_TRUE(random.Bool(1.0f));
            int sign = random.Sign();
            EXPECT_TRUE(sign == 1 || sign == -1);
            trues += random.Bool() ? 1 : 0;
        }
        // About 500 are expected with a standard deviation near 16, so the limits lie some six
        // deviations out.
        EXPECT_GT(trues, 400);
        EXPECT_LT(trues, 600);

        // Each drawing member takes exactly one step.
        RandomGenerator a(21);
        RandomGenerator b(21);
        a.Bool();
        a.Sign();
        a.Int(3, 9);
        a.Float(1.0f, 2.0f);
        a.Normal(0.0f, 1.0f);
        // Five calls on a stand against five plain steps on b; a member that drew twice or not at
        // all would leave the states apart.
        for (int i = 0; i < 5; ++i)
            b.Next();
        EXPECT_EQ(a.State(), b.State());
    }

    TEST(RandomGenerator, NormalDeviates)
    {
        RandomGenerator random(8);
        // Returning the mean exactly also needs a finite deviate, since 0 times infinity is NaN.
        for (int i = 0; i < 1000; ++i)
            EXPECT_EQ(random.Normal(3.5f, 0.0f), 3.5f);

        // The smallest draw still gives a finite deviate far out in the lower tail.
        random.State(DrawsZero);
        float low = random.Normal(0.0f, 1.0f);
        EXPECT_TRUE(std::isfinite(low));
        EXPECT_LT(low, -5.0f);

        double sum = 0.0;
        double squares = 0.0;
        const int count = 20000;
        for (int i = 0; i < count; ++i)
        {
            double v = random.Normal(10.0f, 2.0f);
            sum += v;
            squares += v * v;
        }
        double mean = sum / count;
        double deviation = std::sqrt(squares / count - mean * mean);
        EXPECT_NEAR(mean, 10.0, 0.1);
        EXPECT_NEAR(deviation, 2.0, 0.1);
    }

    TEST(RandomGenerator, DirectionsHaveTheRequestedLength)
    {
        RandomGenerator random(13);
        for (int i = 0; i < 200; ++i)
        {
            EXPECT_NEAR(random.UnitVector2().Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(random.UnitVector3().Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(random.ScaledVector3(2.5f).Length(), 2.5f, 1e-5f);
            EXPECT_NEAR(random.ScaledVector2(0.5f).Length(), 0.5f, 1e-6f);
            float length = random.ScaledVector2(1.0f, 3.0f).Length();
            EXPECT_TRUE(length >= 0.99999f && length <= 3.00001f) << length;
        }

        // The direction is drawn before the length.
        RandomGenerator a(17);
        RandomGenerator b(17);
        // The expected value normalises the unit vector once more, because the comparison below is
        // exact and a second normalisation can change the last bits.
        Vector3 direction = Vector3::Normalize(b.UnitVector3());
        float length = b.Float(1.0f, 3.0f);
        EXPECT_EQ(a.ScaledVector3(1.0f, 3.0f), direction * length);
        EXPECT_EQ(a.State(), b.State());
    }

    TEST(RandomGenerator, RotateLeft)
    {
        EXPECT_EQ(RandomGenerator::RotateLeft(0x80000001u, 1), 0x00000003u);
        EXPECT_EQ(RandomGenerator::RotateLeft(0x12345678u, 0), 0x12345678u);
        // The count works modulo 32: 32 acts as 0, and 36 acts as 4, which moves the leading hex
        // digit 1 to the end.
        EXPECT_EQ(RandomGenerator::RotateLeft(0x12345678u, 32), 0x12345678u);
        EXPECT_EQ(RandomGenerator::RotateLeft(0x12345678u, 36), 0x23456781u);
    }
} // namespace RandomGeneratorTests
