/*
 * Gives the engine a four-float value type with inline arithmetic, usable at compile time where
 * the functions are constexpr. W takes full part in the componentwise functions, Dot, the
 * distances and comparison, but stays out of the lengths and is not read by Transform; keep that
 * split in mind when combining the methods. The binary operators forward to the named functions,
 * except a float divided by a vector, and the compound ones build on the binary ones. The members
 * that need Matrix or Color are only declared.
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
#include "engine/math/Vector3.h"

namespace Engine
{
    // Named by reference only, so these need no include; Vector3 is returned by value from XYZ and
    // does.
    struct Matrix;
    struct Color;

    // Four single-precision floats: float colours, homogeneous points, shader parameters. Length,
    // Normalize and ClampLength look at X, Y and Z only.
    struct Vector4
    {
        float X = 0.0f;
        float Y = 0.0f;
        float Z = 0.0f;
        float W = 0.0f;

        static const Vector4 Zero;
        static const Vector4 One;
        static const Vector4 UnitX;
        static const Vector4 UnitY;
        static const Vector4 UnitZ;
        static const Vector4 UnitW;

        constexpr Vector4() = default;
        // Fills W as well: Vector4(1.0f) has the value of One.
        constexpr explicit Vector4(float s) : X(s), Y(s), Z(s), W(s) {}
        constexpr Vector4(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
        // w is stored as given, but Transform does not read it: a w of 0 does not keep the
        // translation out.
        constexpr Vector4(const Vector3& xyz, float w) : X(xyz.X), Y(xyz.Y), Z(xyz.Z), W(w) {}
        constexpr Vector4(const std::tuple<float, float, float, float>& t)
            : X(std::get<0>(t)), Y(std::get<1>(t)), Z(std::get<2>(t)), W(std::get<3>(t))
        {
        }

        // (R, G, B, A) / 255, each byte divided (not multiplied by 1/255).
        explicit Vector4(const Color& c);

        constexpr std::tuple<float, float, float, float> ToTuple() const { return {X, Y, Z, W}; }
        constexpr Vector3 XYZ() const { return {X, Y, Z}; }

        // Of (X, Y, Z): W does not enter.
        float Length() const { return MathHelpers::Sqrt(LengthSquared()); }
        constexpr float LengthSquared() const { return (X * X + Y * Y) + Z * Z; }

        // W counts here, so vectors that agree in X, Y and Z are still unequal when W differs. A
        // NaN in any component makes the result false, even against the same vector.
        constexpr bool Equals(const Vector4& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
        constexpr int32_t GetHashCode() const { return ValueHash::Combine(X, Y, Z, W); }
        std::string ToString() const;
        // True only for an any holding an equal Vector4.
        bool Equals(const std::any& other) const;

        static float Length(const Vector4& v) { return v.Length(); }
        static constexpr float LengthSquared(const Vector4& v) { return v.LengthSquared(); }
        static constexpr float Dot(const Vector4& a, const Vector4& b)
        {
            // Unlike LengthSquared this includes W: for (1, 2, 2, 3), Dot with itself is 18 and
            // LengthSquared is 9.
            return ((a.X * b.X + a.Y * b.Y) + a.Z * b.Z) + a.W * b.W;
        }
        // All four components.
        static constexpr float DistanceSquared(const Vector4& a, const Vector4& b)
        {
            float dx = a.X - b.X;
            float dy = a.Y - b.Y;
            float dz = a.Z - b.Z;
            float dw = a.W - b.W;
            return ((dx * dx + dy * dy) + dz * dz) + dw * dw;
        }
        // Not the Length of the difference, since W enters: from Zero to (3, 4, 0, 12) the
        // distance is 13, while the vector's Length is 5.
        static float Distance(const Vector4& a, const Vector4& b) { return MathHelpers::Sqrt(DistanceSquared(a, b)); }
        // Divides all four components by the length of (X, Y, Z); a zero or NaN length gives UnitX.
        static Vector4 Normalize(const Vector4& v);
        // Compares the length of (X, Y, Z) with max but scales the four components when it is
        // exceeded; a shorter vector comes back unchanged.
        static Vector4 ClampLength(const Vector4& v, float max);
        static Vector4 Floor(const Vector4& v)
        {
            return {MathHelpers::Floor(v.X), MathHelpers::Floor(v.Y), MathHelpers::Floor(v.Z), MathHelpers::Floor(v.W)};
        }
        static Vector4 Ceiling(const Vector4& v)
        {
            return {MathHelpers::Ceiling(v.X), MathHelpers::Ceiling(v.Y), MathHelpers::Ceiling(v.Z), MathHelpers::Ceiling(v.W)};
        }
        static Vector4 Round(const Vector4& v)
        {
            return {MathHelpers::Round(v.X), MathHelpers::Round(v.Y), MathHelpers::Round(v.Z), MathHelpers::Round(v.W)};
        }
        static constexpr Vector4 Min(const Vector4& v, float s)
        {
            return {MathHelpers::Min(v.X, s), MathHelpers::Min(v.Y, s), MathHelpers::Min(v.Z, s), MathHelpers::Min(v.W, s)};
        }
        static constexpr Vector4 Max(const Vector4& v, float s)
        {
            return {MathHelpers::Max(v.X, s), MathHelpers::Max(v.Y, s), MathHelpers::Max(v.Z, s), MathHelpers::Max(v.W, s)};
        }
        // Chosen per component, so the result can mix both inputs: (1, 5, 0, 1) and (2, 3, 0, 0)
        // give (1, 3, 0, 0).
        static constexpr Vector4 Min(const Vector4& a, const Vector4& b)
        {
            return {MathHelpers::Min(a.X, b.X), MathHelpers::Min(a.Y, b.Y), MathHelpers::Min(a.Z, b.Z), MathHelpers::Min(a.W, b.W)};
        }
        static constexpr Vector4 Max(const Vector4& a, const Vector4& b)
        {
            return {MathHelpers::Max(a.X, b.X), MathHelpers::Max(a.Y, b.Y), MathHelpers::Max(a.Z, b.Z), MathHelpers::Max(a.W, b.W)};
        }
        static constexpr float MinElement(const Vector4& v) { return MathHelpers::Min(v.X, v.Y, v.Z, v.W); }
        // W competes with the others: for (0.2, 0.4, 0.6, 1) the result is 1, not 0.6.
        static constexpr float MaxElement(const Vector4& v) { return MathHelpers::Max(v.X, v.Y, v.Z, v.W); }
        static constexpr Vector4 Clamp(const Vector4& v, float min, float max)
        {
            return {MathHelpers::Clamp(v.X, min, max), MathHelpers::Clamp(v.Y, min, max), MathHelpers::Clamp(v.Z, min, max),
                MathHelpers::Clamp(v.W, min, max)};
        }
        // Limits W too, so an alpha kept there is brought into range with the colour.
        static constexpr Vector4 Saturate(const Vector4& v)
        {
            return {MathHelpers::Saturate(v.X), MathHelpers::Saturate(v.Y), MathHelpers::Saturate(v.Z), MathHelpers::Saturate(v.W)};
        }
        // t is used as given: X from 1 to 3 is 1.5 at t = 0.25 and 5 at t = 2, beyond b. W is
        // blended like the others.
        static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t)
        {
            return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t, a.Z + (b.Z - a.Z) * t, a.W + (b.W - a.W) * t};
        }
        static constexpr Vector4 CatmullRom(const Vector4& p1, const Vector4& p2, const Vector4& p3, const Vector4& p4, float t)
        {
            return {MathHelpers::CatmullRom(p1.X, p2.X, p3.X, p4.X, t), MathHelpers::CatmullRom(p1.Y, p2.Y, p3.Y, p4.Y, t),
                MathHelpers::CatmullRom(p1.Z, p2.Z, p3.Z, p4.Z, t), MathHelpers::CatmullRom(p1.W, p2.W, p3.W, p4.W, t)};
        }

        // Named forms of the operators.
        static constexpr Vector4 Add(const Vector4& a, const Vector4& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W}; }
        static constexpr Vector4 Subtract(const Vector4& a, const Vector4& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W}; }
        static constexpr Vector4 Multiply(const Vector4& a, const Vector4& b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W}; }
        static constexpr Vector4 Multiply(const Vector4& v, float s) { return {v.X * s, v.Y * s, v.Z * s, v.W * s}; }
        static constexpr Vector4 Scale(float s, const Vector4& v) { return {s * v.X, s * v.Y, s * v.Z, s * v.W}; }
        static constexpr Vector4 Divide(const Vector4& a, const Vector4& b) { return {a.X / b.X, a.Y / b.Y, a.Z / b.Z, a.W / b.W}; }
        // Rounds twice, once for the reciprocal and once for the product, so the last bit can
        // differ from dividing directly. Normalize comes here through operator/, after it has made
        // sure that the length is above zero.
        static constexpr Vector4 Divide(const Vector4& v, float s)
        {
            float inv = 1.0f / s;
            return {v.X * inv, v.Y * inv, v.Z * inv, v.W * inv};
        }
        // Toggling the sign bit also turns 0.0 into -0.0 and works on infinities and NaN;
        // subtraction from zero would give 0.0 for 0.0.
        static constexpr Vector4 Negate(const Vector4& v)
        {
            return {std::bit_cast<float>(std::bit_cast<uint32_t>(v.X) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.Y) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.Z) ^ 0x80000000u),
                std::bit_cast<float>(std::bit_cast<uint32_t>(v.W) ^ 0x80000000u)};
        }

        // Reads X, Y and Z only: the fourth matrix row is added as if W were 1.
        static Vector4 Transform(const Vector4& v, const Matrix& m);
        static void Transform(const Vector4& v, const Matrix& m, Vector4& result);
        static void Transform(std::span<const Vector4> source, int32_t sourceIndex, const Matrix& m,
            std::span<Vector4> destination, int32_t destinationIndex, int32_t count);
    };

    inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
    inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};
    // The fallback of Normalize: its result for a vector with no length has W = 0.
    inline constexpr Vector4 Vector4::UnitX{1.0f, 0.0f, 0.0f, 0.0f};
    inline constexpr Vector4 Vector4::UnitY{0.0f, 1.0f, 0.0f, 0.0f};
    inline constexpr Vector4 Vector4::UnitZ{0.0f, 0.0f, 1.0f, 0.0f};
    inline constexpr Vector4 Vector4::UnitW{0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return Vector4::Add(a, b); }
    constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return Vector4::Subtract(a, b); }
    constexpr Vector4 operator*(const Vector4& a, const Vector4& b) { return Vector4::Multiply(a, b); }
    constexpr Vector4 operator/(const Vector4& a, const Vector4& b) { return Vector4::Divide(a, b); }
    constexpr Vector4 operator*(const Vector4& v, float s) { return Vector4::Multiply(v, s); }
    constexpr Vector4 operator*(float s, const Vector4& v) { return Vector4::Multiply(v, s); }
    constexpr Vector4 operator/(const Vector4& v, float s) { return Vector4::Divide(v, s); }
    // No named form exists for this one: Divide takes the vector on the left. 1 / (1, 2, 4, 8) is
    // (1, 0.5, 0.25, 0.125).
    constexpr Vector4 operator/(float s, const Vector4& v) { return {s / v.X, s / v.Y, s / v.Z, s / v.W}; }
    constexpr Vector4 operator-(const Vector4& v) { return Vector4::Negate(v); }
    constexpr Vector4 operator+(const Vector4& v) { return v; }
    constexpr bool operator==(const Vector4& a, const Vector4& b) { return a.Equals(b); }
    constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !a.Equals(b); }
    // The binary operator finishes before a is written, so v += v and v *= v read the old values
    // throughout.
    constexpr Vector4& operator+=(Vector4& a, const Vector4& b) { return a = a + b; }
    constexpr Vector4& operator-=(Vector4& a, const Vector4& b) { return a = a - b; }
    constexpr Vector4& operator*=(Vector4& a, const Vector4& b) { return a = a * b; }
    constexpr Vector4& operator/=(Vector4& a, const Vector4& b) { return a = a / b; }
    constexpr Vector4& operator*=(Vector4& a, float s) { return a = a * s; }
    // The float arrives by value: v /= v.W divides X, Y, Z and W by the old W.
    constexpr Vector4& operator/=(Vector4& a, float s) { return a = a / s; }
}
