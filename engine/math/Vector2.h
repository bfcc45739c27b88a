/*
 * Provides a two-float vector with component-wise arithmetic, plane geometry and transforms. Most
 * of it is defined inline and much is constexpr, while the work that needs Matrix, Quaternion or
 * Point2 is only declared, which keeps those headers out of this one. The static functions return
 * new values and leave their inputs alone, and the compound operators are built from the plain
 * ones. Equality and hash go together: both treat the two zeros as the same value.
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

namespace Engine
{
    // Forward declarations are enough because these types appear here only as reference
    // parameters.
    struct Point2;
    struct Matrix;
    struct Quaternion;

    // Two single-precision floats. Arithmetic is single precision in the order written; the
    // per-component rules are those of MathHelpers.
    struct Vector2
    {
        float X = 0.0f;
        float Y = 0.0f;

        // Declared const here and defined as constexpr below the class, since Vector2 is still
        // incomplete at this point.
        static const Vector2 Zero;
        static const Vector2 One;
        static const Vector2 UnitX;
        static const Vector2 UnitY;

        constexpr Vector2() = default;
        // Explicit, so that a lone float does not silently become a vector with two equal
        // components.
        constexpr explicit Vector2(float s) : X(s), Y(s) {}
        constexpr Vector2(float x, float y) : X(x), Y(y) {}
        constexpr Vector2(const std::tuple<float, float>& t) : X(std::get<0>(t)), Y(std::get<1>(t)) {}
        // Each coordinate converted to the nearest float.
        explicit Vector2(const Point2& p);

        constexpr std::tuple<float, float> ToTuple() const { return {X, Y}; }

        constexpr Vector2 YX() const { return {Y, X}; }
        // The parameter is a copy, which makes v.SetYX(v) a proper swap: (1, 2) becomes (2, 1).
        // Through a reference, the first assignment would overwrite the Y that the second one
        // still has to read.
        constexpr void SetYX(Vector2 value)
        {
            Y = value.X;
            X = value.Y;
        }

        float Length() const { return MathHelpers::Sqrt(X * X + Y * Y); }
        // Enough for comparing lengths, without the cost of a root. The squares overflow to
        // infinity once a component passes roughly 1.8e19, and Length() shares that limit.
        constexpr float LengthSquared() const { return X * X + Y * Y; }

        // Exact float comparison with no tolerance: 0 equals -0, and a vector holding a NaN is not
        // equal even to itself.
        constexpr bool Equals(const Vector2& o) const { return X == o.X && Y == o.Y; }
        // The combining sum ignores order, so (1, 2) and (2, 1) share a hash; that is a collision,
        // not equality.
        constexpr int32_t GetHashCode() const { return ValueHash::Combine(X, Y); }
        std::string ToString() const;
        // True only for an any holding an equal Vector2.
        bool Equals(const std::any& other) const;

        static float Length(const Vector2& v) { return v.Length(); }
        static constexpr float LengthSquared(const Vector2& v) { return v.LengthSquared(); }
        static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.X * b.X + a.Y * b.Y; }
        // The Z component of the 3D cross product. It is positive when b lies counter-clockwise
        // from a: UnitX with UnitY gives 1 * 1 - 0 * 0 = 1. Swapping the arguments flips the sign,
        // which is where Angle gets its sign from.
        static constexpr float Cross(const Vector2& a, const Vector2& b) { return a.X * b.Y - a.Y * b.X; }
        // A quarter turn counter-clockwise: (3, 1) becomes (-1, 3), with the length unchanged.
        static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.Y, v.X}; }
        // (0, 1) turned counter-clockwise by the angle.
        static Vector2 FromAngle(float angle) { return {-MathHelpers::Sin(angle), MathHelpers::Cos(angle)}; }
        // v turned clockwise by the angle (the opposite sense of FromAngle).
        static Vector2 Rotate(const Vector2& v, float angle)
        {
            float c = MathHelpers::Cos(angle);
            float s = MathHelpers::Sin(angle);
            // For a quarter turn c is about 0 and s is 1, so (1, 0) goes to (0, -1).
            return {v.X * c + v.Y * s, -s * v.X + c * v.Y};
        }
        // Signed angle from a to b, counter-clockwise positive.
        static float Angle(const Vector2& a, const Vector2& b) { return MathHelpers::Atan2(Cross(a, b), Dot(a, b)); }
        static constexpr float DistanceSquared(const Vector2& a, const Vector2& b)
        {
            float dx = a.X - b.X;
            float dy = a.Y - b.Y;
            return dx * dx + dy * dy;
        }
        static float Distance(const Vector2& a, const Vector2& b) { return MathHelpers::Sqrt(DistanceSquared(a, b)); }
        // A zero or NaN length gives UnitX.
        static Vector2 Normalize(const Vector2& v);
        // Shortens v to length max if it is longer and otherwise returns it unchanged, as it does
        // for a NaN length. max must not be negative: the test uses its square, but the scale
        // factor would keep the sign and reverse the vector.
        static Vector2 ClampLength(const Vector2& v, float max);
        static Vector2 Floor(const Vector2& v) { return {MathHelpers::Floor(v.X), MathHelpers::Floor(v.Y)}; }
        static Vector2 Ceiling(const Vector2& v) { return {MathHelpers::Ceiling(v.X), MathHelpers::Ceiling(v.Y)}; }
        static Vector2 Round(const Vector2& v) { return {MathHelpers::Round(v.X), MathHelpers::Round(v.Y)}; }
        static constexpr Vector2 Min(const Vector2& v, float s) { return {MathHelpers::Min(v.X, s), MathHelpers::Min(v.Y, s)}; }
        static constexpr Vector2 Max(const Vector2& v, float s) { return {MathHelpers::Max(v.X, s), MathHelpers::Max(v.Y, s)}; }
        static constexpr Vector2 Min(const Vector2& a, const Vector2& b)
        {
            return {MathHelpers::Min(a.X, b.X), MathHelpers::Min(a.Y, b.Y)};
        }
        static constexpr Vector2 Max(const Vector2& a, const Vector2& b)
        {
            return {MathHelpers::Max(a.X, b.X), MathHelpers::Max(a.Y, b.Y)};
        }
        // Compares signed values, not magnitudes: (-5, 2) gives -5.
        static constexpr float MinElement(const Vector2& v) { return MathHelpers::Min(v.X, v.Y); }
        static constexpr float MaxElement(const Vector2& v) { return MathHelpers::Max(v.X, v.Y); }
        static constexpr Vector2 Clamp(const Vector2& v, float min, float max)
        {
            return {MathHelpers::Clamp(v.X, min, max), MathHelpers::Clamp(v.Y, min, max)};
        }
        static constexpr Vector2 Saturate(const Vector2& v) { return {MathHelpers::Saturate(v.X), MathHelpers::Saturate(v.Y)}; }
        // t is not limited to 0..1, so values outside extrapolate: from 2 to 6, t = 0.25 gives 3
        // and t = 1.5 gives 8. At t = 1 rounding can leave the result slightly off b.
        static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t)
        {
            return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
        }
        // The axes are interpolated independently with the same t.
        static constexpr Vector2 CatmullRom(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4, float t)
        {
            return {MathHelpers::CatmullRom(p1.X, p2.X, p3.X, p4.X, t), MathHelpers::CatmullRom(p1.Y, p2.Y, p3.Y, p4.Y, t)};
        }

        // Named forms of the operators.
        static constexpr Vector2 Add(const Vector2& a, const Vector2& b) { return {a.X + b.X, a.Y + b.Y}; }
        static constexpr Vector2 Subtract(const Vector2& a, const Vector2& b) { return {a.X - b.X, a.Y - b.Y}; }
        // Component by component, giving a vector; Dot is the scalar product.
        static constexpr Vector2 Multiply(const Vector2& a, const Vector2& b) { return {a.X * b.X, a.Y * b.Y}; }
        static constexpr Vector2 Multiply(const Vector2& v, float s) { return {v.X * s, v.Y * s}; }
        static constexpr Vector2 Scale(float s, const Vector2& v) { return {s * v.X, s * v.Y}; }
        static constexpr Vector2 Divide(const Vector2& a, const Vector2& b) { return {a.X / b.X, a.Y / b.Y}; }
        // Multiplies by the reciprocal, so the last bit can differ from dividing each component,
        // as the vector-by-vector form does. With s = 0 the reciprocal is infinite: nonzero
        // components become infinite and zero components become NaN.
        static constexpr Vector2 Divide(const Vector2& v, float s)
        {
            float inv = 1.0f / s;
            return {v.X * inv, v.Y * inv};
        }
        // Flips the sign bit instead of subtracting from zero, so 0 becomes -0, where 0 - 0 would
        // stay +0. The bit casts keep it usable in constant expressions.
        static constexpr Vector2 Negate(const Vector2& v)
        {
            return {std::bit_cast<float>(std::bit_cast<uint32_t>(v.X) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.Y) ^ 0x80000000u)};
        }

        // Transforms by a matrix (row-vector convention) and rotation by a unit quaternion. The
        // reference forms compute the whole result before storing it; the array forms check every
        // index and throw IndexOutOfRangeException at the first one outside its array.
        static Vector2 Transform(const Vector2& v, const Matrix& m);
        static void Transform(const Vector2& v, const Matrix& m, Vector2& result);
        // Reads count elements from sourceIndex on and writes them from destinationIndex on; the
        // two offsets are independent.
        static void Transform(std::span<const Vector2> source, int32_t sourceIndex, const Matrix& m,
            std::span<Vector2> destination, int32_t destinationIndex, int32_t count);
        // For directions: the upper 2x2 part of the matrix applies and the translation does not.
        // Scaling in the matrix changes the length.
        static Vector2 TransformNormal(const Vector2& v, const Matrix& m);
        static void TransformNormal(const Vector2& v, const Matrix& m, Vector2& result);
        static void TransformNormal(std::span<const Vector2> source, int32_t sourceIndex, const Matrix& m,
            std::span<Vector2> destination, int32_t destinationIndex, int32_t count);
        // Treats v as lying in the Z = 0 plane and drops the rotated Z, so a rotation about an
        // axis other than Z can shorten the result.
        static Vector2 Transform(const Vector2& v, const Quaternion& q);
        static void Transform(const Vector2& v, const Quaternion& q, Vector2& result);
    };

    inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
    inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
    inline constexpr Vector2 Vector2::UnitX{1.0f, 0.0f};
    inline constexpr Vector2 Vector2::UnitY{0.0f, 1.0f};

    constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.X + b.X, a.Y + b.Y}; }
    constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.X - b.X, a.Y - b.Y}; }
    constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.X * b.X, a.Y * b.Y}; }
    constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.X / b.X, a.Y / b.Y}; }
    constexpr Vector2 operator*(const Vector2& v, float s) { return {v.X * s, v.Y * s}; }
    constexpr Vector2 operator*(float s, const Vector2& v) { return {v.X * s, v.Y * s}; }
    // Goes through Divide, so the operator and the named form give identical bits.
    constexpr Vector2 operator/(const Vector2& v, float s) { return Vector2::Divide(v, s); }
    // Divides s by each component, so a zero component gives an infinity, or NaN when s is zero as
    // well.
    constexpr Vector2 operator/(float s, const Vector2& v) { return {s / v.X, s / v.Y}; }
    constexpr Vector2 operator-(const Vector2& v) { return Vector2::Negate(v); }
    constexpr Vector2 operator+(const Vector2& v) { return v; }
    constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.Equals(b); }
    constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !a.Equals(b); }
    // The compound forms compute a full temporary before assigning, so both operands may be the
    // same object.
    constexpr Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
    constexpr Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
    constexpr Vector2& operator*=(Vector2& a, const Vector2& b) { return a = a * b; }
    constexpr Vector2& operator/=(Vector2& a, const Vector2& b) { return a = a / b; }
    // s is passed by value, so v *= v.X scales both components by the old X.
    constexpr Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
    constexpr Vector2& operator/=(Vector2& a, float s) { return a = a / s; }
}
