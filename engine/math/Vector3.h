/*
 * Gives the engine a three-float value type whose inline arithmetic is largely constexpr, so
 * vectors can be built and combined at compile time. Functions return new vectors and leave their
 * inputs alone; only the Set pairs, the compound operators and the Transform forms with a result
 * or destination write to a caller's object. Length and Distance are square roots over their
 * Squared forms, and the operator that divides by a float goes through Divide. Whatever needs
 * Matrix, Quaternion, Point3 or Color is only declared here.
 */
#pragma once

#include <any>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <tuple>

#include "engine/math/MathHelpers.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"

namespace Engine
{
    // Forward declarations are enough because the members below take these types by reference
    // only; Vector2 is passed and returned by value, so its header is included.
    struct Point3;
    struct Matrix;
    struct Quaternion;
    struct Color;

    // Three single-precision floats: positions, directions, sizes. Arithmetic is single precision in
    // the order written.
    struct Vector3
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;

        // Declared const here and defined constexpr after the class, since a struct is still
        // incomplete inside its own body and cannot have a constexpr member of its own type.
        static const Vector3 Zero;
        static const Vector3 One;
        static const Vector3 UnitX;
        static const Vector3 UnitY;
        static const Vector3 UnitZ;

        constexpr Vector3() = default;
        // Explicit, so a lone float never turns into a vector unasked; Vector3(2.0f) is (2, 2, 2).
        constexpr explicit Vector3(float s) : X(s), Y(s), Z(s) {}
        constexpr Vector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
        constexpr Vector3(const Vector2& xy, float z) : X(xy.X), Y(xy.Y), Z(z) {}
        constexpr Vector3(const std::tuple<float, float, float>& t)
            : X(std::get<0>(t)), Y(std::get<1>(t)), Z(std::get<2>(t))
        {
        }
        // Each coordinate converted to the nearest float.
        explicit Vector3(const Point3& p);
        // (R, G, B) / 255, each byte divided (not multiplied by 1/255); alpha is dropped.
        explicit Vector3(const Color& c);

        constexpr std::tuple<float, float, float> ToTuple() const { return {X, Y, Z}; }

        // Two-component views; a setter writes the two named fields in the order of its name.
        constexpr Vector2 XY() const { return {X, Y}; }
        constexpr Vector2 YX() const { return {Y, X}; }
        constexpr Vector2 XZ() const { return {X, Z}; }
        constexpr Vector2 ZX() const { return {Z, X}; }
        constexpr Vector2 YZ() const { return {Y, Z}; }
        constexpr Vector2 ZY() const { return {Z, Y}; }
        constexpr void SetXY(Vector2 v) { X = v.X, Y = v.Y; }
        // v.X goes to the field named first: SetYX with (5, 6) stores Y = 5 and X = 6 and leaves Z
        // as it was.
        constexpr void SetYX(Vector2 v) { Y = v.X, X = v.Y; }
        constexpr void SetXZ(Vector2 v) { X = v.X, Z = v.Y; }
        constexpr void SetZX(Vector2 v) { Z = v.X, X = v.Y; }
        constexpr void SetYZ(Vector2 v) { Y = v.X, Z = v.Y; }
        constexpr void SetZY(Vector2 v) { Z = v.X, Y = v.Y; }

        float Length() const { return MathHelpers::Sqrt(LengthSquared()); }
        // The squares must fit a float: a component beyond about 1.8e19 makes the sum infinite.
        constexpr float LengthSquared() const { return (X * X + Y * Y) + Z * Z; }

