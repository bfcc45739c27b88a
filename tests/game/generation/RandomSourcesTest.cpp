/*
 * Checks the two random sources by running pairs with the same seed side by side. For LegacyRandom
 * the state is compared as well as the values, so a call that draws too much or too little shows
 * up even when its result looks right. PlatformRandom is held to repeatability, ranges and the
 * values it consumes. The order of calls on a pair matters throughout, because one extra draw on
 * either side shifts what follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Exceptions.h"
#include "game/generation/LegacyRandom.h"
#include "game/generation/PlatformRandom.h"

namespace RandomSourcesTests
{
    using Game::LegacyRandom;
    using Game::PlatformRandom;

    namespace
    {
        // The state whose next step is 0: (s * M + 11) mod 2^48 = 0.
        int64_t StateBeforeZero()
        {
            const uint64_t m = 0x5DEECE66Dull;
            uint64_t inverse = m; // Newton's iteration for the inverse of an odd number modulo 2^64
            // An odd m is its own inverse modulo 8, so the start value has 3 correct bits and each
            // round doubles them: 3, 6, 12, 24, 48, 96. Six rounds therefore cover all 64 bits.
            for (int i = 0; i < 6; ++i)
                inverse *= 2 - m * inverse;
            // Unsigned arithmetic wraps modulo 2^64, and since 2^48 divides 2^64, masking the
            // product gives the answer for the 48-bit state.
            return static_cast<int64_t>((0 - 11ull) * inverse & 0xFFFFFFFFFFFFull);
        }
    } // namespace

    TEST(LegacyRandom, SeedsAndStepsAsTheFortyEightBitGenerator)
    {
        // Seeding XORs the seed with the multiplier, so seed 0 leaves the multiplier itself as the
        // state.
        LegacyRandom zero(0);
        EXPECT_EQ(zero.State, 0x5DEECE66DLL);
        EXPECT_EQ(zero.Next(), 1569741360);
        // Seeding again makes Int use the same first draw: 1569741360 * 10 / 2^31 is 7.3, which
        // truncates to 7.
        zero.Seed(0);
        EXPECT_EQ(zero.Int(0, 9), 7);

        // The sign-extended seed stays in the upper bits until the first step masks it away.
        LegacyRandom minusOne(-1);
        EXPECT_EQ(static_cast<uint64_t>(minusOne.State), 0xFFFFFFFA21131992ull);
        EXPECT_EQ(minusOne.Next(), 577549913);
        EXPECT_EQ(minusOne.State >> 48, 0);

        // A draw of exactly 0 must give exactly the lower bound. The state is set again before the
        // second call because the first one has already stepped it to 0.
        LegacyRandom atZero(0);
        atZero.State = StateBeforeZero();
        EXPECT_EQ(atZero.Float(0.0f, 1.0f), 0.0f);
        atZero.State = StateBeforeZero();
        EXPECT_EQ(atZero.Float(5.0f, 9.0f), 5.0f);
    }

    // Steps a second source by hand as often as the table says and compares states. The step has
    // the full period of 2^48, so equal states mean equal numbers of steps.
    TEST(LegacyRandom, EveryOperationTakesItsNumberOfSteps)
    {
        struct Case
        {
            const char* Name;
            int Steps;
            void (*Draw)(LegacyRandom&);
        };
        // An integer range of one value and a probability of 0 still cost a step although their
        // results are fixed. Vectors take one draw per component, and the forms with a minimum and
        // maximum take one more for the length. The false argument turns redrawing off, without
        // which the vector counts would not be fixed.
        const Case cases[] = {
            {"Sign", 1, [](LegacyRandom& r) { EXPECT_EQ(std::abs(r.Sign()), 1); }},
            {"Bool", 1, [](LegacyRandom& r) { (void)r.Bool(); }},
            {"Bool(p)", 1, [](LegacyRandom& r) { EXPECT_FALSE(r.Bool(0.0f)); }},
            {"Int(5, 5)", 1, [](LegacyRandom& r) { EXPECT_EQ(r.Int(5, 5), 5); }},
            {"Float", 1, [](LegacyRandom& r) { (void)r.Float(-1.0f, 1.0f); }},
            {"Normal", 1, [](LegacyRandom& r) { (void)r.Normal(0.0f, 1.0f); }},
            {"Vector2", 2, [](LegacyRandom& r) { (void)r.Vector2(1.0f, false); }},
            {"Vector2(min, max)", 3, [](LegacyRandom& r) { (void)r.Vector2(1.0f, 2.0f, false); }},
            {"Vector3", 3, [](LegacyRandom& r) { (void)r.Vector3(1.0f, false); }},
            {"Vector3(min, max)", 4, [](LegacyRandom& r) { (void)r.Vector3(1.0f, 2.0f, false); }},
        };
        for (const Case& c : cases)
            for (int seed : {1, 77, -5000})
            {
                LegacyRandom drawn(seed), stepped(seed);
                c.Draw(drawn);
                for (int i = 0; i < c.Steps; ++i)
                    stepped.Next();
                EXPECT_EQ(drawn.State, stepped.State) << c.Name << " seed " << seed;
            }
    }

    TEST(LegacyRandom, IntegersFloatsAndDeviatesFollowTheirConversions)
    {
        // Both sources advance one step per value through all three loops, so the loops depend on
        // each other's draw counts.
        LegacyRandom random(2024), twin(2024);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i)
        {
            // The 64-bit type is needed because a 31-bit draw times 10 overflows 32 bits. The
            // factor 10 is the number of values from -3 to 6.
            int64_t next = twin.Next();
            int value = random.Int(-3, 6);
            EXPECT_EQ(value, -3 + static_cast<int>(next * 10 / 2147483648LL));
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), 10u);

        for (int i = 0; i < 200; ++i)
        {
            // The divisor is 2^31 + 256, the next float above 2^31. A draw near 2^31 can round up
            // to 2^31 when converted, and the larger divisor still keeps the quotient below 1.
            float u = static_cast<float>(twin.Next()) / 2147483904.0f;
            EXPECT_EQ(random.Float(-2.0f, 6.0f), -2.0f + u * 8.0f);
            EXPECT_LT(u, 1.0f);
        }

        // The rational approximation in double precision gives the same deviate to about 1e-5.
        for (int i = 0; i < 200; ++i)
        {
            double u = static_cast<float>(twin.Next()) / 2147483904.0f;
            // The approximation works on the smaller tail, so the upper half is mirrored through 1
            // - u and the sign of the deviation is turned round below.
            double t = std::sqrt(-2.0 * std::log(u < 0.5 ? u : 1.0 - u));
            double p =
                0.322232431088 + t * (1.0 + t * (0.342242088547 + t * (0.0204231210245 + t * 0.0000453642210148)));
            double q = 0.099348462606 +
                       t * (0.588581570495 + t * (0.531103462366 + t * (0.10353775285 + t * 0.0038560700634)));
            double d = 3.0 * (p / q - t);
            double expected = u < 0.5 ? 10.0 + d : 10.0 - d;
            // The tolerance grows with the value because the error of single precision is relative
            // to its size.
            EXPECT_NEAR(random.Normal(10.0f, 3.0f), expected, 1e-4 * (1.0 + std::fabs(expected)));
        }
    }

    TEST(LegacyRandom, VectorsRedrawOutsideTheDiscOnlyWhenAsked)
    {
        for (int seed = 0; seed < 50; ++seed)
        {
            LegacyRandom random(seed), twin(seed);
            Engine::Vector2 v = random.Vector2(3.0f, true);
            EXPECT_NEAR(v.Length(), 3.0f, 1e-4f);
            // The twin repeats the pairs until one lies in the unit disc.
            float x, y;
            do
            {
                x = twin.Float(-1.0f, 1.0f);
                y = twin.Float(-1.0f, 1.0f);
            } while (x * x + y * y > 1.0f);
            // Equal states show that both sides rejected the same number of pairs, not merely that
            // they ended on similar vectors.
            EXPECT_EQ(random.State, twin.State);
            // The same float operations in the same order allow the exact comparisons that follow.
            float scale = 3.0f / std::sqrt(x * x + y * y);
            EXPECT_EQ(v.X, x * scale);
            EXPECT_EQ(v.Y, y * scale);

            Engine::Vector3 w = random.Vector3(2.0f, 5.0f, true);
            float length = w.Length();
            EXPECT_GE(length, 2.0f - 1e-4f);
            EXPECT_LE(length, 5.0f + 1e-4f);
        }
    }

    TEST(PlatformRandom, RepeatsItsSequenceForASeedAndKeepsItsRanges)
    {
        PlatformRandom a(4321), b(4321);
        // After this loop a and b stand at the same point; from there on only a is drawn from.
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(a.Float(2000.0f, 4000.0f), b.Float(2000.0f, 4000.0f));

        std::set<int> seen;
        std::set<int> signs;
        int trues = 0;
        for (int i = 0; i < 3000; ++i)
        {
            float f = a.Float(2000.0f, 4000.0f);
            EXPECT_GE(f, 2000.0f);
            EXPECT_LE(f, 4000.0f);
            int n = a.Int(-2, 2);
            EXPECT_GE(n, -2);
            EXPECT_LE(n, 2);
            seen.insert(n);
            signs.insert(a.Sign());
            trues += a.Bool() ? 1 : 0;
        }
        EXPECT_EQ(seen.size(), 5u);
        EXPECT_EQ(signs, (std::set<int>{-1, 1}));
        // The expected count is 1500 with a standard deviation of about 27, so the margin of 200
        // is some seven deviations wide.
        EXPECT_GT(trues, 1300);
        EXPECT_LT(trues, 1700);
        EXPECT_EQ(a.Int(INT32_MIN, INT32_MIN), INT32_MIN);
        // The full range holds 2^32 values, a count that does not fit in 32 bits.
        EXPECT_NO_THROW(a.Int(INT32_MIN, INT32_MAX));
        EXPECT_THROW(a.Int(3, 2), Engine::ArgumentOutOfRangeException);
    }

    TEST(PlatformRandom, AnIntegerOfOneValueStillTakesOneValueOfTheSource)
    {
        PlatformRandom a(9), b(9);
        EXPECT_EQ(a.Int(3, 3), 3);
        (void)b.Int(0, 1000);
        // The next floats agree only if both integer calls moved their sources equally far.
        EXPECT_EQ(a.Float(0.0f, 1.0f), b.Float(0.0f, 1.0f));
    }

    TEST(PlatformRandom, VectorsAreTheNormalisedFirstDraws)
    {
        PlatformRandom random(17), twin(17);
        // No pair is redrawn here, so two draws of the twin are enough to rebuild the direction.
        Engine::Vector2 v = random.Vector2(4.0f);
        float x = twin.Float(-1.0f, 1.0f);
        float y = twin.Float(-1.0f, 1.0f);
        Engine::Vector2 direction = Engine::Vector2::Normalize(Engine::Vector2(x, y));
        EXPECT_EQ(v.X, direction.X * 4.0f);
        EXPECT_EQ(v.Y, direction.Y * 4.0f);

        Engine::Vector3 w = random.Vector3(1.0f, 2.0f);
        EXPECT_GE(w.Length(), 1.0f - 1e-5f);
        EXPECT_LE(w.Length(), 2.0f + 1e-5f);
        EXPECT_NEAR(random.Vector3(6.0f).Length(), 6.0f, 1e-4f);
        Engine::Vector2 ranged = random.Vector2(1.0f, 3.0f);
        EXPECT_GE(ranged.Length(), 1.0f - 1e-5f);
        EXPECT_LE(ranged.Length(), 3.0f + 1e-5f);

        // Sources made without a seed take consecutive seeds.
        int32_t before = PlatformRandom::Counter.load();
        PlatformRandom first, second;
        // The sum is made unsigned so that a counter at the largest int32_t wraps round instead of
        // overflowing, which would be undefined.
        EXPECT_EQ(PlatformRandom::Counter.load(), static_cast<int32_t>(static_cast<uint32_t>(before) + 2u));
        (void)first;
        (void)second;
    }
} // namespace RandomSourcesTests
