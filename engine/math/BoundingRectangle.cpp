/*
 * Builds rectangles from points, combines them and measures the distance to a point. Results are
 * new values, and the inputs are left unchanged.
 */
#include "engine/math/BoundingRectangle.h"

#include "engine/core/Exceptions.h"
#include "engine/math/ValueText.h"

#include <limits>

namespace Engine
{
    BoundingRectangle::BoundingRectangle(std::span<const Vector2> points)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        // The inverted infinite start lets the first point set both bounds; with no points it
        // stays in place, and the check after the loop throws before Min and Max are assigned.
        Vector2 min(inf, inf);
        Vector2 max(-inf, -inf);
        for (const Vector2& p : points)
        {
            min.X = MathHelpers::Min(min.X, p.X);
            min.Y = MathHelpers::Min(min.Y, p.Y);
            max.X = MathHelpers::Max(max.X, p.X);
            max.Y = MathHelpers::Max(max.Y, p.Y);
        }
        if (min.X == inf)
            throw ArgumentException("The sequence is empty.");
        Min = min;
        Max = max;
    }

    BoundingRectangle BoundingRectangle::Intersection(const BoundingRectangle& a, const BoundingRectangle& b)
    {
        Vector2 lo = Vector2::Max(a.Min, b.Min);
        Vector2 hi = Vector2::Min(a.Max, b.Max);
        // Rectangles that share only an edge or a corner have no extent on some axis and give the
        // all-zero rectangle.
        if (hi.X > lo.X && hi.Y > lo.Y)
            return BoundingRectangle(lo, hi);
        return BoundingRectangle();
    }

    BoundingRectangle BoundingRectangle::Union(const BoundingRectangle& a, const BoundingRectangle& b)
    {
        // An all-zero rectangle is not neutral here: joined with (2, 2)..(3, 3) it gives (0,
        // 0)..(3, 3).
        return BoundingRectangle(Vector2::Min(a.Min, b.Min), Vector2::Max(a.Max, b.Max));
    }

    BoundingRectangle BoundingRectangle::Union(const BoundingRectangle& a, const Vector2& p)
    {
        return BoundingRectangle(Vector2::Min(a.Min, p), Vector2::Max(a.Max, p));
    }

    float BoundingRectangle::Distance(const BoundingRectangle& a, const Vector2& p)
    {
        // Each axis contributes its gap to the rectangle, or 0 within its range: for 0..3 on both
        // axes, the point (6, 7) gives 3 and 4, so the distance is 5.
        float dx = MathHelpers::Max(MathHelpers::Max(a.Min.X - p.X, 0.0f), p.X - a.Max.X);
        float dy = MathHelpers::Max(MathHelpers::Max(a.Min.Y - p.Y, 0.0f), p.Y - a.Max.Y);
        return MathHelpers::Sqrt(dx * dx + dy * dy);
    }

    bool BoundingRectangle::Equals(const std::any& other) const
    {
        const BoundingRectangle* r = std::any_cast<BoundingRectangle>(&other);
        return r != nullptr && Equals(*r);
    }

    std::string BoundingRectangle::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Min.ToString(), Max.ToString()});
    }
} // namespace Engine
