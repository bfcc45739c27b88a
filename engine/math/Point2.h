/*
 * Integer 2D point whose operators work component by component and return new values, leaving
 * their operands unchanged. Both components of a result go through the same IntArithmetic helper:
 * the wrapping ones for sums, products and negation, the checked ones for division and remainder.
 * Equality, the constants and the integer constructors are constexpr, while the arithmetic
 * operators are not, so they cannot be used in constant expressions.
 */
#pragma once

#include "engine/math/IntArithmetic.h"

#include <any>
#include <string>
#include <tuple>

namespace Engine
{
    // A declaration is enough for the return type of ToVector2; code that calls it needs the full
    // Vector2 definition.
    struct Vector2;

    // Two signed 32-bit integers. Arithmetic wraps; division and remainder fail on a zero divisor and
    // on the smallest int32 divided by -1.
    struct Point2
    {
        int X = 0;
        int Y = 0;

        static const Point2 Zero;
        static const Point2 One;
        static const Point2 UnitX;
        static const Point2 UnitY;

        constexpr Point2() = default;
        // Explicit, so a bare int never turns into a point: p + 3 does not compile, p + Point2(3)
        // does.
        constexpr explicit Point2(int v) : X(v), Y(v) {}
        // Mixed int and float arguments, or two doubles, are ambiguous between this constructor
        // and the float one; cast both to one type.
        constexpr Point2(int x, int y) : X(x), Y(y) {}
        // Each component truncated toward zero; out of range gives the nearest bound, NaN gives 0.
        Point2(float x, float y);
        // Implicit, so a tuple of two ints can be passed where a Point2 is expected.
        constexpr Point2(const std::tuple<int, int>& t) : X(std::get<0>(t)), Y(std::get<1>(t)) {}

        Vector2 ToVector2() const;

        constexpr bool Equals(const Point2& other) const { return X == other.X && Y == other.Y; }
        // True only when the any holds exactly a Point2 with equal components; an empty any or
        // another type gives false.
        bool Equals(const std::any& other) const;
        int GetHashCode() const;
        std::string ToString() const;

        // Exact while all components stay within -32767 to 32767, as 2 * 32767 * 32767 still fits
        // in an int; beyond that the sum may wrap. The same range serves Cross.
        static int Dot(const Point2& a, const Point2& b);
        static int Cross(const Point2& a, const Point2& b);
        static Point2 Perpendicular(const Point2& p);
        static Point2 Min(const Point2& p, int v);
        static Point2 Min(const Point2& a, const Point2& b);
        static Point2 Max(const Point2& p, int v);
        static Point2 Max(const Point2& a, const Point2& b);
        static int MinElement(const Point2& p);
        static int MaxElement(const Point2& p);

        friend constexpr bool operator==(const Point2& a, const Point2& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Point2& a, const Point2& b) { return !a.Equals(b); }
        friend constexpr Point2 operator+(const Point2& p) { return p; }
        friend Point2 operator-(const Point2& p)
        {
            return Point2{IntArithmetic::WrapNeg(p.X), IntArithmetic::WrapNeg(p.Y)};
        }
        friend Point2 operator+(const Point2& a, const Point2& b)
        {
            return Point2{IntArithmetic::WrapAdd(a.X, b.X), IntArithmetic::WrapAdd(a.Y, b.Y)};
        }
        friend Point2 operator-(const Point2& a, const Point2& b)
        {
            return Point2{IntArithmetic::WrapSub(a.X, b.X), IntArithmetic::WrapSub(a.Y, b.Y)};
        }
        friend Point2 operator*(int s, const Point2& p)
        {
            return Point2{IntArithmetic::WrapMul(s, p.X), IntArithmetic::WrapMul(s, p.Y)};
        }
        friend Point2 operator*(const Point2& p, int s)
        {
            return Point2{IntArithmetic::WrapMul(p.X, s), IntArithmetic::WrapMul(p.Y, s)};
        }
        friend Point2 operator*(const Point2& a, const Point2& b)
        {
            // Component-wise, unlike Dot: (2, 3) * (4, 5) is (8, 15), where Dot gives 23.
            return Point2{IntArithmetic::WrapMul(a.X, b.X), IntArithmetic::WrapMul(a.Y, b.Y)};
        }
        friend Point2 operator/(const Point2& p, int s)
        {
            return Point2{IntArithmetic::CheckedDiv(p.X, s), IntArithmetic::CheckedDiv(p.Y, s)};
        }
        friend Point2 operator/(const Point2& a, const Point2& b)
        {
            // Each component of b is a divisor, so dividing by UnitX fails on its Y of 0 even
            // though X is 1.
            return Point2{IntArithmetic::CheckedDiv(a.X, b.X), IntArithmetic::CheckedDiv(a.Y, b.Y)};
        }
        friend Point2 operator%(const Point2& p, int s)
        {
            return Point2{IntArithmetic::CheckedRem(p.X, s), IntArithmetic::CheckedRem(p.Y, s)};
        }
        friend Point2 operator%(const Point2& a, const Point2& b)
        {
            return Point2{IntArithmetic::CheckedRem(a.X, b.X), IntArithmetic::CheckedRem(a.Y, b.Y)};
        }
    };

    // Defined after the class because a constexpr object needs a complete type; inline lets every
    // including source file share one definition.
    inline constexpr Point2 Point2::Zero{0, 0};
    inline constexpr Point2 Point2::One{1, 1};
    inline constexpr Point2 Point2::UnitX{1, 0};
    inline constexpr Point2 Point2::UnitY{0, 1};
} // namespace Engine
