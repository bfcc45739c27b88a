/*
 * Fixes the exact behaviour of the vector types: hashing, equality, text, construction, swizzles,
 * lengths, angles, operators and componentwise helpers. Most comparisons are exact, so expected
 * values are built with the same order of operations or from numbers that floats hold exactly.
 * Where == is too coarse, since it treats -0 and 0 as equal, the Bits helpers compare the raw bit
 * pattern. Vector4 needs extra care: its Length leaves W out, while Dot, Distance and the scaling
 * done by Normalize include it.
 */
#include <any>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Point2.h"
#include "engine/math/Point3.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace VectorTests
{
    using namespace Engine;

    namespace
    {
        const float NaN = std::numeric_limits<float>::quiet_NaN();
        const float Inf = std::numeric_limits<float>::infinity();
        // Reinterprets the float without converting it, so -0 shows as 0x80000000 and can be told
        // from 0.
        uint32_t Bits(float f)
        {
            return std::bit_cast<uint32_t>(f);
        }
        // Lets a signed hash be compared with an unsigned hex constant, including those with the
        // top bit set.
        uint32_t Bits(int32_t i)
        {
            return static_cast<uint32_t>(i);
        }
    } // namespace

    TEST(ValueHashTest, FloatHashFoldsZerosAndNaNs)
    {
        // Inputs are given as bit patterns because float literals cannot name one particular NaN.
        // Zeros and NaNs hash to their bits masked with 0x7F800000, which gives 0 for both zeros
        // and one value for the NaNs. That value is also the hash of +infinity, so the two collide
        // although they are not equal.
        const struct
        {
            uint32_t bits;
            uint32_t hash;
        } cases[] = {
            {0x00000000u, 0u},                                      // +0
            {0x80000000u, 0u},                                      // -0
            {0x7FC00000u, 0x7F800000u},                             // quiet NaN
            {0xFFC00000u, 0x7F800000u},                             // negative NaN
            {0x7F800001u, 0x7F800000u},                             // signalling NaN
            {0x7FFFFFFFu, 0x7F800000u}, {0x7F800000u, 0x7F800000u}, // +infinity keeps its bits
            {0xFF800000u, 0xFF800000u},                             // -infinity keeps its bits
            {0x3F800000u, 0x3F800000u},                             // 1
            {0xBF800000u, 0xBF800000u},                             // -1
            {0x00000001u, 0x00000001u},                             // smallest subnormal
            {0x80000001u, 0x80000001u},
        };
        for (auto c : cases)
            EXPECT_EQ(Bits(ValueHash::Of(std::bit_cast<float>(c.bits))), c.hash) << std::hex << c.bits;
        EXPECT_EQ(ValueHash::Of(-17), -17);
        EXPECT_EQ(ValueHash::Combine(0x7FFFFFFF, 1), std::numeric_limits<int32_t>::min()); // wraps
    }

    TEST(VectorTest, HashCodesAreWrappingSumsOfComponentHashes)
    {
        // 1 is 0x3F800000 and 2 is 0x40000000, and their sum is 0x7F800000.
        EXPECT_EQ(Bits(Vector2(1.0f, 2.0f).GetHashCode()), 0x7F800000u);
        EXPECT_EQ(Bits(Vector3(1.0f, 2.0f, 3.0f).GetHashCode()), 0xBFC00000u);
        // Adding 0x40800000 for the 4 to the three-component sum 0xBFC00000 passes 32 bits, and
        // the carry is dropped: 0x00400000.
        EXPECT_EQ(Bits(Vector4(1.0f, 2.0f, 3.0f, 4.0f).GetHashCode()), 0x00400000u);
        // These two are equal, so the hash has to fold the sign of zero away.
        EXPECT_EQ(Vector3(0.0f, 0.0f, 0.0f), Vector3(-0.0f, -0.0f, -0.0f));
        EXPECT_EQ(Vector3(-0.0f, -0.0f, -0.0f).GetHashCode(), 0);
        EXPECT_EQ(Vector2(NaN, 1.0f).GetHashCode(), Vector2(-NaN, 1.0f).GetHashCode());
    }

    TEST(VectorTest, EqualityIsExactAndNaNIsNeverEqual)
    {
        Vector3 withNaN(1.0f, NaN, 3.0f);
        // One NaN component makes a vector unequal even to itself, as with plain floats, so such a
        // vector cannot be found again by equality.
        EXPECT_FALSE(withNaN == withNaN);
        EXPECT_TRUE(withNaN != withNaN);
        EXPECT_FALSE(Vector2(NaN, 0.0f).Equals(Vector2(NaN, 0.0f)));
        EXPECT_FALSE(Vector4(0, 0, 0, NaN) == Vector4(0, 0, 0, NaN));
        // The two Z values are neighbouring floats, so a comparison with any tolerance would fail
        // here.
        EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, std::nextafter(3.0f, 4.0f)));

        EXPECT_TRUE(Vector3(1, 2, 3).Equals(std::any(Vector3(1, 2, 3))));
        EXPECT_FALSE(Vector3(1, 2, 3).Equals(std::any(Vector3(1, 2, 4))));
        // The stored type has to match; equal leading components in a wider vector are not enough.
        EXPECT_FALSE(Vector3(1, 2, 3).Equals(std::any(Vector4(1, 2, 3, 0))));
        EXPECT_FALSE(Vector2(1, 2).Equals(std::any()));
        EXPECT_TRUE(Vector4(1, 2, 3, 4).Equals(std::any(Vector4(1, 2, 3, 4))));
    }

    TEST(VectorTest, TextForms)
    {
        EXPECT_EQ(Vector2(1.0f, -2.5f).ToString(), "1, -2.5");
        EXPECT_EQ(Vector3(0.1f, 16777216.0f, 1e-30f).ToString(), "0.1, 16777216, 1e-30");
        EXPECT_EQ(Vector4(NaN, Inf, -Inf, -0.0f).ToString(), "NaN, Infinity, -Infinity, -0");
    }

    TEST(VectorTest, ConstructionAndConversions)
    {
        EXPECT_EQ(Vector3(2.0f), Vector3(2.0f, 2.0f, 2.0f));
        EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
        EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4), Vector4(1, 2, 3, 4));
        EXPECT_EQ(Vector4(5.0f), Vector4(5, 5, 5, 5));
        // Copy initialisation compiles only if the conversion from the tuple is implicit.
        Vector3 fromTuple = std::tuple<float, float, float>(7.0f, 8.0f, 9.0f);
        EXPECT_EQ(fromTuple, Vector3(7, 8, 9));
        Vector2 fromPair = std::tuple<float, float>(7.0f, 8.0f);
        EXPECT_EQ(fromPair.ToTuple(), std::make_tuple(7.0f, 8.0f));
        // Integer points go to the nearest float.
        EXPECT_EQ(Vector2(Point2(16777217, -3)), Vector2(16777216.0f, -3.0f));
        // 2147483647 has no exact float and rounds up to 2147483648.
        EXPECT_EQ(Vector3(Point3(1, -2, 2147483647)), Vector3(1.0f, -2.0f, 2147483648.0f));
        EXPECT_EQ(Vector3::UnitZ, Vector3(0, 0, 1));
        EXPECT_EQ(Vector4::UnitW, Vector4(0, 0, 0, 1));
        EXPECT_EQ(Vector2::One, Vector2(1, 1));
    }

    TEST(VectorTest, SwizzleSettersWriteInNameOrder)
    {
        Vector3 v(1, 2, 3);
        // The first component goes to the first letter: Z becomes 5 and X becomes 6, while Y is
        // left alone.
        v.SetZX(Vector2(5, 6));
        EXPECT_EQ(v, Vector3(6, 2, 5));
        v.SetYZ(Vector2(7, 8));
        EXPECT_EQ(v, Vector3(6, 7, 8));
        // The getters follow the same order, so v = (6, 7, 8) reads as (8, 7).
        EXPECT_EQ(v.ZY(), Vector2(8, 7));
        EXPECT_EQ(v.XZ(), Vector2(6, 8));
        Vector2 w(1, 2);
        w.SetYX(Vector2(5, 6));
        EXPECT_EQ(w, Vector2(6, 5));
        EXPECT_EQ(w.YX(), Vector2(5, 6));
    }

    TEST(VectorTest, NormalizeFallsBackToUnitXWithoutAThreshold)
    {
        EXPECT_EQ(Vector3::Normalize(Vector3::Zero), Vector3::UnitX);
        EXPECT_EQ(Vector3::Normalize(Vector3(0, 0, 1e-30f)), Vector3::UnitX); // squared length underflows
        EXPECT_EQ(Vector3::Normalize(Vector3(NaN, 0, 0)), Vector3::UnitX);
        // The square of 2^-60 is 2^-120, which a float still holds, so even this tiny vector keeps
        // its direction.
        EXPECT_EQ(Vector3::Normalize(Vector3(0, 0, std::ldexp(1.0f, -60))), Vector3::UnitZ);
        // Normalize multiplies by one reciprocal of the length. The expected values do the same,
        // because 3 * (1 / 5) and 3 / 5 may round differently.
        const float fifth = 1.0f / 5.0f;
        EXPECT_EQ(Vector3::Normalize(Vector3(3, 0, 4)), Vector3(3 * fifth, 0, 4 * fifth));

        EXPECT_EQ(Vector2::Normalize(Vector2(0, 0)), Vector2(1, 0));
        EXPECT_EQ(Vector2::Normalize(Vector2(0, -2)), Vector2(0, -1));

        // Length reads only X, Y and Z, so a vector with nothing but W counts as having no length
        // and falls back to UnitX below, while Distance does see W.
        EXPECT_EQ(Vector4(0, 0, 0, 5).Length(), 0.0f);
        EXPECT_EQ(Vector4::Normalize(Vector4(0, 0, 0, 5)), Vector4::UnitX);
        EXPECT_EQ(Vector4::Distance(Vector4(0, 0, 0, 5), Vector4::Zero), 5.0f);
        // The length is 5 from (3, 0, 4), yet W is scaled by the same factor: 10 * (1 / 5).
        EXPECT_EQ(Vector4::Normalize(Vector4(3, 0, 4, 10)), Vector4(3 * fifth, 0, 4 * fifth, 10 * fifth));
    }

    TEST(VectorTest, ClampLengthOnlyShortensLongerVectors)
    {
        EXPECT_EQ(Vector3::ClampLength(Vector3(3, 0, 4), 10), Vector3(3, 0, 4));
        // The length 5 is twice the limit 2.5, so the components are halved.
        EXPECT_EQ(Vector3::ClampLength(Vector3(3, 0, 4), 2.5f), Vector3(1.5f, 0, 2));
        EXPECT_EQ(Vector3::ClampLength(Vector3(3, 0, 4), 5), Vector3(3, 0, 4)); // strictly longer only
        EXPECT_EQ(Vector2::ClampLength(Vector2(6, 8), 5), Vector2(3, 4));
        // W does not count toward the length 5, but it is halved along with the others, from 10 to
        // 5.
        EXPECT_EQ(Vector4::ClampLength(Vector4(3, 0, 4, 10), 2.5f), Vector4(1.5f, 0, 2, 5));
        // A NaN length is not greater than the limit, so the vector comes back unscaled; scaling
        // would have turned Y into NaN too.
        Vector3 nan = Vector3::ClampLength(Vector3(NaN, 1, 1), 1);
        EXPECT_TRUE(std::isnan(nan.X));
        EXPECT_EQ(nan.Y, 1.0f);
    }

    TEST(VectorTest, ProductsLengthsAndDistances)
    {
        EXPECT_EQ(Vector3::Cross(Vector3::UnitX, Vector3::UnitY), Vector3::UnitZ);
        EXPECT_EQ(Vector3::Cross(Vector3::UnitY, Vector3::UnitX), -Vector3::UnitZ);
        // 1 * 4 + 2 * (-5) + 3 * 6 = 12.
        EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
        EXPECT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, -1)), 2.0f);
        EXPECT_EQ(Vector2::Cross(Vector2(1, 0), Vector2(0, 1)), 1.0f);
        EXPECT_EQ(Vector2::Cross(Vector2(0, 1), Vector2(1, 0)), -1.0f);
        // The difference (2, 3, 6) has squared length 4 + 9 + 36 = 49, so the root is exact and
        // needs no tolerance.
        EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
        EXPECT_EQ(Vector2::DistanceSquared(Vector2(1, 1), Vector2(4, 5)), 25.0f);
        EXPECT_EQ(Vector2::Length(Vector2(3, 4)), 5.0f);
        EXPECT_EQ(Vector3::Length(Vector3(2, 3, 6)), 7.0f);
        EXPECT_EQ(Vector4::Distance(Vector4(1, 0, 0, 0), Vector4(1, 0, 0, 2)), 2.0f);
    }

    TEST(VectorTest, PlaneAnglesAndRotations)
    {
        const float pi = MathHelpers::Pi;
        // The angle is signed and runs from the first vector to the second, positive from +X
        // toward +Y. Opposite vectors give +pi.
        EXPECT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(0, 1)), pi / 2);
        EXPECT_EQ(Vector2::Angle(Vector2(0, 1), Vector2(1, 0)), -pi / 2);
        EXPECT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(-1, 0)), pi);

        // A positive angle turns +X toward -Y here, which is the opposite sense to Angle.
        Vector2 rotated = Vector2::Rotate(Vector2(1, 0), pi / 2);
        EXPECT_NEAR(rotated.X, 0.0f, 1e-7f);
        EXPECT_EQ(rotated.Y, -1.0f);
        // FromAngle starts at +Y for angle 0 and turns toward -X. The float pi / 2 is not exact,
        // so the component that should vanish gets a tolerance.
        Vector2 fromAngle = Vector2::FromAngle(pi / 2);
        EXPECT_EQ(fromAngle.X, -1.0f);
        EXPECT_NEAR(fromAngle.Y, 0.0f, 1e-7f);
        EXPECT_EQ(Vector2::FromAngle(0), Vector2(0, 1));

        Vector2 perpendicular = Vector2::Perpendicular(Vector2(1, 0));
        EXPECT_EQ(perpendicular, Vector2(0, 1));
        // The result is (-Y, X), so a Y of 0 leaves -0 in X; the equality check above cannot see
        // that sign.
        EXPECT_EQ(Bits(perpendicular.X), 0x80000000u);
    }

    TEST(VectorTest, OperatorsAndNamedForms)
    {
        // Division by a scalar multiplies by one reciprocal.
        Vector3 divided = Vector3(5, 7, 0.3f) / 3.0f;
        const float third = 1.0f / 3.0f;
        EXPECT_EQ(divided, Vector3(5 * third, 7 * third, 0.3f * third));
        // Shows that the two ways of dividing really differ for 5 / 3, so the exact checks around
        // it tell them apart.
        EXPECT_NE(divided.X, 5.0f / 3.0f);
        EXPECT_EQ(Vector2(5, 7) / 3.0f, Vector2(5 * third, 7 * third));
        EXPECT_EQ(Vector4(5, 7, 1, 2) / 3.0f, Vector4(5 * third, 7 * third, third, 2 * third));
        EXPECT_EQ(Vector2::Divide(Vector2(5, 7), 3.0f), Vector2(5, 7) / 3.0f);
        // Dividing by a vector uses a true division per component, with no reciprocal.
        EXPECT_EQ((Vector3(5, 6, 8) / Vector3(3, 3, 3)).X, 5.0f / 3.0f);
        EXPECT_EQ(12.0f / Vector3(3, 4, 6), Vector3(4, 3, 2));

        Vector3 negated = -Vector3(0, 1, -2);
        // Negation flips the sign bit; computing 0 - 0 would give +0 instead.
        EXPECT_EQ(Bits(negated.X), 0x80000000u);
        EXPECT_EQ(negated, Vector3(0, -1, 2));
        EXPECT_EQ(Bits((-Vector2(0, 0)).Y), 0x80000000u);
        EXPECT_EQ(+Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4));

        EXPECT_EQ(Vector3(1, 2, 3) * 2.0f, 2.0f * Vector3(1, 2, 3));
        EXPECT_EQ(Vector3(1, 2, 3) * Vector3(2, 3, 4), Vector3(2, 6, 12));
        EXPECT_EQ(Vector3::Add(Vector3(1, 2, 3), Vector3(1, 1, 1)), Vector3(2, 3, 4));
        EXPECT_EQ(Vector3::Subtract(Vector3(1, 2, 3), Vector3(1, 1, 1)), Vector3(0, 1, 2));
        EXPECT_EQ(Vector3::Multiply(Vector3(1, 2, 3), 3.0f), Vector3(3, 6, 9));
        EXPECT_EQ(Vector3::Multiply(Vector3(1, 2, 3), Vector3(3, 2, 1)), Vector3(3, 4, 3));
        EXPECT_EQ(Vector2::Add(Vector2(1, 2), Vector2(3, 4)), Vector2(4, 6));
        EXPECT_EQ(Vector2::Scale(2.0f, Vector2(3, 4)), Vector2(6, 8));
        EXPECT_EQ(Vector2::Divide(Vector2(3, 4), Vector2(2, 8)), Vector2(1.5f, 0.5f));
        // (1, 1) + (2, 3) = (3, 4), and doubling that gives (6, 8).
        Vector2 accumulated(1, 1);
        accumulated += Vector2(2, 3);
        accumulated *= 2.0f;
        EXPECT_EQ(accumulated, Vector2(6, 8));
    }

    TEST(VectorTest, ComponentwiseHelpersFollowTheScalarRules)
    {
        // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
        EXPECT_EQ(Vector3::Round(Vector3(0.5f, 1.5f, -2.5f)), Vector3(0, 2, -2));
        EXPECT_EQ(Vector2::Floor(Vector2(-0.5f, 1.5f)), Vector2(-1, 1));
        EXPECT_EQ(Vector4::Ceiling(Vector4(-0.5f, 1.5f, 2, 2.1f)), Vector4(0, 2, 2, 3));
        EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), 2.0f), Vector3(1, 2, 2));
        EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 4, 4)), Vector3(4, 5, 4));
        // The second operand is returned whenever "first < second" is false. A comparison with NaN
        // is false, so the order of the arguments decides whether NaN survives.
        Vector3 withNaN = Vector3::Min(Vector3(NaN, 1, 1), Vector3(2, NaN, 0));
        EXPECT_EQ(withNaN.X, 2.0f);         // Min(NaN, 2) is 2
        EXPECT_TRUE(std::isnan(withNaN.Y)); // Min(1, NaN) is NaN
        EXPECT_EQ(Vector3::MinElement(Vector3(3, -1, 2)), -1.0f);
        EXPECT_EQ(Vector4::MaxElement(Vector4(3, -1, 2, 7)), 7.0f);
        // With only negative components, a search that started from 0 would return the wrong
        // maximum.
        EXPECT_EQ(Vector2::MaxElement(Vector2(-3, -4)), -3.0f);
        EXPECT_EQ(Vector3::Clamp(Vector3(-1, 0.5f, 9), 0, 1), Vector3(0, 0.5f, 1));
        EXPECT_EQ(Vector4::Saturate(Vector4(-1, 0.5f, 9, 1)), Vector4(0, 0.5f, 1, 1));
        // The amount is not clamped: 0 + 10 * 1.5 = 15 runs past the end value 10.
        EXPECT_EQ(Vector3::Lerp(Vector3(0, 10, 2), Vector3(10, 20, 2), 1.5f), Vector3(15, 25, 2));
        Vector2 p1(0, 0), p2(1, 2), p3(3, 5), p4(4, 4);
        // The curve passes through p2 at 0 and p3 at 1; the outer points p1 and p4 only shape it
        // in between.
        EXPECT_EQ(Vector2::CatmullRom(p1, p2, p3, p4, 0), p2);
        EXPECT_EQ(Vector2::CatmullRom(p1, p2, p3, p4, 1), p3);
    }
} // namespace VectorTests