        // Exact comparison with no tolerance: 0.0 equals -0.0, and a vector with a NaN component
        // does not equal even itself.
        constexpr bool Equals(const Vector3& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
        constexpr int32_t GetHashCode() const { return ValueHash::Combine(X, Y, Z); }
        std::string ToString() const;
        // True only for an any holding an equal Vector3.
        bool Equals(const std::any& other) const;

        static float Length(const Vector3& v) { return v.Length(); }
        static constexpr float LengthSquared(const Vector3& v) { return v.LengthSquared(); }
        static constexpr float Dot(const Vector3& a, const Vector3& b) { return (a.X * b.X + a.Y * b.Y) + a.Z * b.Z; }
        // The order of the arguments sets the sign: Cross(UnitX, UnitY) gives 1 * 1 - 0 * 0 = 1 in
        // Z, so UnitZ, and the swapped call gives its opposite.
        static constexpr Vector3 Cross(const Vector3& a, const Vector3& b)
        {
            return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
        }
        // Saves the root when distances are only compared: test it against the squared radius,
        // such as 25 for a radius of 5.
        static constexpr float DistanceSquared(const Vector3& a, const Vector3& b)
        {
            float dx = a.X - b.X;
            float dy = a.Y - b.Y;
            float dz = a.Z - b.Z;
            return (dx * dx + dy * dy) + dz * dz;
        }
        static float Distance(const Vector3& a, const Vector3& b) { return MathHelpers::Sqrt(DistanceSquared(a, b)); }
        // A zero or NaN length gives UnitX; any positive length, however small, is divided.
        static Vector3 Normalize(const Vector3& v);
        static Vector3 ClampLength(const Vector3& v, float max);
        static Vector3 Floor(const Vector3& v)
        {
            return {MathHelpers::Floor(v.X), MathHelpers::Floor(v.Y), MathHelpers::Floor(v.Z)};
        }
        static Vector3 Ceiling(const Vector3& v)
        {
            return {MathHelpers::Ceiling(v.X), MathHelpers::Ceiling(v.Y), MathHelpers::Ceiling(v.Z)};
        }
        static Vector3 Round(const Vector3& v)
        {
            return {MathHelpers::Round(v.X), MathHelpers::Round(v.Y), MathHelpers::Round(v.Z)};
        }
        static constexpr Vector3 Min(const Vector3& v, float s)
        {
            return {MathHelpers::Min(v.X, s), MathHelpers::Min(v.Y, s), MathHelpers::Min(v.Z, s)};
        }
        static constexpr Vector3 Max(const Vector3& v, float s)
        {
            return {MathHelpers::Max(v.X, s), MathHelpers::Max(v.Y, s), MathHelpers::Max(v.Z, s)};
        }
        // Each component is picked on its own, so the result may equal neither input: (1, 5, 2)
        // and (3, 4, 2) give (1, 4, 2), the low corner of the box around both.
        static constexpr Vector3 Min(const Vector3& a, const Vector3& b)
        {
            return {MathHelpers::Min(a.X, b.X), MathHelpers::Min(a.Y, b.Y), MathHelpers::Min(a.Z, b.Z)};
        }
        static constexpr Vector3 Max(const Vector3& a, const Vector3& b)
        {
            return {MathHelpers::Max(a.X, b.X), MathHelpers::Max(a.Y, b.Y), MathHelpers::Max(a.Z, b.Z)};
        }
        static constexpr float MinElement(const Vector3& v) { return MathHelpers::Min(v.X, v.Y, v.Z); }
        static constexpr float MaxElement(const Vector3& v) { return MathHelpers::Max(v.X, v.Y, v.Z); }
        static constexpr Vector3 Clamp(const Vector3& v, float min, float max)
        {
            return {MathHelpers::Clamp(v.X, min, max), MathHelpers::Clamp(v.Y, min, max), MathHelpers::Clamp(v.Z, min, max)};
        }
        static constexpr Vector3 Saturate(const Vector3& v)
        {
            return {MathHelpers::Saturate(v.X), MathHelpers::Saturate(v.Y), MathHelpers::Saturate(v.Z)};
        }
        // t is not limited to 0..1, so values outside it extrapolate: from 2 to 6, t = 0.25 gives
        // 3 and t = 1.5 gives 8. At t = 1 rounding in (b - a) can leave the result a little off b.
        static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
        {
            return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t};
        }
        static constexpr Vector3 CatmullRom(const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector3& p4, float t)
        {
            return {MathHelpers::CatmullRom(p1.X, p2.X, p3.X, p4.X, t), MathHelpers::CatmullRom(p1.Y, p2.Y, p3.Y, p4.Y, t),
                MathHelpers::CatmullRom(p1.Z, p2.Z, p3.Z, p4.Z, t)};
        }

