/*
 * Defines the Vector4 members that need Color, Matrix or the array and text helpers. The three
 * Transform overloads share one PointTransform, so a single vector and an array element get the
 * same arithmetic. Each call works only on its arguments and keeps no state.
 */
#include "engine/math/Vector4.h"

#include "engine/math/ArrayTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    Vector4::Vector4(const Color& c)
        : X(static_cast<float>(c.R()) / 255.0f), Y(static_cast<float>(c.G()) / 255.0f), Z(static_cast<float>(c.B()) / 255.0f),
          W(static_cast<float>(c.A()) / 255.0f)
    {
    }

    std::string Vector4::ToString() const { return ValueText::Join(X, Y, Z, W); }

    bool Vector4::Equals(const std::any& other) const
    {
        // The pointer form of any_cast returns null for an empty any or another type instead of
        // throwing.
        const Vector4* v = std::any_cast<Vector4>(&other);
        return v != nullptr && Equals(*v);
    }

    Vector4 Vector4::Normalize(const Vector4& v)
    {
        float length = v.Length();
        return length > 0.0f ? v / length : UnitX;
    }

    Vector4 Vector4::ClampLength(const Vector4& v, float max)
    {
        float lengthSquared = v.LengthSquared();
        // W is scaled too: with max = 5, (6, 8, 0, 2) has a squared length of 100 > 25 and becomes
        // (3, 4, 0, 1).
        return lengthSquared > max * max ? v * (max / MathHelpers::Sqrt(lengthSquared)) : v;
    }

    namespace
    {
        inline Vector4 PointTransform(const Vector4& v, const Matrix& m)
        {
            return {((v.X * m.M11 + v.Y * m.M21) + v.Z * m.M31) + m.M41, ((v.X * m.M12 + v.Y * m.M22) + v.Z * m.M32) + m.M42,
                ((v.X * m.M13 + v.Y * m.M23) + v.Z * m.M33) + m.M43, ((v.X * m.M14 + v.Y * m.M24) + v.Z * m.M34) + m.M44};
        }
    }

    Vector4 Vector4::Transform(const Vector4& v, const Matrix& m) { return PointTransform(v, m); }

    // The whole vector is built before the assignment, so result may be v itself.
    void Vector4::Transform(const Vector4& v, const Matrix& m, Vector4& result) { result = PointTransform(v, m); }

    void Vector4::Transform(std::span<const Vector4> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector4> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(source, sourceIndex, destination, destinationIndex, count,
            [&m](const Vector4& v) { return PointTransform(v, m); });
    }
}
