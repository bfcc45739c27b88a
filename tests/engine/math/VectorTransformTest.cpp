/*
 * Tests how vectors pass through matrices and quaternions, singly, by reference and over array
 * ranges. Vectors are rows multiplied from the left, so the fourth matrix row is the translation:
 * points add it and normals leave it out. The single transform is checked first with numbers
 * worked out by hand and then serves as the reference for the array forms, which must match it bit
 * for bit. The array tests also fix the order of work, one element read and stored before the
 * next, because overlapping ranges and partly written results depend on it.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace VectorTransformTests
{
    using namespace Engine;

    namespace
    {
        const float NaN = std::numeric_limits<float>::quiet_NaN();

        // A general matrix whose fourth column is NaN: the point and normal transforms of Vector2 and
        // Vector3 never read it.
        Matrix WithNaNFourthColumn()
        {
            // The values are listed row by row, so 10, 20, 30 is the translation row. If a NaN
            // entered a sum, the result would be NaN and fail the comparison.
            return Matrix(1, 2, 3, NaN, 4, 5, 6, NaN, 7, 8, 9, NaN, 10, 20, 30, NaN);
        }

        // Allows an absolute error per component, for results that go through sine and cosine and
        // so are rarely exact.
        void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
        {
            EXPECT_NEAR(actual.X, expected.X, tolerance);
            EXPECT_NEAR(actual.Y, expected.Y, tolerance);
            EXPECT_NEAR(actual.Z, expected.Z, tolerance);
        }
    } // namespace

    TEST(VectorTransformTest, PointAndNormalTransformsUseRowsOneToFour)
    {
        Matrix translation = Matrix::CreateTranslation(10, 20, 30);
        EXPECT_EQ(Vector3::Transform(Vector3(1, 2, 3), translation), Vector3(11, 22, 33));
        EXPECT_EQ(Vector3::TransformNormal(Vector3(1, 2, 3), translation), Vector3(1, 2, 3));
        // A Vector2 is treated as having Z = 0, and the Z of the result is dropped.
        EXPECT_EQ(Vector2::Transform(Vector2(1, 1), translation), Vector2(11, 21));
        EXPECT_EQ(Vector2::TransformNormal(Vector2(1, 1), translation), Vector2(1, 1));

        Matrix m = WithNaNFourthColumn();
        // (1, 1, 1): ((1 + 4) + 7) + 10 and so on.
        EXPECT_EQ(Vector3::Transform(Vector3(1, 1, 1), m), Vector3(22, 35, 48));
        EXPECT_EQ(Vector3::TransformNormal(Vector3(1, 1, 1), m), Vector3(12, 15, 18));
        // X is 1 + 4 + 10 = 15 and Y is 2 + 5 + 20 = 27; the third row plays no part.
        EXPECT_EQ(Vector2::Transform(Vector2(1, 1), m), Vector2(15, 27));
        // X is 1 - 4 and Y is 2 - 5; the translation row is left out.
        EXPECT_EQ(Vector2::TransformNormal(Vector2(1, -1), m), Vector2(-3, -3));
    }

    TEST(VectorTransformTest, Vector4TransformIgnoresTheInputW)
    {
        Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        Vector4 a = Vector4::Transform(Vector4(1, 2, 3, 0), m);
        Vector4 b = Vector4::Transform(Vector4(1, 2, 3, 7), m);
        // W counts as 1 whatever the input holds, so 0 and 7 give the same result.
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.W, ((m.M14 + 2 * m.M24) + 3 * m.M34) + m.M44);
        // X is 1 * 1 + 2 * 5 + 3 * 9 + 13 = 51, with the translation row added once.
        EXPECT_EQ(a, Vector4(51, 58, 65, 72));
        Vector4 byReference;
        // A NaN in W would spread to the result if it were multiplied in, even by 0.
        Vector4::Transform(Vector4(1, 2, 3, NaN), m, byReference);
        EXPECT_EQ(byReference, a);
    }

    TEST(VectorTransformTest, ReferenceFormsMayWriteOverTheirInput)
    {
        // The rotation mixes X and Y, so storing the new X before Y is computed would give a
        // visibly different Y.
        Matrix m = Matrix::CreateRotationZ(0.5f) * Matrix::CreateTranslation(1, 2, 3);
        Vector3 v(1, 2, 3);
        Vector3 expected = Vector3::Transform(v, m);
        // Source and target are the same object; the components have to be read before the first
        // one is written.
        Vector3::Transform(v, m, v);
        EXPECT_EQ(v, expected);
        Vector3 n(1, 2, 3);
        Vector3::TransformNormal(n, m, n);
        EXPECT_EQ(n, Vector3::TransformNormal(Vector3(1, 2, 3), m));
        Vector2 w(4, 5);
        Vector2::Transform(w, m, w);
        EXPECT_EQ(w, Vector2::Transform(Vector2(4, 5), m));

        Quaternion q = Quaternion::CreateFromAxisAngle(Vector3::UnitY, 0.7f);
        Vector3 r(1, 2, 3);
        Vector3::Transform(r, q, r);
        EXPECT_EQ(r, Vector3::Transform(Vector3(1, 2, 3), q));
    }

    TEST(VectorTransformTest, QuaternionRotationMatchesItsMatrix)
    {
        const float pi = MathHelpers::Pi;
        // A positive angle about Z takes +X to +Y, and the next check takes +Z to +X about Y.
        ExpectNear(Vector3::Transform(Vector3::UnitX, Quaternion::CreateFromAxisAngle(Vector3::UnitZ, pi / 2)),
                   Vector3::UnitY);
        ExpectNear(Vector3::Transform(Vector3::UnitZ, Quaternion::CreateFromAxisAngle(Vector3::UnitY, pi / 2)),
                   Vector3::UnitX);
        // The identity is compared without a tolerance, so it must not add any rounding.
        EXPECT_EQ(Vector3::Transform(Vector3(1, 2, 3), Quaternion::Identity), Vector3(1, 2, 3));

        const Quaternion rotations[] = {Quaternion::CreateFromYawPitchRoll(0.3f, -1.2f, 2.0f),
                                        Quaternion::CreateFromAxisAngle(Vector3::Normalize(Vector3(1, 2, 3)), 2.5f),
                                        Quaternion::CreateFromAxisAngle(Vector3::UnitX, -0.4f)};
        for (const Quaternion& q : rotations)
        {
            Vector3 v(0.5f, -2.0f, 4.0f);
            // The quaternion and its matrix reach the result through different arithmetic, so the
            // tolerance is wider here.
            ExpectNear(Vector3::Transform(v, q), Vector3::Transform(v, q.ToMatrix()), 1e-5f);
            Vector2 w(0.5f, -2.0f);
            Vector2 planar = Vector2::Transform(w, q);
            // The planar form must agree with rotating (X, Y, 0) in space and dropping Z, even
            // when the rotation tilts the vector out of the plane.
            Vector3 spatial = Vector3::Transform(Vector3(w, 0), q);
            EXPECT_NEAR(planar.X, spatial.X, 1e-6f);
            EXPECT_NEAR(planar.Y, spatial.Y, 1e-6f);
            Vector2 byReference;
            Vector2::Transform(w, q, byReference);
            EXPECT_EQ(byReference, planar);
        }
    }

    TEST(VectorTransformTest, ArrayFormsTransformRangesInPlaceOrBetweenArrays)
    {
        Matrix m = Matrix::CreateTranslation(1, 0, 0);
        std::vector<Vector3> source = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
        std::vector<Vector3> destination(5, Vector3(-1));
        // The arguments are source and first index, matrix, destination and first index, then the
        // count. Source elements 1 to 3 land in slots 2 to 4, and the fill value -1 shows that
        // slots 0 and 1 stay untouched.
        Vector3::Transform(source, 1, m, destination, 2, 3);
        EXPECT_EQ(destination, (std::vector<Vector3>{Vector3(-1), Vector3(-1), {2, 1, 1}, {3, 2, 2}, {4, 3, 3}}));

        Vector3::TransformNormal(source, 0, Matrix::CreateScale(2), source, 0, 4);
        EXPECT_EQ(source, (std::vector<Vector3>{{0, 0, 0}, {2, 2, 2}, {4, 4, 4}, {6, 6, 6}}));

        // One array, destination one step ahead: each element is read after the previous one was stored.
        std::vector<Vector2> chain = {{0, 0}, {9, 9}, {9, 9}, {9, 9}};
        // Slot 0 moves to slot 1 as (1, 0), which is then read to give (2, 0), and so on. The 9s
        // are overwritten before they are read; a copy taken up front would have let them through.
        Vector2::Transform(chain, 0, m, chain, 1, 3);
        EXPECT_EQ(chain, (std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

        std::vector<Vector4> four = {{1, 2, 3, 0}, {1, 1, 1, 1}};
        std::vector<Vector4> fourOut(2);
        Vector4::Transform(four, 0, m, fourOut, 0, 2);
        // The source W is 0, yet the translation applies and the result has W = 1.
        EXPECT_EQ(fourOut[0], Vector4(2, 2, 3, 1));
        EXPECT_EQ(fourOut[1], Vector4(2, 1, 1, 1));

        std::vector<Vector2> normals = {{1, 2}};
        Vector2::TransformNormal(normals, 0, Matrix::CreateScale(3), normals, 0, 1);
        EXPECT_EQ(normals[0], Vector2(3, 6));
    }

    TEST(VectorTransformTest, ArrayFormsGiveTheSameBitsAsSingleTransforms)
    {
        // Uneven angles, scales and offsets make rounding likely, so a different order of
        // additions would tend to show up in the last bits.
        const Matrix m = Matrix::CreateFromYawPitchRoll(0.7f, -0.3f, 1.9f) * Matrix::CreateScale(1.5f, 0.25f, 3) *
                         Matrix::CreateTranslation(-7.125f, 3.3f, 1e5f);
        std::vector<Vector3> points;
        // 23 is not a multiple of 2, 4 or 8, so work done in blocks of such a size would also have
        // to handle a remainder.
        for (int i = 0; i < 23; ++i)
            points.emplace_back(i * 0.37f - 3, 1.0f / (i + 1), i * i * -0.91f);

        // Element-by-element reference: read element i only after element i - 1 was stored.
        auto reference = [&m](std::vector<Vector3> array, int from, int to, int count, bool normal)
        {
            // The array comes in by value, so the caller's points stay unchanged and the modified
            // copy is returned.
            for (int i = 0; i < count; ++i)
                array[to + i] =
                    normal ? Vector3::TransformNormal(array[from + i], m) : Vector3::Transform(array[from + i], m);
            return array;
        };
        // Comparing memory is stricter than ==, which takes -0 and 0 as equal and never matches a
        // NaN.
        auto sameBits = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b)
        { return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0; };
        // Separate arrays, in place, and one array overlapping itself ahead of and behind the source.
        const struct
        {
            // Start in the source, start in the destination and number of elements; both ranges
            // must end within the 23 points, as in 5 + 18 = 23.
            int from, to, count;
        } ranges[] = {{0, 0, 23}, {1, 1, 21}, {0, 3, 20}, {5, 2, 18}, {0, 1, 22}, {2, 0, 9}};
        for (auto r : ranges)
            for (bool normal : {false, true})
            {
                // A fresh copy per run, since the transform overwrites its own source.
                std::vector<Vector3> inPlace = points;
                if (normal)
                    Vector3::TransformNormal(inPlace, r.from, m, inPlace, r.to, r.count);
                else
                    Vector3::Transform(inPlace, r.from, m, inPlace, r.to, r.count);
                // The whole arrays are compared, so elements outside the target range must have
                // kept their old bits.
                EXPECT_TRUE(sameBits(inPlace, reference(points, r.from, r.to, r.count, normal)))
                    << r.from << " " << r.to;

                std::vector<Vector3> separate(points.size(), Vector3(-1));
                if (normal)
                    Vector3::TransformNormal(points, r.from, m, separate, r.to, r.count);
                else
                    Vector3::Transform(points, r.from, m, separate, r.to, r.count);
                for (int i = 0; i < r.count; ++i)
                {
                    // With separate arrays the source is never overwritten, so the expected value
                    // can be read straight from points.
                    Vector3 expected = normal ? Vector3::TransformNormal(points[r.from + i], m)
                                              : Vector3::Transform(points[r.from + i], m);
                    EXPECT_EQ(std::memcmp(&separate[r.to + i], &expected, sizeof(Vector3)), 0) << i;
                }
            }
    }

    TEST(VectorTransformTest, ArrayFormsCheckEveryIndex)
    {
        Matrix m = Matrix::CreateTranslation(1, 1, 1);
        std::vector<Vector3> source = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};

        // Destination too short: the elements that fit are written, then the error.
        std::vector<Vector3> shortDestination(3, Vector3(-1));
        // Slots 1 and 2 take the first two elements; the third would go to index 3 of an array of
        // three.
        EXPECT_THROW(Vector3::Transform(source, 0, m, shortDestination, 1, 4), IndexOutOfRangeException);
        EXPECT_EQ(shortDestination, (std::vector<Vector3>{Vector3(-1), {1, 1, 1}, {2, 2, 2}}));

        // Source runs out after two elements.
        std::vector<Vector3> destination(4, Vector3(-1));
        // Elements 2 and 3 exist and are written unshifted, because normals ignore the
        // translation; index 4 then throws.
        EXPECT_THROW(Vector3::TransformNormal(source, 2, m, destination, 0, 3), IndexOutOfRangeException);
        EXPECT_EQ(destination, (std::vector<Vector3>{{2, 2, 2}, {3, 3, 3}, Vector3(-1), Vector3(-1)}));

        // A negative start fails before anything is written.
        std::vector<Vector3> untouched(4, Vector3(-1));
        // The start index may be bad on either side, and each case is tried alone with the other
        // index valid.
        EXPECT_THROW(Vector3::Transform(source, -1, m, untouched, 0, 2), IndexOutOfRangeException);
        EXPECT_THROW(Vector3::Transform(source, 0, m, untouched, -1, 2), IndexOutOfRangeException);
        EXPECT_EQ(untouched, std::vector<Vector3>(4, Vector3(-1)));

        // Index sums wrap at 32 bits and are then out of range.
        std::vector<Vector4> four(2);
        EXPECT_THROW(Vector4::Transform(four, 2147483647, m, four, 0, 2), IndexOutOfRangeException);
        std::vector<Vector2> two(2);
        EXPECT_THROW(Vector2::Transform(two, 0, m, two, 1, 2), IndexOutOfRangeException);
        // Slot 1 received the transformed (0, 0) before index 2 threw, so a caller that catches
        // the error can find a partly changed array.
        EXPECT_EQ(two[1], Vector2(1, 1));

        // A count of zero or less does nothing, whatever the indices.
        EXPECT_NO_THROW(Vector3::Transform(source, 99, m, untouched, -5, 0));
        // The count has to be looked at before the indices, because 99 and -5 would both be out of
        // range.
        EXPECT_NO_THROW(Vector3::Transform(source, 99, m, untouched, -5, -3));
        EXPECT_EQ(untouched, std::vector<Vector3>(4, Vector3(-1)));
    }
} // namespace VectorTransformTests
