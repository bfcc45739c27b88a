/*
 * Builds quaternions from an axis and angle, from three angles or from a matrix, converts them
 * back, and blends between two of them. The matrix conversions share one sign convention, so
 * ToMatrix followed by CreateFromRotationMatrix returns the same rotation, though perhaps with all
 * four signs flipped. The formulas expect unit length; Normalize restores it where repeated
 * products have let it drift.
 */
#include "engine/math/Quaternion.h"

#include <bit>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    std::string Quaternion::ToString() const { return ValueText::Join(X, Y, Z, W); }

    bool Quaternion::Equals(const std::any& other) const
    {
        const Quaternion* q = std::any_cast<Quaternion>(&other);
        return q != nullptr && Equals(*q);
    }

    Quaternion Quaternion::CreateFromAxisAngle(const Vector3& axis, float angle)
    {
        // A quaternion carries half the angle: a half turn about a unit Y axis gives about (0, 1,
        // 0, 0). A non-unit axis gives a non-unit quaternion.
        float h = angle * 0.5f;
        float s = MathHelpers::Sin(h);
        float c = MathHelpers::Cos(h);
        return {axis.X * s, axis.Y * s, axis.Z * s, c};
    }

    Quaternion Quaternion::CreateFromYawPitchRoll(float yaw, float pitch, float roll)
    {
        float sr = MathHelpers::Sin(roll * 0.5f);
        float cr = MathHelpers::Cos(roll * 0.5f);
        float sp = MathHelpers::Sin(pitch * 0.5f);
        float cp = MathHelpers::Cos(pitch * 0.5f);
        float sy = MathHelpers::Sin(yaw * 0.5f);
        float cy = MathHelpers::Cos(yaw * 0.5f);
        // The expanded product yaw * pitch * roll of three single-axis quaternions. Applied to a
        // vector, roll acts first, then pitch, then yaw.
        return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
            cy * cp * cr + sy * sp * sr};
    }

    Quaternion Quaternion::CreateFromRotationMatrix(const Matrix& m)
    {
        Quaternion q;
        float trace = m.M11 + m.M22 + m.M33;
        // For a rotation matrix trace + 1 equals 4W², so s is 2|W|. The identity has trace 3,
        // giving s = 2, W = 1 and zero for the rest.
        if (trace > 0.0f)
        {
            float s = MathHelpers::Sqrt(trace + 1.0f);
            q.W = s * 0.5f;
            float k = 0.5f / s;
            q.X = (m.M23 - m.M32) * k;
            q.Y = (m.M31 - m.M13) * k;
            q.Z = (m.M12 - m.M21) * k;
        }
        else if (m.M11 >= m.M22 && m.M11 >= m.M33)
        {
            // W may be near zero from here on, so the largest diagonal element picks the component
            // to solve for, which keeps the divisor s well away from zero. A half turn about X has
            // the diagonal (1, -1, -1): s = 2 and X = 1.
            float s = MathHelpers::Sqrt(1.0f + m.M11 - m.M22 - m.M33);
            float k = 0.5f / s;
            q.X = 0.5f * s;
            q.Y = (m.M12 + m.M21) * k;
            q.Z = (m.M13 + m.M31) * k;
            q.W = (m.M23 - m.M32) * k;
        }
        else if (m.M22 > m.M33)
        {
            float s = MathHelpers::Sqrt(1.0f + m.M22 - m.M11 - m.M33);
            float k = 0.5f / s;
            q.X = (m.M21 + m.M12) * k;
            q.Y = 0.5f * s;
            q.Z = (m.M32 + m.M23) * k;
            q.W = (m.M31 - m.M13) * k;
        }
        else
        {
            float s = MathHelpers::Sqrt(1.0f + m.M33 - m.M11 - m.M22);
            float k = 0.5f / s;
            q.X = (m.M31 + m.M13) * k;
            q.Y = (m.M32 + m.M23) * k;
            q.Z = 0.5f * s;
            q.W = (m.M12 - m.M21) * k;
        }
        return q;
    }

    Matrix Quaternion::ToMatrix() const
    {
        float x = X, y = Y, z = Z, w = W;
        Matrix m;
        m.M11 = 1.0f - 2.0f * (y * y + z * z);
        m.M12 = 2.0f * (x * y + z * w);
        m.M13 = 2.0f * (x * z - y * w);
        m.M21 = 2.0f * (x * y - z * w);
        m.M22 = 1.0f - 2.0f * (z * z + x * x);
        m.M23 = 2.0f * (y * z + x * w);
        m.M31 = 2.0f * (x * z + y * w);
        m.M32 = 2.0f * (y * z - x * w);
        m.M33 = 1.0f - 2.0f * (y * y + x * x);
        m.M44 = 1.0f;
        return m;
    }

    Vector3 Quaternion::ToYawPitchRoll() const
    {
        float yaw = MathHelpers::Atan2(2.0f * (Y * W + X * Z), 1.0f - 2.0f * (X * X + Y * Y));
        // The arcsine limits pitch to a quarter turn either way, so angles outside that range come
        // back as a different triple for the same rotation.
        float pitch = MathHelpers::Asin(2.0f * (X * W - Y * Z));
        float roll = MathHelpers::Atan2(2.0f * (X * Y + Z * W), 1.0f - 2.0f * (X * X + Z * Z));
        return {yaw, pitch, roll};
    }

    Quaternion Quaternion::Normalize(const Quaternion& q)
    {
        float length = q.Length();
        return length != 0.0f ? q / length : Identity;
    }

    Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
    {
        float u = 1.0f - t;
        Quaternion blend;
        // q and -q are the same rotation. A negative dot product means b lies on the far side, so
        // it is subtracted to take the shorter way.
        if (Dot(a, b) < 0.0f)
            blend = {u * a.X - t * b.X, u * a.Y - t * b.Y, u * a.Z - t * b.Z, u * a.W - t * b.W};
        else
            blend = {u * a.X + t * b.X, u * a.Y + t * b.Y, u * a.Z + t * b.Z, u * a.W + t * b.W};
        // A straight blend cuts inside the unit sphere: halfway between two unit quaternions with
        // dot product 0 the length is about 0.707.
        return blend * (1.0f / blend.Length());
    }

    Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
    {
        // Above this cosine the two are too close for the spherical weights: blend linearly.
        constexpr float linearThreshold = std::bit_cast<float>(0x3F7FFFEFu); // 0.999999
        float d = Dot(a, b);
        bool flip = false;
        if (d < 0.0f)
        {
            d = -d;
            flip = true;
        }
        float w1;
        float w2;
        // Near 1 the sine below approaches zero, and rounding can even push d past 1, where the
        // arccosine is undefined; this branch avoids both.
        if (d > linearThreshold)
        {
            w1 = 1.0f - t;
            w2 = t;
        }
        else
        {
            float angle = MathHelpers::Acos(d);
            float k = 1.0f / MathHelpers::Sin(angle);
            // With d = 0 and t = 0.5 both weights are sin 45°, about 0.707, which keeps unit
            // length.
            w1 = MathHelpers::Sin((1.0f - t) * angle) * k;
            w2 = MathHelpers::Sin(t * angle) * k;
        }
        // Negating the weight has the same effect as negating b.
        if (flip)
            w2 = -w2;
        return {w1 * a.X + w2 * b.X, w1 * a.Y + w2 * b.Y, w1 * a.Z + w2 * b.Z, w1 * a.W + w2 * b.W};
    }
}
