/*
 * Defines a small value type for integer coordinates, usable in constant expressions for
 * construction and comparison. Equality operators all go through the typed Equals, while
 * arithmetic operators build a new point component by component and leave their operands
 * untouched. The arithmetic is delegated to the IntArithmetic helpers, so overflow and bad
 * divisors are handled in one place rather than in each operator.
 */
#pragma once

#include "engine/math/IntArithmetic.h"

#include <any>
#include <string>
#include <tuple>

namespace Engine
{
    // Three signed 32-bit integers: terrain cells and face directions. Arithmetic wraps; division and
    // remainder fail on a zero divisor and on the smallest int32 divided by -1.
    struct Point3
    {
        int X = 0;
        int Y = 0;
        int Z = 0;

        // Only declared here, because a struct is still incomplete inside its own body and cannot
        // hold a constexpr object of its own type; the definitions follow the struct.
        static const Point3 Zero;
        static const Point3 One;
        static const Point3 UnitX;
        static const Point3 UnitY;
        static const Point3 UnitZ;

        constexpr Point3() = default;
        // Explicit, so that a lone integer does not silently turn into a point: p + 1 fails to
        // compile, while p + Point3(1) adds 1 to each component.
        constexpr explicit Point3(int v) : X(v), Y(v), Z(v) {}
        // Three ints choose this constructor and three floats the truncating one. A mix such as
        // Point3(1, 2.0f, 3) matches neither better and does not compile, so cast the arguments to
        // one type.
        constexpr Point3(int x, int y, int z) : X(x), Y(y), Z(z) {}
        // Each component truncated toward zero; out of range gives the nearest bound, NaN gives 0.
        Point3(float x, float y, float z);
        // Not explicit, so a tuple of three ints converts implicitly wherever a Point3 is
        // expected.
        constexpr Point3(const std::tuple<int, int, int>& t) : X(std::get<0>(t)), Y(std::get<1>(t)), Z(std::get<2>(t))
        {
        }

        constexpr bool Equals(const Point3& other) const { return X == other.X && Y == other.Y && Z == other.Z; }
        bool Equals(const std::any& other) const;
        int GetHashCode() const;
        std::string ToString() const;

        static int Dot(const Point3& a, const Point3& b);
        static Point3 Cross(const Point3& a, const Point3& b);
        static Point3 Min(const Point3& p, int v);
        static Point3 Min(const Point3& a, const Point3& b);
        static Point3 Max(const Point3& p, int v);
        static Point3 Max(const Point3& a, const Point3& b);
        static int MinElement(const Point3& p);
        static int MaxElement(const Point3& p);

        friend constexpr bool operator==(const Point3& a, const Point3& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Point3& a, const Point3& b) { return !a.Equals(b); }
        friend constexpr Point3 operator+(const Point3& p) { return p; }
        friend Point3 operator-(const Point3& p)
        {
            // The helpers return ints, so the braces select the integer constructor and the values
            // do not pass through float, which cannot hold every int above 2^24 exactly.
            return Point3{IntArithmetic::WrapNeg(p.X), IntArithmetic::WrapNeg(p.Y), IntArithmetic::WrapNeg(p.Z)};
        }
        friend Point3 operator+(const Point3& a, const Point3& b)
        {
            return Point3{IntArithmetic::WrapAdd(a.X, b.X), IntArithmetic::WrapAdd(a.Y, b.Y),
                          IntArithmetic::WrapAdd(a.Z, b.Z)};
        }
        friend Point3 operator-(const Point3& a, const Point3& b)
        {
            return Point3{IntArithmetic::WrapSub(a.X, b.X), IntArithmetic::WrapSub(a.Y, b.Y),
                          IntArithmetic::WrapSub(a.Z, b.Z)};
        }
        friend Point3 operator*(int s, const Point3& p)
        {
            return Point3{IntArithmetic::WrapMul(s, p.X), IntArithmetic::WrapMul(s, p.Y),
                          IntArithmetic::WrapMul(s, p.Z)};
        }
        friend Point3 operator*(const Point3& p, int s)
        {
            return Point3{IntArithmetic::WrapMul(p.X, s), IntArithmetic::WrapMul(p.Y, s),
                          IntArithmetic::WrapMul(p.Z, s)};
        }
        // Component by component, not a dot or cross product: (1, 2, 3) * (4, 5, 6) is (4, 10,
        // 18).
        friend Point3 operator*(const Point3& a, const Point3& b)
        {
            return Point3{IntArithmetic::WrapMul(a.X, b.X), IntArithmetic::WrapMul(a.Y, b.Y),
                          IntArithmetic::WrapMul(a.Z, b.Z)};
        }
        friend Point3 operator/(const Point3& p, int s)
        {
            return Point3{IntArithmetic::CheckedDiv(p.X, s), IntArithmetic::CheckedDiv(p.Y, s),
                          IntArithmetic::CheckedDiv(p.Z, s)};
        }
        // Each component has its own divisor, so a single zero in b is enough to make the whole
        // division fail: (6, 6, 6) / (1, 2, 0) gives no partial result.
        friend Point3 operator/(const Point3& a, const Point3& b)
        {
            return Point3{IntArithmetic::CheckedDiv(a.X, b.X), IntArithmetic::CheckedDiv(a.Y, b.Y),
                          IntArithmetic::CheckedDiv(a.Z, b.Z)};
        }
        friend Point3 operator%(const Point3& p, int s)
        {
            return Point3{IntArithmetic::CheckedRem(p.X, s), IntArithmetic::CheckedRem(p.Y, s),
                          IntArithmetic::CheckedRem(p.Z, s)};
        }
        friend Point3 operator%(const Point3& a, const Point3& b)
        {
            return Point3{IntArithmetic::CheckedRem(a.X, b.X), IntArithmetic::CheckedRem(a.Y, b.Y),
                          IntArithmetic::CheckedRem(a.Z, b.Z)};
        }
    };

    // Inline lets many source files include this header without duplicate definitions, and
    // constexpr fixes the values at compile time, so they can be used during the start-up of other
    // static objects.
    inline constexpr Point3 Point3::Zero{0, 0, 0};
    inline constexpr Point3 Point3::One{1, 1, 1};
    inline constexpr Point3 Point3::UnitX{1, 0, 0};
    inline constexpr Point3 Point3::UnitY{0, 1, 0};
    inline constexpr Point3 Point3::UnitZ{0, 0, 1};
} // namespace Engine
