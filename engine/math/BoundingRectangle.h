#pragma once

#include "engine/math/BoundingCircle.h"
#include "engine/math/CornerRange.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"

#include <any>
#include <span>
#include <string>
#include <tuple>

namespace Engine
{
    class BoundingRectangleCorners;

    // An axis-aligned rectangle in the plane by its corners; the edges belong to it. Nothing keeps
    // Min <= Max: an inverted rectangle contains nothing.
    struct BoundingRectangle
    {
        Vector2 Min;
        Vector2 Max;

        constexpr BoundingRectangle() = default;
        constexpr BoundingRectangle(float minX, float minY, float maxX, float maxY) : Min(minX, minY), Max(maxX, maxY)
        {
        }
        constexpr BoundingRectangle(const Vector2& min, const Vector2& max) : Min(min), Max(max) {}
        // The smallest rectangle holding every point; fails with ArgumentException when there is none.
        explicit BoundingRectangle(std::span<const Vector2> points);
        constexpr BoundingRectangle(const std::tuple<float, float, float, float>& t)
            : Min(std::get<0>(t), std::get<1>(t)), Max(std::get<2>(t), std::get<3>(t))
        {
        }
        constexpr BoundingRectangle(const std::tuple<Vector2, Vector2>& t) : Min(std::get<0>(t)), Max(std::get<1>(t)) {}

        constexpr Vector2 Center() const { return Vector2((Min.X + Max.X) * 0.5f, (Min.Y + Max.Y) * 0.5f); }
        constexpr Vector2 Size() const { return Max - Min; }
        constexpr float Area() const
        {
            Vector2 size = Size();
            return size.X * size.Y;
        }
        // The four corners (Min.X, Min.Y), (Max.X, Min.Y), (Min.X, Max.Y), (Max.X, Max.Y), computed one
        // at a time.
        BoundingRectangleCorners Corners() const;
        // Bit 0 of the index selects X, bit 1 Y; a set bit takes Max.
        constexpr Vector2 Corner(int index) const
        {
            return Vector2((index & 1) != 0 ? Max.X : Min.X, (index & 2) != 0 ? Max.Y : Min.Y);
        }

        constexpr bool Contains(const Vector2& p) const
        {
            return p.X >= Min.X && p.X <= Max.X && p.Y >= Min.Y && p.Y <= Max.Y;
        }
        constexpr bool Intersects(const BoundingRectangle& o) const
        {
            return o.Max.X >= Min.X && o.Min.X <= Max.X && o.Max.Y >= Min.Y && o.Min.Y <= Max.Y;
        }
        constexpr bool Intersects(const BoundingCircle& c) const
        {
            Vector2 q(MathHelpers::Clamp(c.Center.X, Min.X, Max.X), MathHelpers::Clamp(c.Center.Y, Min.Y, Max.Y));
            Vector2 d = c.Center - q;
            return d.X * d.X + d.Y * d.Y <= c.Radius * c.Radius;
        }

        // The overlap when it has extent on both axes, otherwise the all-zero rectangle.
        static BoundingRectangle Intersection(const BoundingRectangle& a, const BoundingRectangle& b);
        static BoundingRectangle Union(const BoundingRectangle& a, const BoundingRectangle& b);
        static BoundingRectangle Union(const BoundingRectangle& a, const Vector2& p);
        // 0 inside or on the edge, else the distance to the nearest point of the rectangle.
        static float Distance(const BoundingRectangle& a, const Vector2& p);

        constexpr bool Equals(const BoundingRectangle& o) const { return Min == o.Min && Max == o.Max; }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Min, Max); }
        std::string ToString() const;

        friend constexpr bool operator==(const BoundingRectangle& a, const BoundingRectangle& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const BoundingRectangle& a, const BoundingRectangle& b)
        {
            return !a.Equals(b);
        }
    };

    // The 4 corners of a rectangle from a copy of it taken when Corners() was called.
    class BoundingRectangleCorners : public CornerRange<BoundingRectangle, Vector2, 4>
    {
    public:
        using CornerRange::CornerRange;
    };

    inline BoundingRectangleCorners BoundingRectangle::Corners() const
    {
        return BoundingRectangleCorners(*this);
    }
} // namespace Engine
