/*
 * Builds lines from two points, rescales them and intersects them, working on the equation
 * Dot(Normal, p) + D = 0.
 */
#include "engine/math/Line2.h"

#include "engine/math/ValueText.h"

namespace Engine
{
    Line2::Line2(const Vector2& a, const Vector2& b) : Normal(Vector2::Normalize(Vector2(a.Y - b.Y, b.X - a.X)))
    {
        D = -Vector2::Dot(Normal, a);
    }

    Line2 Line2::Normalize(const Line2& l)
    {
        float length = l.Normal.Length();
        if (length > 0.0f)
        {
            float inv = 1.0f / length;
            // D is scaled together with the normal, so the same points still satisfy the equation.
            return Line2(l.Normal * inv, l.D * inv);
        }
        return Line2(Vector2(1.0f, 0.0f), 0.0f);
    }

    std::optional<Vector2> Line2::Intersection(const Line2& a, const Line2& b)
    {
        // Cramer's rule with the determinant negated to match the numerators: x = 2 as (1, 0, -2)
        // and y = 3 as (0, 1, -3) give c = -1 and the point (2, 3).
        float c = -Vector2::Cross(a.Normal, b.Normal);
        if (c == 0.0f)
            return std::nullopt;
        float inv = 1.0f / c;
        return Vector2((b.Normal.Y * a.D - a.Normal.Y * b.D) * inv, (a.Normal.X * b.D - b.Normal.X * a.D) * inv);
    }

    bool Line2::Equals(const std::any& other) const
    {
        const Line2* l = std::any_cast<Line2>(&other);
        return l != nullptr && Equals(*l);
    }

    std::string Line2::ToString() const
    {
        return ValueText::Join(Normal.X, Normal.Y, D);
    }
} // namespace Engine
