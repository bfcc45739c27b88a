/*
 * Checks quaternion construction, algebra, interpolation and conversion, mostly by comparing
 * results with the matrix routines that should describe the same rotation. EXPECT_EQ is used where
 * the arithmetic must match to the bit or the inputs are exact, and the ExpectNear overloads where
 * rounding differs between two routes. Where a route may return either sign of a quaternion,
 * ExpectSameRotation lines the signs up first. Several tests also fix what happens at zero length,
 * NaN, tied matrix diagonals and the threshold between two interpolation formulas, so changing a
 * branch condition or the order of operations can break them.
 */
#include <any>
#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace QuaternionTests
{
    using namespace Engine;

    namespace
    {
        const float NaN = std::numeric_limits<float>::quiet_NaN();
        const float Pi = MathHelpers::Pi;

        // Compares component by component, so q and -q count as different here. A NaN on either
        // side fails, because no comparison with NaN holds.
        void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-6f)
        {
            EXPECT_NEAR(actual.X, expected.X, tolerance);
            EXPECT_NEAR(actual.Y, expected.Y, tolerance);
            EXPECT_NEAR(actual.Z, expected.Z, tolerance);
            EXPECT_NEAR(actual.W, expected.W, tolerance);
        }

        void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
        {
            EXPECT_NEAR(actual.X, expected.X, tolerance);
            EXPECT_NEAR(actual.Y, expected.Y, tolerance);
            EXPECT_NEAR(actual.Z, expected.Z, tolerance);
        }

        // The three directions and the translation leave out the fourth column, so M14 to M44 are
        // compared separately.
        void ExpectNear(const Matrix& a, const Matrix& b, float tolerance = 1e-6f)
        {
            ExpectNear(a.Right(), b.Right(), tolerance);
            ExpectNear(a.Up(), b.Up(), tolerance);
            ExpectNear(a.Forward(), b.Forward(), tolerance);
            ExpectNear(a.Translation(), b.Translation(), tolerance);
            EXPECT_NEAR(a.M14, b.M14, tolerance);
            EXPECT_NEAR(a.M24, b.M24, tolerance);
            EXPECT_NEAR(a.M34, b.M34, tolerance);
            EXPECT_NEAR(a.M44, b.M44, tolerance);
        }

        // q and -q are the same rotation.
        void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-6f)
        {
            // A negative dot product means the two lie in opposite hemispheres. For example, (0,
            // 0, 0, -1) against (0, 0, 0, 1) gives -1, so actual is negated before the comparison.
            ExpectNear(Quaternion::Dot(actual, expected) < 0 ? -actual : actual, expected, tolerance);
        }
    } // namespace

    TEST(QuaternionTest, AxisAngleMatchesTheMatrixRotations)
    {
        const float angles[] = {Pi / 2, 0.3f, -2.0f};
        for (float angle : angles)
        {
            ExpectNear(Quaternion::CreateFromAxisAngle(Vector3::UnitX, angle).ToMatrix(),
                       Matrix::CreateRotationX(angle));
            ExpectNear(Quaternion::CreateFromAxisAngle(Vector3::UnitY, angle).ToMatrix(),
                       Matrix::CreateRotationY(angle));
            ExpectNear(Quaternion::CreateFromAxisAngle(Vector3::UnitZ, angle).ToMatrix(),
                       Matrix::CreateRotationZ(angle));
        }
        // The axis is scaled by the sine of half the angle without being normalised: Y is 2 *
        // sin(Pi / 2) = 2 and W is cos(Pi / 2), about 0. Callers who want a unit quaternion must
        // pass a unit axis.
        Quaternion half = Quaternion::CreateFromAxisAngle(Vector3(0, 2, 0), Pi); // axis not normalised
        EXPECT_NEAR(half.Y, 2.0f, 1e-6f);
        EXPECT_NEAR(half.W, 0.0f, 1e-6f);
        EXPECT_EQ(Matrix::CreateFromQuaternion(half), half.ToMatrix());
    }

    TEST(QuaternionTest, YawPitchRoll)
    {
        EXPECT_EQ(Quaternion::CreateFromYawPitchRoll(0, 0, 0), Quaternion(0, 0, 0, 1));
        // The angles come back in a Vector3 as X = yaw, Y = pitch, Z = roll. The round trip
        // recovers the same numbers because the pitch stays within a quarter turn either way;
        // beyond that, other angles describe the same rotation.
        ExpectNear(Quaternion::CreateFromYawPitchRoll(0.3f, 0.2f, 0.1f).ToYawPitchRoll(), Vector3(0.3f, 0.2f, 0.1f));
        ExpectNear(Quaternion::CreateFromYawPitchRoll(-2.5f, 1.2f, 3.0f).ToYawPitchRoll(), Vector3(-2.5f, 1.2f, 3.0f),
                   1e-5f);
        // Yaw about Y, pitch about X, roll about Z, applied roll first.
        ExpectNear(Matrix::CreateFromYawPitchRoll(0.7f, 0, 0), Matrix::CreateRotationY(0.7f));
        ExpectNear(Matrix::CreateFromYawPitchRoll(0, 0.7f, 0), Matrix::CreateRotationX(0.7f));
        ExpectNear(Matrix::CreateFromYawPitchRoll(0, 0, 0.7f), Matrix::CreateRotationZ(0.7f));
        // Vectors are rows multiplied from the left, so the leftmost matrix, the roll, acts first.
        // Mixed non-zero angles are needed here, since the single-axis checks above pass in any
        // order.
        ExpectNear(Matrix::CreateFromYawPitchRoll(0.5f, -0.4f, 0.3f),
                   Matrix::CreateRotationZ(0.3f) * Matrix::CreateRotationX(-0.4f) * Matrix::CreateRotationY(0.5f));
        // A quaternion that is not of unit length can make the pitch NaN.
        EXPECT_TRUE(std::isnan(Quaternion(1, 0, 0, 1).ToYawPitchRoll().Y));
    }

    // A positive trace takes one formula; otherwise the largest diagonal element picks the X, Y or
    // Z formula, which keeps the square root away from zero. Identity has trace 3 and takes the
    // first, while half turns have trace -1 and reach the others.
    TEST(QuaternionTest, FromRotationMatrixTakesEachBranch)
    {
        EXPECT_EQ(Quaternion::CreateFromRotationMatrix(Matrix::Identity), Quaternion(0, 0, 0, 1));
        ExpectSameRotation(Quaternion::CreateFromRotationMatrix(Matrix::CreateRotationX(Pi)), Quaternion(1, 0, 0, 0));
        ExpectSameRotation(Quaternion::CreateFromRotationMatrix(Matrix::CreateRotationY(Pi)), Quaternion(0, 1, 0, 0));
        ExpectSameRotation(Quaternion::CreateFromRotationMatrix(Matrix::CreateRotationZ(Pi)), Quaternion(0, 0, 1, 0));
        // The X branch with exact input: a half turn about X has trace -1.
        Matrix halfTurnX(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
        EXPECT_EQ(Quaternion::CreateFromRotationMatrix(halfTurnX), Quaternion(1, 0, 0, 0));
        // Ties: M11 equal to the others takes the X branch, M22 equal to M33 the Z branch.
        Matrix allEqual(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
        // This is a reflection, not a rotation, and serves only to force the tie. The X formula
        // gives sqrt(1 - 1 + 1 + 1) = sqrt(2), halved for X. A zero Z shows that the Z formula was
        // not the one used.
        Quaternion fromAllEqual = Quaternion::CreateFromRotationMatrix(allEqual);
        EXPECT_EQ(fromAllEqual.X, 0.5f * MathHelpers::Sqrt(2.0f));
        EXPECT_EQ(fromAllEqual.Z, 0.0f);
        Matrix tie(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        Quaternion fromTie = Quaternion::CreateFromRotationMatrix(tie);
        // With the diagonal -1, 0, 0 the Z formula gives sqrt(1 + 0 + 1 - 0) = sqrt(2), halved for
        // Z; the Y formula would have put that value in Y.
        EXPECT_EQ(fromTie.Z, 0.5f * MathHelpers::Sqrt(2.0f));
        EXPECT_EQ(fromTie.Y, 0.0f);
        // Only the upper-left 3x3 is read.
        Matrix translated = Matrix::CreateRotationY(1.0f) * Matrix::CreateTranslation(5, 6, 7);
        // NaN spreads through arithmetic and never compares equal, so any use of M14 would fail
        // the exact comparison below.
        translated.M14 = NaN;
        EXPECT_EQ(Quaternion::CreateFromRotationMatrix(translated),
                  Quaternion::CreateFromRotationMatrix(Matrix::CreateRotationY(1.0f)));

        // Angles near Pi make W small and the trace negative, so general rotations also go through
        // the diagonal formulas: a turn of 2.9 has trace 1 + 2 * cos(2.9), about -0.94. The second
        // axis is mostly Y and the last mostly Z.
        const Quaternion rotations[] = {
            Quaternion::CreateFromYawPitchRoll(0.3f, -1.2f, 2.0f),
            Quaternion::CreateFromAxisAngle(Vector3::Normalize(Vector3(1, 2, 3)), 2.9f),
            Quaternion::CreateFromAxisAngle(Vector3::Normalize(Vector3(-1, 4, 0.5f)), 3.1f),
            Quaternion::CreateFromAxisAngle(Vector3::Normalize(Vector3(0.2f, -0.1f, 5)), -3.0f)};
        for (const Quaternion& q : rotations)
            ExpectSameRotation(Quaternion::CreateFromRotationMatrix(q.ToMatrix()), q, 1e-5f);
    }

    TEST(QuaternionTest, DirectionsAreTheRowsOfTheMatrix)
    {
        EXPECT_EQ(Quaternion::Identity.Forward(), Vector3(0, 0, -1));
        EXPECT_EQ(Quaternion::Identity.ToMatrix(), Matrix::Identity);
        Quaternion q = Quaternion::CreateFromYawPitchRoll(0.9f, 0.4f, -1.3f);
        Matrix m = q.ToMatrix();
        // Exact equality requires the direction getters to do the same arithmetic as ToMatrix, not
        // merely to be close.
        EXPECT_EQ(q.Right(), m.Right());
        EXPECT_EQ(q.Up(), m.Up());
        EXPECT_EQ(q.Forward(), m.Forward());
        Quaternion unnormalised(0, 0, 0, 2); // ToMatrix does not normalise
        // W enters the matrix only through products with X, Y and Z, so with those at zero its
        // size has no effect.
        EXPECT_EQ(unnormalised.ToMatrix(), Matrix::Identity);
        EXPECT_EQ(Quaternion(0, 0, 1, 0).ToMatrix().M11, -1.0f);
    }

    TEST(QuaternionTest, ProductQuotientAndInverse)
    {
        Quaternion q = Quaternion::CreateFromYawPitchRoll(0.9f, 0.4f, -1.3f);
        EXPECT_EQ(Quaternion::Identity * q, q);
        EXPECT_EQ(q * Quaternion::Identity, q);
        EXPECT_EQ(Quaternion(1, 0, 0, 0) * Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0)); // i * j = k
        EXPECT_EQ(Quaternion(0, 1, 0, 0) * Quaternion(1, 0, 0, 0), Quaternion(0, 0, -1, 0));
        // The conjugate equals the inverse only at unit length, which q has. For (0, 0, 0, 2)
        // below, the conjugate is divided by the squared length 4, giving W = 0.5.
        ExpectNear(Quaternion::Conjugate(q), Quaternion::Inverse(q));
        EXPECT_EQ(Quaternion::Conjugate(Quaternion(1, 2, 3, 4)), Quaternion(-1, -2, -3, 4));
        EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 2)), Quaternion(0, 0, 0, 0.5f));
        Quaternion r(1, -2, 0.5f, 3);
        // Division is multiplication by the inverse on the right; since products do not commute,
        // the side matters.
        EXPECT_EQ(r / q, r * Quaternion::Inverse(q));
        ExpectNear(q / q, Quaternion::Identity);
        // The Hamilton product q1 * q2 rotates by q2 first, so its matrix is q2's times q1's.
        Quaternion q1 = Quaternion::CreateFromAxisAngle(Vector3::UnitX, 0.5f);
        Quaternion q2 = Quaternion::CreateFromAxisAngle(Vector3::UnitY, 1.2f);
        ExpectNear((q1 * q2).ToMatrix(), q2.ToMatrix() * q1.ToMatrix());

        EXPECT_EQ(Quaternion(1, 2, 3, 4) + Quaternion(1, 1, 1, 1), Quaternion(2, 3, 4, 5));
        EXPECT_EQ(Quaternion(1, 2, 3, 4) - Quaternion(1, 1, 1, 1), Quaternion(0, 1, 2, 3));
        EXPECT_EQ(-Quaternion(1, 2, 3, 4), Quaternion(-1, -2, -3, -4));
        EXPECT_EQ(Quaternion(1, 2, 3, 4) * 2.0f, Quaternion(2, 4, 6, 8));
        const float third = 1.0f / 3.0f;
        // Division by a scalar multiplies by its reciprocal. The expected values are built the
        // same way because 5 * third and 5 / 3 may round differently.
        EXPECT_EQ(Quaternion(5, 7, 1, 2) / 3.0f, Quaternion(5 * third, 7 * third, third, 2 * third));
        EXPECT_EQ(Quaternion::Dot(Quaternion(1, 2, 3, 4), Quaternion(4, 3, 2, 1)), 20.0f);
        EXPECT_EQ(Quaternion(1, 2, 2, 4).Length(), 5.0f);
    }

    TEST(QuaternionTest, NormalizeGuardsTheZeroLength)
    {
        // Zero length has no direction, so Identity is returned instead of dividing by zero.
        EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::Identity);
        EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 2)), Quaternion(0, 0, 0, 1));
        // The length is 5, and the components are multiplied by 1.0f / 5 rather than divided by 5,
        // which the exact comparison relies on.
        EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 3, 0, 4)), Quaternion(0, 3 * (1.0f / 5), 0, 4 * (1.0f / 5)));
    }

    TEST(QuaternionTest, LerpBlendsOnTheShorterArcAndNormalises)
    {
        Quaternion a = Quaternion::CreateFromAxisAngle(Vector3::UnitY, 0.2f);
        Quaternion b = Quaternion::CreateFromAxisAngle(Vector3::UnitY, 1.0f);
        ExpectNear(Quaternion::Lerp(a, b, 0.5f), Quaternion::CreateFromAxisAngle(Vector3::UnitY, 0.6f));
        // The dot product of a and -b is negative, so one sign is flipped in the blend. Without
        // that the result would follow the long way round instead of landing on 0.6.
        ExpectNear(Quaternion::Lerp(a, -b, 0.5f), Quaternion::CreateFromAxisAngle(Vector3::UnitY, 0.6f));
        // The blend is (0, 0, 0, 3), and normalising it gives Identity.
        ExpectNear(Quaternion::Lerp(Quaternion(0, 0, 0, 2), Quaternion(0, 0, 0, 4), 0.5f), Quaternion::Identity);
        // Default quaternions are all zero, so the blend has zero length and, unlike in Normalize,
        // comes out as NaN.
        Quaternion zero = Quaternion::Lerp(Quaternion(), Quaternion(), 0.5f);
        EXPECT_TRUE(std::isnan(zero.W));
    }

    TEST(QuaternionTest, SlerpFallsBackToLinearOnlyAboveTheThreshold)
    {
        Quaternion a = Quaternion::CreateFromAxisAngle(Vector3::Normalize(Vector3(1, 1, 0)), 0.8f);
        // 1.5 lies beyond the end point: the weights -0.5 and 1.5 still sum to 1, so blending a
        // with itself returns a.
        for (float t : {0.0f, 0.25f, 0.5f, 1.0f, 1.5f})
        {
            ExpectNear(Quaternion::Slerp(a, a, t), a);
            ExpectNear(Quaternion::Slerp(a, -a, t), a);
        }
        // The shorter arc is taken by negating the second weight, not the operand: 0.5 * a plus
        // -0.5 * -a is a again.
        EXPECT_EQ(Quaternion::Slerp(a, -a, 0.5f), 0.5f * a + -0.5f * -a);

        // Spherical in between: a quarter of the way from 0 to 1.6 radians is 0.4.
        Quaternion from = Quaternion::Identity;
        Quaternion to = Quaternion::CreateFromAxisAngle(Vector3::UnitZ, 1.6f);
        // The quaternion dot product is the cosine of half the rotation angle, cos(0.8) or about
        // 0.70, far enough from 1 for the spherical weights.
        ExpectNear(Quaternion::Slerp(from, to, 0.25f), Quaternion::CreateFromAxisAngle(Vector3::UnitZ, 0.4f));
        ExpectNear(Quaternion::Slerp(from, -to, 0.25f), Quaternion::CreateFromAxisAngle(Vector3::UnitZ, 0.4f));

        // A cosine of exactly 0.999999 still takes the spherical weights; the next float up is linear.
        const float threshold = std::bit_cast<float>(0x3F7FFFEFu);
        const float above = std::bit_cast<float>(0x3F7FFFF0u);
        Quaternion one = Quaternion::Identity;
        Quaternion atThreshold = Quaternion::Slerp(one, Quaternion(0, 0, 0, threshold), 0.5f);
        Quaternion linearAtThreshold = 0.5f * one + 0.5f * Quaternion(0, 0, 0, threshold);
        EXPECT_GT(atThreshold.W, linearAtThreshold.W); // the sine weights sum past 1 at this angle
        Quaternion aboveThreshold = Quaternion::Slerp(one, Quaternion(0, 0, 0, above), 0.5f);
        // W ends up slightly below 1 and must stay there: unlike Lerp, the linear branch does not
        // normalise its result.
        EXPECT_EQ(aboveThreshold, 0.5f * one + 0.5f * Quaternion(0, 0, 0, above));
    }

    TEST(QuaternionTest, EqualityHashAndText)
    {
        Quaternion withNaN(NaN, 0, 0, 1);
        EXPECT_FALSE(withNaN == Quaternion(NaN, 0, 0, 1));
        // Equality rejects NaN, but hashing treats NaNs alike whatever their sign bit.
        EXPECT_EQ(withNaN.GetHashCode(), Quaternion(-NaN, 0, 0, 1).GetHashCode());
        // The hash adds the float bit patterns modulo 2^32: 3F800000 + 40000000 + 40400000 +
        // 40800000 is 100400000 in hex, and dropping the carry leaves 00400000.
        EXPECT_EQ(static_cast<uint32_t>(Quaternion(1, 2, 3, 4).GetHashCode()), 0x00400000u);
        EXPECT_EQ(Quaternion(-0.0f, 0, 0, 0), Quaternion());
        // -0.0f equals 0.0f, so both must hash alike although their bits differ; the sign of zero
        // is removed before summing.
        EXPECT_EQ(Quaternion(-0.0f, 0, 0, 0).GetHashCode(), 0);
        EXPECT_EQ(Quaternion::Identity.ToString(), "0, 0, 0, 1");
        EXPECT_TRUE(Quaternion::Identity.Equals(std::any(Quaternion(0, 0, 0, 1))));
        EXPECT_FALSE(Quaternion::Identity.Equals(std::any(Vector4(0, 0, 0, 1))));
        EXPECT_EQ(Quaternion(Vector3(1, 2, 3), 4), Quaternion(1, 2, 3, 4));
        Quaternion fromTuple = std::tuple<float, float, float, float>(1, 2, 3, 4);
        EXPECT_EQ(fromTuple, Quaternion(1, 2, 3, 4));
    }

    TEST(QuaternionTest, DecomposeIntoScaleRotationAndTranslation)
    {
        Quaternion rotation = Quaternion::CreateFromYawPitchRoll(0.5f, -0.3f, 1.1f);
        // Order matters: scale comes first, so it lengthens the rows of the rotation, and
        // translation last, so it is neither scaled nor rotated and can be read back exactly.
        Matrix m = Matrix::CreateScale(2, 3, 4) * rotation.ToMatrix() * Matrix::CreateTranslation(1, 2, 3);
        Vector3 scale, translation;
        Quaternion found;
        EXPECT_TRUE(m.Decompose(scale, found, translation));
        EXPECT_EQ(translation, Vector3(1, 2, 3));
        ExpectNear(scale, Vector3(2, 3, 4), 1e-5f);
        ExpectSameRotation(found, rotation, 1e-5f);
        // The scale is divided out before the angles are read; otherwise the factors 2, 3 and 4
        // would distort them.
        ExpectNear(m.ToYawPitchRoll(), Vector3(0.5f, -0.3f, 1.1f), 1e-5f);

        // A zero scale reports false with the identity rotation; all outputs are written.
        scale = Vector3(9);
        // The 9s are markers: any output that Decompose left unwritten would still show them in
        // the checks below.
        translation = Vector3(9);
        found = Quaternion(9, 9, 9, 9);
        EXPECT_FALSE(Matrix::CreateScale(0, 1, 1).Decompose(scale, found, translation));
        EXPECT_EQ(scale, Vector3(0, 1, 1));
        EXPECT_EQ(found, Quaternion::Identity);
        EXPECT_EQ(translation, Vector3::Zero);
        // The failed decomposition supplies the identity rotation, so the angles are all zero.
        EXPECT_EQ(Matrix::CreateScale(1, 0, 1).ToYawPitchRoll(), Vector3::Zero);

        // The sign test multiplies in the fourth column: with M14 = 0 a mirrored row keeps a positive scale.
        EXPECT_TRUE(Matrix::CreateScale(-1, 1, 1).Decompose(scale, found, translation));
        // The product -1 * 0 * 0 * 0 is not below zero, so the sign is positive and the scale is
        // just the row's length, 1.
        EXPECT_EQ(scale, Vector3(1, 1, 1));
        Matrix negativeProduct = Matrix::Identity;
        negativeProduct.M11 = -1;
        negativeProduct.M12 = 1;
        negativeProduct.M13 = 1;
        negativeProduct.M14 = 1;
        // The first row is now -1, 1, 1, 1 with product -1, so the scale turns negative. Its size
        // is sqrt(1 + 1 + 1), because M14 counts for the sign but not for the length. Only scale.X
        // matters here, so the return value is ignored.
        negativeProduct.Decompose(scale, found, translation);
        EXPECT_EQ(scale.X, -MathHelpers::Sqrt(3.0f));
    }
} // namespace QuaternionTests
