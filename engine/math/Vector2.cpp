/*
 * Implements the parts of Vector2 that need the full Matrix, Quaternion or Point2 types, along
 * with normalising, clamping and text. Two local helpers hold the matrix formulas, and the value,
 * reference and array forms all go through them, so one point gets the same formula in each form.
 * The quaternion forms share one rotation in the same way.
 */
#include "engine/math/Vector2.h"

#include "engine/math/ArrayTransform.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point2.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    namespace Detail
    {
        void ThrowIndexOutOfRange() { throw IndexOutOfRangeException("Index was outside the bounds of the array."); }
    }

    Vector2::Vector2(const Point2& p) : X(static_cast<float>(p.X)), Y(static_cast<float>(p.Y)) {}

    std::string Vector2::ToString() const { return ValueText::Join(X, Y); }

    bool Vector2::Equals(const std::any& other) const
    {
        const Vector2* v = std::any_cast<Vector2>(&other);
        return v != nullptr && Equals(*v);
    }

    Vector2 Vector2::Normalize(const Vector2& v)
    {
        float length = v.Length();
        // Written as length > 0 so that NaN fails the test too. A vector so short that its squares
        // underflow to zero also ends up as UnitX.
        return length > 0.0f ? v / length : UnitX;
    }

    Vector2 Vector2::ClampLength(const Vector2& v, float max)
    {
        float lengthSquared = v.LengthSquared();
        // Comparing squares saves the root when nothing is clamped. For (3, 4) and max 2, 25 > 4
        // gives the factor 2 / 5, so the result is (1.2, 1.6).
        return lengthSquared > max * max ? v * (max / MathHelpers::Sqrt(lengthSquared)) : v;
    }

    namespace
    {
        // Treats v as (X, Y, 0, 1): the fourth row adds the translation. The matrix's third and
        // fourth columns are not read, so there is no perspective divide.
        inline Vector2 PointTransform(const Vector2& v, const Matrix& m)
        {
            return {(v.X * m.M11 + v.Y * m.M21) + m.M41, (v.X * m.M12 + v.Y * m.M22) + m.M42};
        }

        // Leaves out M41 and M42, so translation has no effect; the result is not renormalised.
        inline Vector2 NormalTransform(const Vector2& v, const Matrix& m)
        {
            return {v.X * m.M11 + v.Y * m.M21, v.X * m.M12 + v.Y * m.M22};
        }
    }

    Vector2 Vector2::Transform(const Vector2& v, const Matrix& m) { return PointTransform(v, m); }

    void Vector2::Transform(const Vector2& v, const Matrix& m, Vector2& result) { result = PointTransform(v, m); }

    void Vector2::Transform(std::span<const Vector2> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector2> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(source, sourceIndex, destination, destinationIndex, count,
            [&m](const Vector2& v) { return PointTransform(v, m); });
    }

    Vector2 Vector2::TransformNormal(const Vector2& v, const Matrix& m) { return NormalTransform(v, m); }

    void Vector2::TransformNormal(const Vector2& v, const Matrix& m, Vector2& result) { result = NormalTransform(v, m); }

    void Vector2::TransformNormal(std::span<const Vector2> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector2> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(source, sourceIndex, destination, destinationIndex, count,
            [&m](const Vector2& v) { return NormalTransform(v, m); });
    }

    // Rotates (X, Y, 0) and drops the resulting Z. For a quarter turn about Z, with Z and W both
    // about 0.7071, wz2 and zz2 are about 1, so (1, 0) becomes (0, 1).
    Vector2 Vector2::Transform(const Vector2& v, const Quaternion& q)
    {
        float x2 = q.X + q.X;
        float y2 = q.Y + q.Y;
        float z2 = q.Z + q.Z;
        float wz2 = q.W * z2;
        float xx2 = q.X * x2;
        float xy2 = q.X * y2;
        float yy2 = q.Y * y2;
        float zz2 = q.Z * z2;
        return {v.X * ((1.0f - yy2) - zz2) + v.Y * (xy2 - wz2), v.X * (xy2 + wz2) + v.Y * ((1.0f - xx2) - zz2)};
    }

    void Vector2::Transform(const Vector2& v, const Quaternion& q, Vector2& result) { result = Transform(v, q); }
}
