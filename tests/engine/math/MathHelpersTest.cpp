/*
 * Pins down the scalar helpers by exact results, mostly at the edges where plausible
 * implementations differ: NaN operands, reversed bounds, integer overflow, ties in rounding,
 * negative zero and the ends of the angle range. Many helpers have float, double and integer
 * overloads, and the tests call several of them with the same kind of input to keep them in step.
 * Results are compared exactly where the arithmetic allows it and with a tolerance elsewhere.
 * Since == treats 0.0 and -0.0 as equal, the sign of a zero is checked through Bits.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"

namespace MathHelpersTests
{
    using namespace Engine;

    namespace
    {
        const float NaN = std::numeric_limits<float>::quiet_NaN();
        uint32_t Bits(float f)
        {
            return std::bit_cast<uint32_t>(f);
        }
    } // namespace

    // With reversed bounds the order of the two tests shows: 5 is below the lower bound 10, so 10
    // is returned before the upper bound 0 is looked at. Testing the upper bound first would give
    // 0.
    TEST(MathHelpersTest, ClampTestsTheLowerBoundFirst)
    {
        EXPECT_EQ(MathHelpers::Clamp(5, 10, 0), 10);
        EXPECT_EQ(MathHelpers::Clamp(int64_t{5}, int64_t{10}, int64_t{0}), 10);
        EXPECT_EQ(MathHelpers::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
        EXPECT_EQ(MathHelpers::Clamp(5.0, 10.0, 0.0), 10.0);
        EXPECT_EQ(MathHelpers::Clamp(-3, 0, 7), 0);
        EXPECT_EQ(MathHelpers::Clamp(9.5f, 0.0f, 7.0f), 7.0f);
    }

    // Min and Max return their second operand when the comparison is false, as it is with NaN. So
    // Min(NaN, 1) is 1 but Min(1, NaN) is NaN, and swapping the operands changes the result.
    TEST(MathHelpersTest, FloatComparisonsHandleNaNOnlyThroughTheirSingleComparison)
    {
        EXPECT_EQ(MathHelpers::Min(NaN, 1.0f), 1.0f);
        EXPECT_EQ(MathHelpers::Max(NaN, 1.0f), 1.0f);
        EXPECT_TRUE(std::isnan(MathHelpers::Min(1.0f, NaN)));
        EXPECT_TRUE(std::isnan(MathHelpers::Max(1.0f, NaN)));
        // Neither bound test succeeds for NaN, so the value itself falls through.
        EXPECT_TRUE(std::isnan(MathHelpers::Clamp(NaN, 0.0f, 1.0f)));
        EXPECT_TRUE(std::isnan(MathHelpers::Saturate(NaN)));
        EXPECT_TRUE(std::isnan(MathHelpers::Saturate(std::numeric_limits<double>::quiet_NaN())));
        // Folded forms apply the two-argument rule step by step.
        EXPECT_EQ(MathHelpers::Min(NaN, 3.0f, 2.0f), 2.0f);
        // Max(1, 2) gives 2, then Max(2, NaN) gives NaN, because the NaN comes second.
        EXPECT_TRUE(std::isnan(MathHelpers::Max(1.0f, 2.0f, NaN)));
        EXPECT_EQ(MathHelpers::Min4(4.0f, -1.0f, 3.0f, 2.0f), -1.0f);
        EXPECT_EQ(MathHelpers::Max4(4.0f, -1.0f, 3.0f, 9.0f), 9.0f);
        EXPECT_EQ(MathHelpers::Min(3, 1, 2, 0), 0);
        EXPECT_EQ(MathHelpers::Max(int64_t{3}, int64_t{8}, int64_t{2}), 8);
        EXPECT_EQ(MathHelpers::Saturate(-0.5f), 0.0f);
        EXPECT_EQ(MathHelpers::Saturate(1.5), 1.0);
    }

    TEST(MathHelpersTest, IntegerSignAbsAndSquare)
    {
        const struct
        {
            int32_t x;
            int32_t sign;
        } cases[] = {{-7, -1},
                     {0, 0},
                     {123, 1},
                     {std::numeric_limits<int32_t>::min(), -1},
                     {std::numeric_limits<int32_t>::max(), 1}};
        for (auto c : cases)
            EXPECT_EQ(MathHelpers::Sign(c.x), c.sign) << c.x;
        EXPECT_EQ(MathHelpers::Sign(std::numeric_limits<int64_t>::min()), -1);
        // The low 32 bits of this value are all zero, so narrowing it to 32 bits would wrongly
        // give 0.
        EXPECT_EQ(MathHelpers::Sign(int64_t{1} << 40), 1);
        EXPECT_EQ(MathHelpers::Sign(int64_t{0}), 0);

        EXPECT_EQ(MathHelpers::Abs(-5), 5);
        EXPECT_EQ(MathHelpers::Abs(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
        // The smallest integer has no positive counterpart: 2147483648 does not fit in 32 bits, so
        // Abs throws where Sqr below wraps.
        EXPECT_THROW(MathHelpers::Abs(std::numeric_limits<int32_t>::min()), OverflowException);
        EXPECT_THROW(MathHelpers::Abs(std::numeric_limits<int64_t>::min()), OverflowException);
        EXPECT_EQ(MathHelpers::Abs(int64_t{-1} << 40), int64_t{1} << 40);

        EXPECT_EQ(MathHelpers::Sqr(-12), 144);
        EXPECT_EQ(MathHelpers::Sqr(65536), 0); // wraps
        // 46341 is the first integer whose square overflows: 2147488281 - 4294967296 =
        // -2147479015.
        EXPECT_EQ(MathHelpers::Sqr(46341), -2147479015);
        EXPECT_EQ(MathHelpers::Sqr(int64_t{1} << 32), 0);
    }

    TEST(MathHelpersTest, PowersOfTwo)
    {
        EXPECT_TRUE(MathHelpers::IsPowerOf2(0x80000000u));
        EXPECT_TRUE(MathHelpers::IsPowerOf2(1u));
        EXPECT_FALSE(MathHelpers::IsPowerOf2(0u));
        EXPECT_FALSE(MathHelpers::IsPowerOf2(6u));
        EXPECT_FALSE(MathHelpers::IsPowerOf2(int64_t{0}));
        EXPECT_FALSE(MathHelpers::IsPowerOf2(int64_t{-8}));
        // Only one bit is set here, the sign bit, so a pure bit test would say yes; signed values
        // must also be positive.
        EXPECT_FALSE(MathHelpers::IsPowerOf2(std::numeric_limits<int64_t>::min()));
        EXPECT_TRUE(MathHelpers::IsPowerOf2(int64_t{1} << 62));

        // A power of two returns itself and 0 stays 0. Above 0x80000000 the next power would be 2
        // to the 32nd, which wraps to 0, so callers cannot take a result of 0 as a usable size.
        const struct
        {
            uint32_t x;
            uint32_t next;
        } cases[] = {{1, 1}, {5, 8}, {8, 8}, {0, 0}, {1000, 1024}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
        for (auto c : cases)
            EXPECT_EQ(MathHelpers::NextPowerOf2(c.x), c.next) << c.x;
        // The answer lies above bit 31, which shows that the 64-bit overload works on the full
        // width.
        EXPECT_EQ(MathHelpers::NextPowerOf2(uint64_t{0x100000001}), uint64_t{0x200000000});
        EXPECT_EQ(MathHelpers::NextPowerOf2(uint64_t{0}), uint64_t{0});
    }

    // The exact outputs are fixed, so a changed constant or step in either mixer shows up. Zero
    // maps to zero in both.
    TEST(MathHelpersTest, HashMixers)
    {
        EXPECT_EQ(MathHelpers::Hash(0u), 0u);
        EXPECT_EQ(MathHelpers::Hash2(0u), 0u);
        EXPECT_EQ(MathHelpers::Hash(0), 0);
        EXPECT_EQ(MathHelpers::Hash(1u), 0x688990C0u);
        EXPECT_EQ(MathHelpers::Hash2(1u), 0xC6B031CEu);
        EXPECT_EQ(MathHelpers::Hash(0xDEADBEEFu), 0xE628C683u);
        EXPECT_EQ(MathHelpers::Hash2(0xDEADBEEFu), 0xF4CAFE66u);
        // The int form is the first mixer on the same bits.
        EXPECT_EQ(static_cast<uint32_t>(MathHelpers::Hash(static_cast<int32_t>(0xDEADBEEFu))), 0xE628C683u);
        EXPECT_EQ(MathHelpers::Hash(1), 0x688990C0);
    }

    // Ties go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and -2.5 gives -2.
    // Rounding ties away from zero would give 3 for 2.5.
    TEST(MathHelpersTest, RoundingFloorCeilingAndRemainder)
    {
        const struct
        {
            float x, round, floor, ceiling;
        } cases[] = {{0.5f, 0.0f, 0.0f, 1.0f},     {1.5f, 2.0f, 1.0f, 2.0f},     {2.5f, 2.0f, 2.0f, 3.0f},
                     {-2.5f, -2.0f, -3.0f, -2.0f}, {-1.5f, -2.0f, -2.0f, -1.0f}, {2.4f, 2.0f, 2.0f, 3.0f},
                     {-7.6f, -8.0f, -8.0f, -7.0f}};
        for (auto c : cases)
        {
            EXPECT_EQ(MathHelpers::Round(c.x), c.round) << c.x;
            EXPECT_EQ(MathHelpers::Round(static_cast<double>(c.x)), static_cast<double>(c.round)) << c.x;
            EXPECT_EQ(MathHelpers::Floor(c.x), c.floor) << c.x;
            EXPECT_EQ(MathHelpers::Ceiling(c.x), c.ceiling) << c.x;
        }
        // The result is negative zero, which an ordinary comparison could not tell from 0.
        EXPECT_EQ(Bits(MathHelpers::Round(-0.5f)), 0x80000000u);

        // The result takes the sign of the divisor: -1 - 3 * floor(-1 / 3) = -1 + 3 = 2, where
        // std::fmod would give -1.
        EXPECT_EQ(MathHelpers::Remainder(-1.0f, 3.0f), 2.0f);
        EXPECT_EQ(MathHelpers::Remainder(1.0f, -3.0f), -2.0f);
        EXPECT_EQ(MathHelpers::Remainder(7.0, 3.0), 1.0);
        EXPECT_EQ(MathHelpers::Remainder(-1.0, 3.0), 2.0);
        EXPECT_TRUE(std::isnan(MathHelpers::Remainder(1.0f, 0.0f)));
    }

    TEST(MathHelpersTest, FloatSignAbsAndSignedPow)
    {
        EXPECT_EQ(MathHelpers::Sign(-3.5f), -1.0f);
        EXPECT_EQ(MathHelpers::Sign(0.0f), 0.0f);
        EXPECT_EQ(MathHelpers::Sign(-0.0f), 0.0f);
        EXPECT_EQ(MathHelpers::Sign(2.0), 1.0);
        // Negating only when x < 0 would leave -0.0 unchanged, so the sign bit is checked.
        EXPECT_EQ(Bits(MathHelpers::Abs(-0.0f)), 0u);
        EXPECT_EQ(MathHelpers::Abs(-2.25), 2.25);

        // Both names raise the magnitude and put the sign back: -(2 * 2) = -4. This also allows
        // the cube root of -8 below, for which std::pow would return NaN.
        EXPECT_EQ(MathHelpers::PowSign(-2.0f, 2.0f), -4.0f);
        EXPECT_EQ(MathHelpers::SignedPow(-2.0f, 2.0f), -4.0f);
        EXPECT_EQ(MathHelpers::SignedPow(3.0f, 2.0f), 9.0f);
        EXPECT_EQ(MathHelpers::SignedPow(0.0f, 0.5f), 0.0f);
        EXPECT_EQ(MathHelpers::PowSign(-8.0, 1.0 / 3.0), -2.0);
    }

    TEST(MathHelpersTest, InterpolationCurves)
    {
        EXPECT_EQ(MathHelpers::Lerp(2.0f, 4.0f, 1.5f), 5.0f); // t not clamped
        // LinearStep is the clamped form of InverseLerp: 9 gives (9 - 2) / 2 = 3.5, cut to 1,
        // while InverseLerp of 5 stays at 1.5.
        EXPECT_EQ(MathHelpers::LinearStep(2.0f, 4.0f, 3.0f), 0.5f);
        EXPECT_EQ(MathHelpers::LinearStep(2.0f, 4.0f, 9.0f), 1.0f);
        EXPECT_EQ(MathHelpers::InverseLerp(2.0f, 4.0f, 5.0f), 1.5f);

        // The one-argument form does not clamp: t * t * (3 - 2 * t) at 2 is 4 * -1 = -4. The
        // three-argument forms take the two edges first, then the value, and clamp before applying
        // the curve.
        EXPECT_EQ(MathHelpers::SmoothStep(2.0f), -4.0f);
        EXPECT_EQ(MathHelpers::SmoothStep(1.0f, 2.0f, 0.0f), 0.0f);
        EXPECT_EQ(MathHelpers::SmoothStep(1.0f, 2.0f, 5.0f), 1.0f);
        EXPECT_EQ(MathHelpers::SmoothStep(0.0f, 2.0f, 1.0f), 0.5f);
        EXPECT_EQ(MathHelpers::SmootherStep(0.5f), 0.5f);
        EXPECT_EQ(MathHelpers::SmootherStep(0.0f, 4.0f, 8.0f), 1.0f);
        // Unclamped as well: 8 * (6 * 4 - 15 * 2 + 10) = 8 * 4 = 32.
        EXPECT_EQ(MathHelpers::SmootherStep(2.0), 32.0);
        EXPECT_EQ(MathHelpers::CircularStep(1.0f), 1.0f);
        EXPECT_EQ(MathHelpers::CircularStep(0.0f), 0.0f);
        EXPECT_EQ(MathHelpers::CircularStep(10.0, 20.0, 20.0), 1.0);

        // For these values of k, negative ones included, the curve passes through 0.5 at the
        // middle and is cut to 0 and 1 outside the range. NaN gives 0 here, unlike Saturate, which
        // passes it on.
        for (float k : {-6.0f, 0.5f, 3.0f, 12.0f})
        {
            EXPECT_NEAR(MathHelpers::SigmoidStep(0.5f, k), 0.5f, 1e-6f) << k;
            EXPECT_EQ(MathHelpers::SigmoidStep(-1.0f, k), 0.0f) << k;
            EXPECT_EQ(MathHelpers::SigmoidStep(2.0f, k), 1.0f) << k;
            EXPECT_EQ(MathHelpers::SigmoidStep(NaN, k), 0.0f) << k;
        }
        EXPECT_LT(MathHelpers::SigmoidStep(0.25f, 8.0f), MathHelpers::SigmoidStep(0.25f, 1.0f));

        const float p[] = {3.0f, -1.0f, 7.5f, 2.0f};
        // The curve runs from the second point to the third and hits both exactly; the outer two
        // only shape it.
        EXPECT_EQ(MathHelpers::CatmullRom(p[0], p[1], p[2], p[3], 0.0f), p[1]);
        EXPECT_EQ(MathHelpers::CatmullRom(p[0], p[1], p[2], p[3], 1.0f), p[2]);
        EXPECT_EQ(MathHelpers::CatmullRom(0.0, 1.0, 2.0, 3.0, 0.5), 1.5);
    }

    // The range is open at -pi and closed at pi, so -pi itself becomes pi. For example 3 * pi / 2
    // loses one full turn and becomes -pi / 2.
    TEST(MathHelpersTest, AnglesWrapIntoMinusPiToPi)
    {
        const float pi = MathHelpers::Pi;
        EXPECT_EQ(Bits(pi), 0x40490FDBu);
        // Doubling a float only raises its exponent, so the mantissa bits match those of Pi.
        EXPECT_EQ(Bits(MathHelpers::TwoPi), 0x40C90FDBu);
        EXPECT_EQ(MathHelpers::WrapAngle(pi), pi);
        EXPECT_EQ(MathHelpers::WrapAngle(-pi), pi);
        EXPECT_NEAR(MathHelpers::WrapAngle(3.0f * pi / 2.0f), -pi / 2.0f, 1e-6f);
        EXPECT_NEAR(MathHelpers::WrapAngle(-7.0f * pi), pi, 1e-5f);
        EXPECT_EQ(MathHelpers::WrapAngle(1.0f), 1.0f);
        EXPECT_TRUE(std::isnan(MathHelpers::WrapAngle(NaN)));
        EXPECT_EQ(MathHelpers::NormalizeAngle(-pi), pi);

        const double piD = MathHelpers::PiDouble;
        EXPECT_EQ(MathHelpers::WrapAngle(piD), piD);
        EXPECT_EQ(MathHelpers::WrapAngle(-piD), piD);
        EXPECT_NEAR(MathHelpers::WrapAngle(3.0 * piD / 2.0), -piD / 2.0, 1e-12);

        EXPECT_EQ(MathHelpers::ToRadians(180.0f), pi);
        EXPECT_EQ(MathHelpers::ToDegrees(pi), 180.0f);
        EXPECT_EQ(MathHelpers::ToRadians(180.0), piD);
        EXPECT_EQ(MathHelpers::ToDegrees(piD / 2.0), 90.0);
    }

    TEST(MathHelpersTest, ElementaryForwards)
    {
        EXPECT_EQ(MathHelpers::Sqrt(16.0f), 4.0f);
        EXPECT_NEAR(MathHelpers::Log(8.0f, 2.0f), 3.0f, 1e-6f);
        EXPECT_NEAR(MathHelpers::Log(1000.0, 10.0), 3.0, 1e-12);
        // Bases without a logarithm give NaN, not the infinity or zero of the plain quotient.
        const float inf = std::numeric_limits<float>::infinity();
        // The plain quotient for 5 in base 1 divides by zero, giving infinity, and in base 0 or
        // infinity it gives a zero; these must be NaN instead. The number 1 is the exception in
        // bases 0 and infinity, where zero is kept.
        const struct
        {
            float a, base;
            bool nan;
            float result;
        } logCases[] = {{5.0f, 1.0f, true, 0},    {1.0f, 1.0f, true, 0},      {5.0f, 0.0f, true, 0},
                        {5.0f, inf, true, 0},     {NaN, 2.0f, true, 0},       {1.0f, 0.0f, false, -0.0f},
                        {1.0f, inf, false, 0.0f}, {0.25f, 2.0f, false, -2.0f}};
        for (auto c : logCases)
        {
            EXPECT_EQ(std::isnan(MathHelpers::Log(c.a, c.base)), c.nan) << c.a << " " << c.base;
            EXPECT_EQ(std::isnan(MathHelpers::Log(double{c.a}, double{c.base})), c.nan) << c.a << " " << c.base;
            // NaN compares unequal to everything, so the result column counts only in the other
            // cases.
            if (!c.nan)
            {
                EXPECT_EQ(MathHelpers::Log(c.a, c.base), c.result) << c.a << " " << c.base;
            }
        }
        EXPECT_EQ(MathHelpers::Log10(1000.0f), 3.0f);
        EXPECT_EQ(MathHelpers::Pow(2.0f, 10.0f), 1024.0f);
        EXPECT_EQ(MathHelpers::Atan2(1.0f, 0.0f), MathHelpers::Pi / 2.0f);
        EXPECT_EQ(MathHelpers::Exp(0.0f), 1.0f);
    }
} // namespace MathHelpersTests
