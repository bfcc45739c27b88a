#include "engine/math/Vector3.h"

#include "engine/math/ArrayTransform.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    Vector3::Vector3(const Point3& p)
        : X(static_cast<float>(p.X)), Y(static_cast<float>(p.Y)), Z(static_cast<float>(p.Z))
    {
    }

    std::string Vector3::ToString() const { return ValueText::Join(X, Y, Z); }

    bool Vector3::Equals(const std::any& other) const
    {
        const Vector3* v = std::any_cast<Vector3>(&other);
        return v != nullptr && Equals(*v);
    }

    Vector3 Vector3::Normalize(const Vector3& v)
    {
        float length = v.Length();
        return length > 0.0f ? v / length : UnitX;
    }

    Vector3 Vector3::ClampLength(const Vector3& v, float max)
    {
        float lengthSquared = v.LengthSquared();
        return lengthSquared > max * max ? v * (max / MathHelpers::Sqrt(lengthSquared)) : v;
    }

    namespace
    {
        inline Vector3 PointTransform(const Vector3& v, const Matrix& m)
        {
            return {((v.X * m.M11 + v.Y * m.M21) + v.Z * m.M31) + m.M41, ((v.X * m.M12 + v.Y * m.M22) + v.Z * m.M32) + m.M42,
                ((v.X * m.M13 + v.Y * m.M23) + v.Z * m.M33) + m.M43};
        }

        inline Vector3 NormalTransform(const Vector3& v, const Matrix& m)
        {
            return {(v.X * m.M11 + v.Y * m.M21) + v.Z * m.M31, (v.X * m.M12 + v.Y * m.M22) + v.Z * m.M32,
                (v.X * m.M13 + v.Y * m.M23) + v.Z * m.M33};
        }
    }

    Vector3 Vector3::Transform(const Vector3& v, const Matrix& m) { return PointTransform(v, m); }

    void Vector3::Transform(const Vector3& v, const Matrix& m, Vector3& result) { result = PointTransform(v, m); }

    void Vector3::Transform(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector3> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(source, sourceIndex, destination, destinationIndex, count,
            [&m](const Vector3& v) { return PointTransform(v, m); });
    }

    Vector3 Vector3::TransformNormal(const Vector3& v, const Matrix& m) { return NormalTransform(v, m); }

    void Vector3::TransformNormal(const Vector3& v, const Matrix& m, Vector3& result) { result = NormalTransform(v, m); }

    void Vector3::TransformNormal(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
        std::span<Vector3> destination, int32_t destinationIndex, int32_t count)
    {
        Detail::TransformArray(source, sourceIndex, destination, destinationIndex, count,
            [&m](const Vector3& v) { return NormalTransform(v, m); });
    }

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

    void Vector3::Transform(const Vector3& v, const Quaternion& q, Vector3& result) { result = Transform(v, q); }
}
