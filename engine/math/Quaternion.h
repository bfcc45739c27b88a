#pragma once

#include <any>
#include <bit>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"

namespace Engine
{
    struct Matrix;

    // Rotation value {X, Y, Z, W}: (X, Y, Z) the vector part, W the scalar part. The default value is
    // all zeros (not a rotation). Yaw turns about Y, pitch about X, roll about Z, in radians.
    struct Quaternion
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
        float W = 0.0f;

        static const Quaternion Identity;

        constexpr Quaternion() = default;
        constexpr Quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
        constexpr Quaternion(const Vector3& v, float w) : X(v.X), Y(v.Y), Z(v.Z), W(w) {}
        constexpr Quaternion(const std::tuple<float, float, float, float>& t)
            : X(std::get<0>(t)), Y(std::get<1>(t)), Z(std::get<2>(t)), W(std::get<3>(t))
        {
        }

        // The axis is used as passed (not normalised).
        static Quaternion CreateFromAxisAngle(const Vector3& axis, float angle);
        // Reads the upper-left 3x3 only.
        static Quaternion CreateFromRotationMatrix(const Matrix& m);
        static Quaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);

        constexpr float LengthSquared() const { return ((X * X + Y * Y) + Z * Z) + W * W; }
        float Length() const { return MathHelpers::Sqrt(LengthSquared()); }
        // The rotation matrix (row-vector convention); the quaternion is not normalised first.
        Matrix ToMatrix() const;
        // Rows of ToMatrix: right, up, and the third row negated.
        constexpr Vector3 Right() const
        {
            return {1.0f - 2.0f * (Y * Y + Z * Z), 2.0f * (X * Y + Z * W), 2.0f * (X * Z - W * Y)};
        }
        constexpr Vector3 Up() const
        {
            return {2.0f * (X * Y - Z * W), 1.0f - 2.0f * (X * X + Z * Z), 2.0f * (Y * Z + X * W)};
        }
        constexpr Vector3 Forward() const
        {
            return {-2.0f * (Y * W + X * Z), 2.0f * (X * W - Y * Z), 2.0f * (X * X + Y * Y) - 1.0f};
        }
        // (yaw, pitch, roll); the asin argument is not clamped.
        Vector3 ToYawPitchRoll() const;

        constexpr bool Equals(const Quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
        constexpr int32_t GetHashCode() const { return ValueHash::Combine(X, Y, Z, W); }
        std::string ToString() const;
        // True only for an any holding an equal Quaternion.
        bool Equals(const std::any& other) const;

        static constexpr float Dot(const Quaternion& a, const Quaternion& b)
        {
            return ((a.X * b.X + a.Y * b.Y) + a.Z * b.Z) + a.W * b.W;
        }
        static constexpr Quaternion Conjugate(const Quaternion& q) { return {-q.X, -q.Y, -q.Z, q.W}; }
        static constexpr Quaternion Inverse(const Quaternion& q)
        {
            float k = 1.0f / q.LengthSquared();
            return {-q.X * k, -q.Y * k, -q.Z * k, q.W * k};
        }
        // A zero length gives Identity.
        static Quaternion Normalize(const Quaternion& q);
        // Normalised linear blend on the shorter arc.
        static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
        // Spherical blend on the shorter arc, linear when the two are nearly equal; not normalised.
        static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

        // Hamilton product, a first.
        static constexpr Quaternion Multiply(const Quaternion& a, const Quaternion& b)
        {
            return {a.X * b.W + b.X * a.W + (a.Y * b.Z - a.Z * b.Y), a.Y * b.W + b.Y * a.W + (a.Z * b.X - a.X * b.Z),
                a.Z * b.W + b.Z * a.W + (a.X * b.Y - a.Y * b.X), a.W * b.W - ((a.X * b.X + a.Y * b.Y) + a.Z * b.Z)};
        }
        // a times the inverse of b.
        static constexpr Quaternion Divide(const Quaternion& a, const Quaternion& b)
        {
            float k = 1.0f / (((b.X * b.X + b.Y * b.Y) + b.Z * b.Z) + b.W * b.W);
            return Multiply(a, Quaternion(-b.X * k, -b.Y * k, -b.Z * k, b.W * k));
        }
    };

    inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Quaternion operator+(const Quaternion& a, const Quaternion& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W}; }
    constexpr Quaternion operator-(const Quaternion& a, const Quaternion& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W}; }
    constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) { return Quaternion::Multiply(a, b); }
    constexpr Quaternion operator/(const Quaternion& a, const Quaternion& b) { return Quaternion::Divide(a, b); }
    constexpr Quaternion operator*(const Quaternion& q, float s) { return {q.X * s, q.Y * s, q.Z * s, q.W * s}; }
    constexpr Quaternion operator*(float s, const Quaternion& q) { return {q.X * s, q.Y * s, q.Z * s, q.W * s}; }
    constexpr Quaternion operator/(const Quaternion& q, float s)
    {
        float inv = 1.0f / s;
        return {q.X * inv, q.Y * inv, q.Z * inv, q.W * inv};
    }
    constexpr Quaternion operator-(const Quaternion& q) { return {-q.X, -q.Y, -q.Z, -q.W}; }
    constexpr Quaternion operator+(const Quaternion& q) { return q; }
    constexpr bool operator==(const Quaternion& a, const Quaternion& b) { return a.Equals(b); }
    constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !a.Equals(b); }
}
