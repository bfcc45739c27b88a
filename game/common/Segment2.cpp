#include "game/common/Segment2.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/ValueText.h"

#include <cmath>

namespace Game
{
    using Engine::Vector2;

    namespace
    {
        // Distance from the point to the infinite line through the segment (|d|^2 > 0).
        float LineDistance(const Segment2& s, const Vector2& p, const Vector2& d)
        {
            return std::fabs(Vector2::Cross(p - s.Start, d)) / Engine::MathHelpers::Sqrt(d.LengthSquared());
        }
    } // namespace

    float Segment2::Distance(const Vector2& p) const
    {
        Vector2 d = End - Start, a = Start - p, b = End - p;
        float ka = Vector2::Dot(a, d), kb = Vector2::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? a.Length() : b.Length();
        if (d.LengthSquared() == 0.0f)
            return Vector2::Distance(p, Start);
        return LineDistance(*this, p, d);
    }

    Vector2 Segment2::NearestPoint(const Vector2& p) const
    {
        Vector2 d = End - Start, a = Start - p, b = End - p;
        float ka = Vector2::Dot(a, d), kb = Vector2::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? Start : End;
        float length = d.Length();
        if (length == 0.0f)
            return Start;
        float h = LineDistance(*this, p, d);
        // Rounding can push h above |a| for a point on the perpendicular through Start.
        float along = Engine::MathHelpers::Sqrt(Engine::MathHelpers::Max(a.LengthSquared() - h * h, 0.0f));
        return Vector2::Lerp(Start, End, along / length);
    }

    bool Segment2::Intersection(const Segment2& other, Vector2& point) const
    {
        Vector2 r = End - Start, s = other.End - other.Start;
        float den = Vector2::Cross(r, s);
        if (den == 0.0f)
        {
            point = Vector2(0.0f, 0.0f);
            return false;
        }
        float inv = 1.0f / den;
        Vector2 q = other.Start - Start;
        float t = Vector2::Cross(q, s) * inv;
        float u = Vector2::Cross(q, r) * inv;
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        {
            point = Vector2(0.0f, 0.0f);
            return false;
        }
        point = Start + r * t;
        return true;
    }

    std::string Segment2::ToString() const
    {
        return Engine::ValueText::Join(Start.X, Start.Y, End.X, End.Y);
    }
} // namespace Game
