/*
 * Implements Vector3's conversions, normalising, matrix transforms and quaternion rotation. Single
 * transforms use two scalar helpers, one with translation and one without. The array forms give
 * TransformArray both a per-element function and a range function; the range function compares the
 * two memory ranges and picks either four-point vector blocks or a plain forward loop. Both paths
 * must give the same bits as the scalar helpers, so a change to the order of operations in one has
 * to be made in the other.
 */
#include "engine/math/Vector3.h"

#include <cstdint>
#include <cstring>

#include "engine/math/ArrayTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    // Integers beyond 2^24 in magnitude may not fit a float exactly and are then rounded.
    Vector3::Vector3(const Point3& p)
        : X(static_cast<float>(p.X)), Y(static_cast<float>(p.Y)), Z(static_cast<float>(p.Z))
    {
    }

    // Maps a channel value of 255 to 1 and 0 to 0; alpha is not read.
    Vector3::Vector3(const Color& c)
        : X(static_cast<float>(c.R()) / 255.0f), Y(static_cast<float>(c.G()) / 255.0f), Z(static_cast<float>(c.B()) / 255.0f)
    {
    }

    std::string Vector3::ToString() const { return ValueText::Join(X, Y, Z); }

    bool Vector3::Equals(const std::any& other) const
    {
        // The pointer form of any_cast returns null for an empty any or another type, where the
        // reference form would throw.
        const Vector3* v = std::any_cast<Vector3>(&other);
        return v != nullptr && Equals(*v);
    }

    Vector3 Vector3::Normalize(const Vector3& v)
    {
        float length = v.Length();
        // Zero and NaN lengths both fail the test and give UnitX, so the division never sees a
        // zero length.
        return length > 0.0f ? v / length : UnitX;
    }

    Vector3 Vector3::ClampLength(const Vector3& v, float max)
    {
        float lengthSquared = v.LengthSquared();
        // For (2, 3, 6) and max 3.5, 49 > 12.25 gives the factor 3.5 / 7, so the result is (1,
        // 1.5, 3). max must not be negative, or the factor would reverse the vector.
        return lengthSquared > max * max ? v * (max / MathHelpers::Sqrt(lengthSquared)) : v;
    }

    namespace
    {
        // Row vector times matrix with an implied fourth component of 1. The fourth column is not
        // read, so no perspective divide takes place. The parentheses fix the rounding order that
        // TransformBlocks repeats.
        inline Vector3 PointTransform(const Vector3& v, const Matrix& m)
        {
            return {((v.X * m.M11 + v.Y * m.M21) + v.Z * m.M31) + m.M41, ((v.X * m.M12 + v.Y * m.M22) + v.Z * m.M32) + m.M42,
                ((v.X * m.M13 + v.Y * m.M23) + v.Z * m.M33) + m.M43};
        }

        // The same sum without the fourth row, so directions ignore translation; the result is not
        // renormalised.
        inline Vector3 NormalTransform(const Vector3& v, const Matrix& m)
        {
            return {(v.X * m.M11 + v.Y * m.M21) + v.Z * m.M31, (v.X * m.M12 + v.Y * m.M22) + v.Z * m.M32,
                (v.X * m.M13 + v.Y * m.M23) + v.Z * m.M33};
        }

        // The in-range case of the array forms, four points (twelve floats, three vectors) at a time.
        // Each lane computes ((x * M1c + y * M2c) + z * M3c) [+ M4c] for its own component: the same
        // operations in the same order as the single transform, so the results are the same bits.
        typedef float Float4 __attribute__((vector_size(16)));

        // Copies through memcpy because a Vector3 array need not have the 16-byte alignment that a
        // Float4 access through a pointer would assume.
        inline Float4 Load4(const float* p)
        {
            Float4 v;
            std::memcpy(&v, p, sizeof(v));
            return v;
        }

        inline void Store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof(v)); }

        // Relies on Vector3 being three packed floats, since it walks the array as one run of
        // floats. The ranges must be identical or disjoint, which TransformRange checks first.
        // With count 10, two blocks handle points 0 to 7 and the scalar loop handles 8 and 9.
        template <bool Translate>
        void TransformBlocks(const Vector3* from, Vector3* to, int32_t count, const Matrix& m)
        {
            // Lane coefficients for the outputs X0 Y0 Z0 X1 | Y1 Z1 X2 Y2 | Z2 X3 Y3 Z3.
            const Float4 x0 = {m.M11, m.M12, m.M13, m.M11}, y0 = {m.M21, m.M22, m.M23, m.M21};
            const Float4 z0 = {m.M31, m.M32, m.M33, m.M31}, t0 = {m.M41, m.M42, m.M43, m.M41};
            // Twelve outputs fill three registers of four, so each register starts one component
            // later than the one before: this one begins with Y and therefore with column 2.
            const Float4 x1 = {m.M12, m.M13, m.M11, m.M12}, y1 = {m.M22, m.M23, m.M21, m.M22};
            const Float4 z1 = {m.M32, m.M33, m.M31, m.M32}, t1 = {m.M42, m.M43, m.M41, m.M42};
            const Float4 x2 = {m.M13, m.M11, m.M12, m.M13}, y2 = {m.M23, m.M21, m.M22, m.M23};
            const Float4 z2 = {m.M33, m.M31, m.M32, m.M33}, t2 = {m.M43, m.M41, m.M42, m.M43};
            const float* in = &from->X;
            float* out = &to->X;
            int32_t i = 0;
            for (; i + 4 <= count; i += 4, in += 12, out += 12)
            {
                // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3 (point index after the letter).
                const Float4 a = Load4(in), b = Load4(in + 4), c = Load4(in + 8);
                // Shuffle indices 0 to 3 pick from the first operand and 4 to 7 from the second.
                // Here 0, 0, 0, 3 gives x0 x0 x0 x1, and 1, 1, 1, 4 gives y0 y0 y0 y1, because
                // index 4 is b's first lane.
                Float4 r0 = __builtin_shufflevector(a, a, 0, 0, 0, 3) * x0 + __builtin_shufflevector(a, b, 1, 1, 1, 4) * y0;
                r0 = r0 + __builtin_shufflevector(a, b, 2, 2, 2, 5) * z0;
                // Lanes Y1 Z1 X2 Y2 need the inputs of point 1 twice, then those of point 2 twice.
                Float4 r1 = __builtin_shufflevector(a, b, 3, 3, 6, 6) * x1 + __builtin_shufflevector(b, b, 0, 0, 3, 3) * y1;
                r1 = r1 + __builtin_shufflevector(b, c, 1, 1, 4, 4) * z1;
                // Lane Z2 finishes point 2; the other three lanes are point 3.
                Float4 r2 = __builtin_shufflevector(b, c, 2, 5, 5, 5) * x2 + __builtin_shufflevector(b, c, 3, 6, 6, 6) * y2;
                r2 = r2 + __builtin_shufflevector(c, c, 0, 3, 3, 3) * z2;
                if constexpr (Translate)
                {
                    // Translation is added last, as in PointTransform; adding it earlier would
                    // round differently.
                    r0 = r0 + t0;
                    r1 = r1 + t1;
                    r2 = r2 + t2;
                }
                // All twelve inputs are already loaded, so storing over them in place loses
                // nothing.
                Store4(out, r0);
                Store4(out + 4, r1);
                Store4(out + 8, r2);
            }
            // Up to three leftover points; i carries on from the blocks.
            for (; i < count; ++i)
                to[i] = Translate ? PointTransform(from[i], m) : NormalTransform(from[i], m);
        }

        template <bool Translate>
        void TransformRange(const Vector3* from, Vector3* to, int32_t count, const Matrix& m)
        {
            // Compared as integers because relational comparison of pointers into different arrays
            // has no specified result.
            const uintptr_t fromBegin = reinterpret_cast<uintptr_t>(from);
            const uintptr_t toBegin = reinterpret_cast<uintptr_t>(to);
            // count must not be negative, or the cast would give a huge size. Four vectors take 48
            // bytes: from address 1000, a destination at 1048 is disjoint, while one at 1012
            // overlaps.
            const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(Vector3);
            // A block reads its four points before it stores them, so the same range in place is fine too;
            // ranges that overlap at an offset need the strict element order.
            if (fromBegin == toBegin || fromBegin + bytes <= toBegin || toBegin + bytes <= fromBegin)
            {
                TransformBlocks<Translate>(from, to, count, m);
                return;
            }
            // With the destination one element ahead, element 1 is read after the result for
            // element 0 has overwritten it. A block would have read the old value instead and
            // given a different result.
            for (int32_t i = 0; i < count; ++i)
                to[i] = Translate ? PointTransform(from[i], m) : NormalTransform(from[i], m);
        }
    }

    Vector3 Vector3::Transform(const Vector3& v, const Matrix& m) { return PointTransform(v, m); }

    void Vector3::Transform(const Vector3& v, const Matrix& m, Vector3& result) { result = PointTransform(v, m); }

    void Vector3::Transform(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector3> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(
            source, sourceIndex, destination, destinationIndex, count, [&m](const Vector3& v) { return PointTransform(v, m); },
            [&m](const Vector3* from, Vector3* to, int32_t n) { TransformRange<true>(from, to, n, m); });
    }

    Vector3 Vector3::TransformNormal(const Vector3& v, const Matrix& m) { return NormalTransform(v, m); }

    void Vector3::TransformNormal(const Vector3& v, const Matrix& m, Vector3& result) { result = NormalTransform(v, m); }

    void Vector3::TransformNormal(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector3> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(
            source, sourceIndex, destination, destinationIndex, count, [&m](const Vector3& v) { return NormalTransform(v, m); },
            [&m](const Vector3* from, Vector3* to, int32_t n) { TransformRange<false>(from, to, n, m); });
    }

    // Expands the rotation matrix of a unit quaternion from doubled products, each computed once.
    // For a half turn about X, q = (1, 0, 0, 0), xx2 is 2, so (0, 1, 0) becomes (0, -1, 0). A
    // quaternion that is not of unit length does not give a pure rotation.
    Vector3 Vector3::Transform(const Vector3& v, const Quaternion& q)
    {
        float x2 = q.X + q.X;
        float y2 = q.Y + q.Y;
        float z2 = q.Z + q.Z;
        float wx2 = q.W * x2;
        float wy2 = q.W * y2;
        float wz2 = q.W * z2;
        float xx2 = q.X * x2;
        float xy2 = q.X * y2;
        float xz2 = q.X * z2;
        float yy2 = q.Y * y2;
        float yz2 = q.Y * z2;
        float zz2 = q.Z * z2;
        return {(v.X * ((1.0f - yy2) - zz2) + v.Y * (xy2 - wz2)) + v.Z * (xz2 + wy2),
            (v.X * (xy2 + wz2) + v.Y * ((1.0f - xx2) - zz2)) + v.Z * (yz2 - wx2),
            (v.X * (xz2 - wy2) + v.Y * (yz2 + wx2)) + v.Z * ((1.0f - xx2) - yy2)};
    }

    // The rotated value is complete before the assignment, so result may refer to v itself.
    void Vector3::Transform(const Vector3& v, const Quaternion& q, Vector3& result) { result = Transform(v, q); }
}
