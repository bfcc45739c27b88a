/*
 * Fixes the conventions of the matrix type: row vectors, products that apply the left operand
 * first, constructor arguments by rows but storage by columns, and a depth range of 0 to 1 after
 * projection. Expected matrices are mostly written out from the defining formulas, and key
 * builders are also checked by transforming points. The small helpers compare either within a
 * tolerance or bit by bit; the latter shows that alternative forms of an operation round alike.
 * Degenerate input is expected to give infinities or NaN, not exceptions.
 */
#include <any>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace MatrixTests
{
    using namespace Engine;

    namespace
    {
        const float NaN = std::numeric_limits<float>::quiet_NaN();
        const float Pi = MathHelpers::Pi;

        // Each element has its own value, so a swapped or misplaced one shows up. The rows are
        // evenly spaced (row 1 - 2 * row 2 + row 3 = 0), so the determinant is 0 and this matrix
        // cannot serve for inversion tests.
        const Matrix Counting(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

        // Elements row by row.
        void Rows(const Matrix& m, float out[16])
        {
            // Reads the named members instead of copying the object's memory, which is laid out by
            // columns and would give the transposed order.
            const float rows[16] = {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24,
                                    m.M31, m.M32, m.M33, m.M34, m.M41, m.M42, m.M43, m.M44};
            std::memcpy(out, rows, sizeof(rows));
        }

        void ExpectNear(const Matrix& actual, const Matrix& expected, float tolerance)
        {
            float a[16], e[16];
            Rows(actual, a);
            Rows(expected, e);
            // The label turns the index into a row and a column: i = 6 prints M23.
            for (int i = 0; i < 16; ++i)
                EXPECT_NEAR(a[i], e[i], tolerance) << "element M" << (i / 4 + 1) << (i % 4 + 1);
        }

        // Stricter than ==: 0.0 and -0.0 differ here, while NaNs with the same bits match.
        void ExpectBitEqual(const Matrix& actual, const Matrix& expected)
        {
            float a[16], e[16];
            Rows(actual, a);
            Rows(expected, e);
            for (int i = 0; i < 16; ++i)
                EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(e[i]))
                    << "element M" << (i / 4 + 1) << (i % 4 + 1);
        }

        void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
        {
            EXPECT_NEAR(actual.X, expected.X, tolerance);
            EXPECT_NEAR(actual.Y, expected.Y, tolerance);
            EXPECT_NEAR(actual.Z, expected.Z, tolerance);
        }

        // Depth after the division by w.
        float Depth(const Matrix& projection, const Vector3& p)
        {
            // W = 1 makes this a position, so the translation row takes part.
            Vector4 clip = Vector4::Transform(Vector4(p, 1), projection);
            return clip.Z / clip.W;
        }
    } // namespace

    TEST(MatrixTest, StorageIsColumnByColumnWhileTheConstructorTakesRows)
    {
        // Without padding the object is exactly 16 floats, which the copy below relies on.
        static_assert(sizeof(Matrix) == 16 * sizeof(float));
        float memory[16];
        std::memcpy(memory, &Counting, sizeof(memory));
        // The second float in memory is M21 = 5, not M12 = 2. Code that hands the raw memory to
        // something expecting rows would pass the transpose.
        const float expected[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(memory[i], expected[i]) << i;
        EXPECT_EQ(Counting.M12, 2.0f);
        EXPECT_EQ(Counting.M21, 5.0f);
        EXPECT_EQ(Counting.ToString(), "1, 2, 3, 4; 5, 6, 7, 8; 9, 10, 11, 12; 13, 14, 15, 16");
        EXPECT_EQ(Matrix(), Matrix::Zero);
    }

    TEST(MatrixTest, EqualityAndHash)
    {
        // Identity: four times 0x3F800000, wrapping.
        EXPECT_EQ(static_cast<uint32_t>(Matrix::Identity.GetHashCode()), 0xFE000000u);
        EXPECT_EQ(Matrix::Zero.GetHashCode(), 0);
        Matrix a = Matrix::Identity;
        a.M23 = NaN;
        Matrix b = a;
        // One NaN element makes a matrix unequal even to its own copy, yet the hash is taken from
        // the bits and stays the same.
        EXPECT_FALSE(a.Equals(b));
        EXPECT_TRUE(a != b);
        EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
        Matrix negativeZero = Matrix::Zero;
        negativeZero.M31 = -0.0f;
        EXPECT_EQ(negativeZero, Matrix::Zero);
        // Equal matrices must share a hash. The bits of -0.0 are 0x80000000, so adding them
        // unchanged would break this; negative zero has to count as zero.
        EXPECT_EQ(negativeZero.GetHashCode(), 0);
        EXPECT_TRUE(Counting.Equals(std::any(Counting)));
        EXPECT_FALSE(Counting.Equals(std::any(Matrix::Identity)));
        EXPECT_FALSE(Counting.Equals(std::any(1.0f)));
    }

    TEST(MatrixTest, Properties)
    {
        // Forward is the third row negated, since the camera looks along -Z. The setter negates
        // again, so storing (0, 0, -1) leaves M33 = 1.
        EXPECT_EQ(Matrix::Identity.Forward(), Vector3(0, 0, -1));
        Matrix m = Matrix::Zero;
        m.SetForward(Vector3(0, 0, -1));
        EXPECT_EQ(m.M33, 1.0f);
        EXPECT_EQ(Counting.Right(), Vector3(1, 2, 3));
        EXPECT_EQ(Counting.Up(), Vector3(5, 6, 7));
        EXPECT_EQ(Counting.Forward(), Vector3(-9, -10, -11));
        EXPECT_EQ(Counting.Translation(), Vector3(13, 14, 15));

        EXPECT_EQ(Counting.TranslationMatrix(), Matrix::CreateTranslation(13, 14, 15));
        EXPECT_EQ(Counting.OrientationMatrix(), Matrix(1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 0, 0, 0, 1));

        // Starts from zero with an odd M44, so that any element a setter should leave alone is
        // visible if touched.
        Matrix target = Matrix::Zero;
        target.M44 = 7;
        // Copies only M41 to M43; the 7 in M44 must survive.
        target.SetTranslationMatrix(Counting);
        EXPECT_EQ(target, Matrix(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 14, 15, 7));
        // Writes the upper left 3 by 3 block only, keeping the translation set just before.
        target.SetOrientationMatrix(Counting);
        EXPECT_EQ(target, Matrix(1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 7));
        target.SetRight(Vector3(-1, -2, -3));
        target.SetUp(Vector3(-4, -5, -6));
        target.SetTranslation(Vector3(8, 8, 8));
        EXPECT_EQ(target, Matrix(-1, -2, -3, 0, -4, -5, -6, 0, 9, 10, 11, 0, 8, 8, 8, 7));
    }

    TEST(MatrixTest, ProductAppliesTheLeftOperandFirst)
    {
        ExpectNear(Vector3::Transform(Vector3::Zero, Matrix::CreateTranslation(1, 2, 3)), Vector3(1, 2, 3), 0);
        ExpectNear(Vector3::Transform(Vector3::UnitX, Matrix::CreateRotationZ(Pi / 2)), Vector3::UnitY);
        // The origin first moves to (1, 0, 0) and then turns to (0, 1, 0). In the opposite order
        // the turn would leave the origin in place and the result would be (1, 0, 0).
        Matrix moveThenTurn = Matrix::CreateTranslation(1, 0, 0) * Matrix::CreateRotationZ(Pi / 2);
        ExpectNear(Vector3::Transform(Vector3::Zero, moveThenTurn), Vector3(0, 1, 0));

        // Each element is the dot product of two rows: 1 + 4 + 9 + 16 = 30 for the first, 5 + 12 +
        // 21 + 32 = 70 for the second. The values are small integers, so exact comparison holds.
        Matrix product = Counting * Matrix::Transpose(Counting);
        EXPECT_EQ(product, Matrix(30, 70, 110, 150, 70, 174, 278, 382, 110, 278, 446, 614, 150, 382, 614, 846));

        // The reference form gives the same bits as the operator.
        Matrix a = Matrix::CreateFromYawPitchRoll(0.3f, 1.1f, -0.7f) * Matrix::CreateTranslation(0.1f, -3.7f, 12.25f);
        Matrix b = Matrix::CreatePerspectiveFieldOfView(1.1f, 1.7f, 0.1f, 300.0f);
        Matrix byReference;
        Matrix::Multiply(a, b, byReference);
        ExpectBitEqual(byReference, a * b);
        ExpectBitEqual(Matrix::Multiply(a, b), a * b);
        // The target is also the left operand, so the old elements must not be overwritten while
        // they are still needed.
        Matrix accumulated = a;
        accumulated *= b;
        ExpectBitEqual(accumulated, a * b);
        EXPECT_EQ(Matrix::Identity * Counting, Counting);
        EXPECT_EQ(Counting * Matrix::Identity, Counting);
    }

    TEST(MatrixTest, ElementwiseOperators)
    {
        Matrix m = Matrix::CreateFromYawPitchRoll(0.4f, 0.1f, 2.3f) * Matrix::CreateTranslation(3, 7, 11);
        ExpectBitEqual(m / 2.0f, m * 0.5f);
        // Division by a scalar multiplies by its reciprocal, computed once. The last bit can
        // differ from dividing each element by 3, so changing the method would fail here.
        ExpectBitEqual(m / 3.0f, m * (1.0f / 3.0f));
        ExpectBitEqual(3.0f * m, m * 3.0f);
        EXPECT_EQ(Counting + Counting, Counting * 2.0f);
        EXPECT_EQ(Counting - Counting, Matrix::Zero);
        // Matrix by matrix division works element by element and has nothing to do with the
        // inverse.
        EXPECT_EQ(Counting / Counting, Matrix(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
        Matrix negated = -Matrix::Zero;
        // Negation has to flip the sign bit; computing 0 - x would give +0 for a zero element.
        EXPECT_EQ(std::bit_cast<uint32_t>(negated.M42), 0x80000000u);
        EXPECT_EQ(-Counting, Counting * -1.0f);
        EXPECT_EQ(+Counting, Counting);
        EXPECT_EQ(Matrix::Lerp(Matrix::Zero, Counting, 0.5f), Counting * 0.5f);
        // The amount is not clamped, so 2 extrapolates past the second matrix.
        EXPECT_EQ(Matrix::Lerp(Matrix::Zero, Counting, 2.0f), Counting * 2.0f);
        Matrix transposed = Matrix::Transpose(Counting);
        EXPECT_EQ(transposed.M12, 5.0f);
        EXPECT_EQ(transposed.M41, 4.0f);
        EXPECT_EQ(Matrix::Transpose(transposed), Counting);
    }

    TEST(MatrixTest, DeterminantAndInverse)
    {
        EXPECT_EQ(Counting.Determinant(), 0.0f);
        EXPECT_EQ(Matrix::CreateScale(2, 3, 4).Determinant(), 24.0f);
        Matrix general(2, 0, 1, 3, 1, 4, 0, 2, 0, 1, 5, 1, 3, 2, 1, 6);
        // Expanding along the first row: 2 * 98 + 0 + 1 * 10 - 3 * 51 = 53.
        EXPECT_EQ(general.Determinant(), 53.0f);

        Matrix inverse = Matrix::Invert(general);
        // Multiplied from both sides, as matrix products do not commute.
        ExpectNear(general * inverse, Matrix::Identity, 1e-6f);
        ExpectNear(inverse * general, Matrix::Identity, 1e-6f);
        // Element 11 of the inverse: the cofactor of element 11 over the determinant.
        EXPECT_EQ(inverse.M11, 98.0f * (1.0f / 53.0f));

        Matrix half = Matrix::Invert(Matrix::CreateScale(2));
        EXPECT_EQ(half, Matrix::CreateScale(0.5f));
        Matrix world = Matrix::CreateFromYawPitchRoll(1.0f, -0.5f, 0.25f) * Matrix::CreateTranslation(5, -6, 7);
        ExpectNear(Matrix::Invert(world) * world, Matrix::Identity, 1e-6f);
        ExpectNear(Matrix::Invert(Matrix::CreateTranslation(1, 2, 3)), Matrix::CreateTranslation(-1, -2, -3), 0);

        // Inverting a singular matrix raises no error. The division by a zero determinant spreads
        // through the result, so a caller has to look at the determinant or the elements.
        Matrix singular = Matrix::Invert(Matrix::Zero);
        EXPECT_FALSE(std::isfinite(singular.M11));
        EXPECT_FALSE(std::isfinite(singular.M44));
    }

    TEST(MatrixTest, ScaleTranslationAndRotationBuilders)
    {
        EXPECT_EQ(Matrix::CreateTranslation(Vector3(1, 2, 3)), Matrix::CreateTranslation(1, 2, 3));
        EXPECT_EQ(Matrix::CreateScale(2), Matrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1));
        EXPECT_EQ(Matrix::CreateScale(Vector3(2, 3, 4)), Matrix::CreateScale(2, 3, 4));
        // Scaling about a centre leaves a translation of centre - scale * centre: 1 - 2 = -1, 1 -
        // 3 = -2, 1 - 4 = -3. The centre itself then maps to itself.
        Matrix aroundCentre = Matrix::CreateScale(Vector3(2, 3, 4), Vector3(1, 1, 1));
        EXPECT_EQ(aroundCentre.Translation(), Vector3(-1, -2, -3));
        EXPECT_EQ(Vector3::Transform(Vector3(1, 1, 1), aroundCentre), Vector3(1, 1, 1));

        const float angle = 0.6f;
        const float s = MathHelpers::Sin(angle), c = MathHelpers::Cos(angle);
        // The sine sits above the diagonal for X and Z and below it for Y. With row vectors this
        // turns Y towards Z, Z towards X and X towards Y for a positive angle.
        EXPECT_EQ(Matrix::CreateRotationX(angle), Matrix(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1));
        EXPECT_EQ(Matrix::CreateRotationY(angle), Matrix(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1));
        EXPECT_EQ(Matrix::CreateRotationZ(angle), Matrix(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
        // The form without an axis in its name turns about Y.
        EXPECT_EQ(Matrix::CreateRotation(angle), Matrix::CreateRotationY(angle));

        // The centre of a rotation stays where it is.
        const Vector3 centre(2, -3, 5);
        ExpectNear(Vector3::Transform(centre, Matrix::CreateRotationX(angle, centre)), centre, 1e-5f);
        ExpectNear(Vector3::Transform(centre, Matrix::CreateRotationY(angle, centre)), centre, 1e-5f);
        ExpectNear(Vector3::Transform(centre, Matrix::CreateRotationZ(angle, centre)), centre, 1e-5f);
        // A point one unit along X from the centre ends one unit along Y from it after a quarter
        // turn, which checks the direction as well as the fixed point.
        ExpectNear(Vector3::Transform(centre + Vector3::UnitX, Matrix::CreateRotationZ(Pi / 2, centre)),
                   centre + Vector3::UnitY, 1e-5f);

        const Vector3 axes[] = {Vector3::UnitX, Vector3::UnitY, Vector3::UnitZ};
        const Matrix rotations[] = {Matrix::CreateRotationX(angle), Matrix::CreateRotationY(angle),
                                    Matrix::CreateRotationZ(angle)};
        // For unit axes the general formula must agree with the three special builders, signs
        // included.
        for (int i = 0; i < 3; ++i)
            ExpectNear(Matrix::CreateFromAxisAngle(axes[i], angle), rotations[i], 1e-6f);
        // The axis is not normalised: a doubled X axis scales M11 by its square.
        EXPECT_EQ(Matrix::CreateFromAxisAngle(Vector3(2, 0, 0), angle).M11, 4.0f + c * (1.0f - 4.0f));
    }

    TEST(MatrixTest, ViewAndWorldBuilders)
    {
        Matrix view = Matrix::CreateLookAt(Vector3(0, 0, 5), Vector3::Zero, Vector3::UnitY);
        EXPECT_EQ(view, Matrix::CreateTranslation(0, 0, -5));
        // The left-handed view puts the target in front at positive z: the origin maps to z = 5,
        // where the right-handed view gives -5. X changes sign along with it.
        Matrix viewLH = Matrix::CreateLookAtLH(Vector3(0, 0, 5), Vector3::Zero, Vector3::UnitY);
        EXPECT_EQ(viewLH, Matrix(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 5, 1));

        // A camera at (1, 2, 3) looking at (1, 2, -7): the target lands on the view axis, ten in front.
        Matrix offset = Matrix::CreateLookAt(Vector3(1, 2, 3), Vector3(1, 2, -7), Vector3::UnitY);
        EXPECT_EQ(Vector3::Transform(Vector3(1, 2, -7), offset), Vector3(0, 0, -10));
        // Looking along +X, the target still lands ten units down -Z, and the up direction keeps
        // its place.
        Matrix sideways = Matrix::CreateLookAt(Vector3::Zero, Vector3(10, 0, 0), Vector3::UnitY);
        ExpectNear(Vector3::Transform(Vector3(10, 0, 0), sideways), Vector3(0, 0, -10));
        ExpectNear(Vector3::Transform(Vector3(0, 3, 0), sideways), Vector3(0, 3, 0));

        // Forward has length 2 and up has length 3, yet the result is a pure translation, so both
        // are normalised and bring in no scale.
        Matrix world = Matrix::CreateWorld(Vector3(4, 5, 6), Vector3(0, 0, -2), Vector3(0, 3, 0));
        EXPECT_EQ(world, Matrix::CreateTranslation(4, 5, 6));
        Matrix turned = Matrix::CreateWorld(Vector3::Zero, Vector3::UnitX, Vector3::UnitY);
        EXPECT_EQ(turned.Forward(), Vector3::UnitX);
        // Right is forward cross up: X cross Y = Z.
        EXPECT_EQ(turned.Right(), Vector3(0, 0, 1));
        EXPECT_EQ(turned.Up(), Vector3::UnitY);
        EXPECT_EQ(turned.M44, 1.0f);
    }

    TEST(MatrixTest, ShadowFlattensOntoThePlane)
    {
        Plane ground(Vector3(0, 1, 0), 0);
        // W = 0 makes the light a direction. Here d = 1, so the diagonal keeps 1 except for M22 =
        // 1 - 1 = 0, which removes the height.
        Matrix sun = Matrix::CreateShadow(Vector4(0, 1, 0, 0), ground);
        EXPECT_EQ(sun, Matrix(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
        Matrix lamp = Matrix::CreateShadow(Vector4(0, 10, 0, 1), ground);
        Vector4 shadow = Vector4::Transform(Vector4(1, 5, 0, 1), lamp);
        EXPECT_EQ(shadow.Y, 0.0f);
        // The lamp hangs at height 10 and the point at height 5, x = 1. X becomes 10 and W becomes
        // 10 - 5 = 5, giving 2: halfway up, the shadow falls twice as far out.
        EXPECT_EQ(shadow.X / shadow.W, 2.0f);
        // d ignores the plane's D and the light's W; every element is -P_i * L_j plus d on the diagonal.
        Matrix general = Matrix::CreateShadow(Vector4(1, 2, 3, 4), Plane(Vector3(2, 0, 1), 5));
        // d = 2 * 1 + 0 * 2 + 1 * 3 = 5. Including D and W would add 5 * 4 and give 25.
        EXPECT_EQ(general, Matrix(5 - 2, -4, -6, -8, 0, 5, 0, 0, -1, -2, 5 - 3, -4, -5, -10, -15, 5 - 20));
    }

    TEST(MatrixTest, ProjectionsMapNearToZeroAndFarToOne)
    {
        Matrix fov = Matrix::CreatePerspectiveFieldOfView(Pi / 2, 1, 1, 100);
        // Depth is exactly 0 at the near distance and 1 at the far one. The right-handed camera
        // sees points at negative z, the left-handed one at positive z.
        EXPECT_EQ(Depth(fov, Vector3(0, 0, -1)), 0.0f);
        EXPECT_NEAR(Depth(fov, Vector3(0, 0, -100)), 1.0f, 1e-6f);
        // Puts -z into W, so the later division shrinks things with distance in front of the
        // camera.
        EXPECT_EQ(fov.M34, -1.0f);
        EXPECT_EQ(fov.M44, 0.0f);
        EXPECT_NEAR(fov.M11, 1.0f, 1e-6f);
        Matrix fovLH = Matrix::CreatePerspectiveFieldOfViewLH(Pi / 2, 2, 1, 100);
        EXPECT_EQ(Depth(fovLH, Vector3(0, 0, 1)), 0.0f);
        EXPECT_NEAR(Depth(fovLH, Vector3(0, 0, 100)), 1.0f, 1e-6f);
        // Aspect is width over height, here 2, and it reduces the horizontal scale only.
        EXPECT_EQ(fovLH.M11, fovLH.M22 / 2);

        // M11 = 2 * near / width = 2 / 4 and M22 = 2 / 2. M33 = far / (near - far) and M43 = near
        // * far / (near - far) are both 11 / -10 only because near is 1.
        EXPECT_EQ(Matrix::CreatePerspective(4, 2, 1, 11),
                  Matrix(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 11.0f / -10.0f, -1, 0, 0, 11.0f / -10.0f, 0));
        EXPECT_EQ(Matrix::CreatePerspectiveLH(4, 2, 1, 11),
                  Matrix(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 11.0f / 10.0f, 1, 0, 0, 11.0f / -10.0f, 0));
        // The window runs from -1 to 3, so its middle is off the axis: M31 = (-1 + 3) / (3 + 1) =
        // 0.5. Vertically it is symmetric and M32 stays 0.
        Matrix offCentre = Matrix::CreatePerspectiveOffCenter(-1, 3, -2, 2, 2, 8);
        EXPECT_EQ(offCentre, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 8.0f / -6.0f, -1, 0, 0, 16.0f / -6.0f, 0));
        Matrix offCentreLH = Matrix::CreatePerspectiveOffCenterLH(-1, 3, -2, 2, 2, 8);
        EXPECT_EQ(offCentreLH, Matrix(1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 8.0f / 6.0f, 1, 0, 0, 16.0f / -6.0f, 0));
        EXPECT_EQ(Depth(offCentre, Vector3(0, 0, -2)), 0.0f);
        EXPECT_NEAR(Depth(offCentre, Vector3(0, 0, -8)), 1.0f, 1e-6f);

        Matrix ortho = Matrix::CreateOrthographic(2, 4, 1, 11);
        EXPECT_EQ(ortho, Matrix(1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1.0f / -10.0f, 0, 0, 0, 1.0f / -10.0f, 1));
        // W stays 1 in an orthographic projection, so the depth can be read without a division.
        EXPECT_EQ(Vector3::Transform(Vector3(0, 0, -1), ortho).Z, 0.0f);
        EXPECT_NEAR(Vector3::Transform(Vector3(0, 0, -11), ortho).Z, 1.0f, 1e-6f);
        Matrix orthoLH = Matrix::CreateOrthographicLH(2, 4, 1, 11);
        EXPECT_EQ(orthoLH.M33, 0.1f);
        EXPECT_EQ(orthoLH.M43, 1.0f / -10.0f);
        EXPECT_NEAR(Vector3::Transform(Vector3(0, 0, 11), orthoLH).Z, 1.0f, 1e-6f);

        Matrix orthoOff = Matrix::CreateOrthographicOffCenter(0, 4, 0, 2, 1, 11);
        EXPECT_EQ(orthoOff, Matrix(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.0f / -10.0f, 0, -1, -1, 1.0f / -10.0f, 1));
        // The upper right corner of the window at the near distance maps to (1, 1, 0): 4 * 0.5 - 1
        // = 1 and 2 * 1 - 1 = 1.
        EXPECT_EQ(Vector3::Transform(Vector3(4, 2, -1), orthoOff), Vector3(1, 1, 0));
        Matrix orthoOffLH = Matrix::CreateOrthographicOffCenterLH(0, 4, 0, 2, 1, 11);
        EXPECT_EQ(orthoOffLH.M33, 0.1f);
        EXPECT_EQ(orthoOffLH.M41, -1.0f);

        // x and y scaled, then moved; z and w left alone.
        Matrix scaleMove = Matrix::CreateScaleTranslation(2, -3, 5, 7);
        EXPECT_EQ(scaleMove, Matrix(2, 0, 0, 0, 0, -3, 0, 0, 0, 0, 1, 0, 5, 7, 0, 1));
        // The scale comes before the move: 1 * 2 + 5 = 7 and 1 * -3 + 7 = 4.
        EXPECT_EQ(Vector3::Transform(Vector3(1, 1, 4), scaleMove), Vector3(7, 4, 4));

        // Degenerate arguments are not checked.
        EXPECT_FALSE(std::isfinite(Matrix::CreateOrthographic(0, 1, 1, 2).M11));
        // Equal near and far distances divide 5 by 0.
        EXPECT_FALSE(std::isfinite(Matrix::CreatePerspective(1, 1, 5, 5).M33));
    }
} // namespace MatrixTests