        // Named forms of the operators.
        static constexpr Vector3 Add(const Vector3& a, const Vector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
        static constexpr Vector3 Subtract(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
        static constexpr Vector3 Multiply(const Vector3& a, const Vector3& b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
        static constexpr Vector3 Multiply(const Vector3& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
        static constexpr Vector3 Scale(float s, const Vector3& v) { return {s * v.X, s * v.Y, s * v.Z}; }
        static constexpr Vector3 Divide(const Vector3& a, const Vector3& b) { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z}; }
        // One division and three multiplications: the reciprocal is rounded first, so the last bit
        // may differ from dividing each component, as the vector overload does. A zero s gives an
        // infinite reciprocal, which turns nonzero components infinite and zero ones into NaN.
        static constexpr Vector3 Divide(const Vector3& v, float s)
        {
            float inv = 1.0f / s;
            return {v.X * inv, v.Y * inv, v.Z * inv};
        }
        // Flips the sign bit instead of subtracting from zero, so 0.0 becomes -0.0, where 0.0 -
        // 0.0 would stay 0.0.
        static constexpr Vector3 Negate(const Vector3& v)
        {
            return {std::bit_cast<float>(std::bit_cast<uint32_t>(v.X) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.Y) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.Z) ^ 0x80000000u)};
        }

        // Point transform: (x, y, z, 1) times the matrix, fourth column unused, no division.
        static Vector3 Transform(const Vector3& v, const Matrix& m);
        static void Transform(const Vector3& v, const Matrix& m, Vector3& result);
        // Checks every index and throws IndexOutOfRangeException at the first one outside its array,
        // after the elements before it have been stored.
        static void Transform(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
            std::span<Vector3> destination, int32_t destinationIndex, int32_t count);
        // The point transform without the translation row.
        static Vector3 TransformNormal(const Vector3& v, const Matrix& m);
        static void TransformNormal(const Vector3& v, const Matrix& m, Vector3& result);
        static void TransformNormal(std::span<const Vector3> source, int32_t sourceIndex, const Matrix& m,
            std::span<Vector3> destination, int32_t destinationIndex, int32_t count);
        // Rotation by a unit quaternion (not normalised here).
        static Vector3 Transform(const Vector3& v, const Quaternion& q);
        static void Transform(const Vector3& v, const Quaternion& q, Vector3& result);
    };

    inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
    inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
    inline constexpr Vector3 Vector3::UnitX{1.0f, 0.0f, 0.0f};
    inline constexpr Vector3 Vector3::UnitY{0.0f, 1.0f, 0.0f};
    inline constexpr Vector3 Vector3::UnitZ{0.0f, 0.0f, 1.0f};

    constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    constexpr Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    constexpr Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z}; }
    constexpr Vector3 operator*(const Vector3& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
    constexpr Vector3 operator*(float s, const Vector3& v) { return {v.X * s, v.Y * s, v.Z * s}; }
    // Uses the reciprocal form, unlike the vector / vector operator, which divides each component.
    constexpr Vector3 operator/(const Vector3& v, float s) { return Vector3::Divide(v, s); }
    // Divides s by each component, so 1 / (2, 4, 8) is (0.5, 0.25, 0.125); a zero component gives
    // an infinity, or NaN when s is zero too.
    constexpr Vector3 operator/(float s, const Vector3& v) { return {s / v.X, s / v.Y, s / v.Z}; }
    constexpr Vector3 operator-(const Vector3& v) { return Vector3::Negate(v); }
    constexpr Vector3 operator+(const Vector3& v) { return v; }
    constexpr bool operator==(const Vector3& a, const Vector3& b) { return a.Equals(b); }
    // Built on Equals so that the two operators never agree; with a NaN component != is true even
    // for a vector and itself.
    constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !a.Equals(b); }
    // a + b is complete before the assignment, so b may be the same object as a.
    constexpr Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
    constexpr Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
    constexpr Vector3& operator*=(Vector3& a, const Vector3& b) { return a = a * b; }
    constexpr Vector3& operator/=(Vector3& a, const Vector3& b) { return a = a / b; }
    constexpr Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
    // s is a copy, so v /= v.X divides the three components by the old X.
    constexpr Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
}
