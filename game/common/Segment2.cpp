/*
 * Measures points against a 2-D segment and finds where two segments cross. Distance and
 * NearestPoint use the shared templates, which settle points beyond an end and zero-length
 * segments themselves and call LineDistance just for the rest.
 */
#include "game/common/Segment2.h"

#include "game/common/SegmentDetail.h"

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
            // The cross product is the parallelogram's area, so dividing by its base |d| leaves
            // the height: offset (3, 4) and d (10, 0) give 40 / 10 = 4.
            return std::fabs(Vector2::Cross(p - s.Start, d)) / Engine::MathHelpers::Sqrt(d.LengthSquared());
        }
    } // namespace

    float Segment2::Distance(const Vector2& p) const
    {
        return Detail::SegmentDistance(Start, End, p,
                                       [this](const Vector2& q, const Vector2& d) { return LineDistance(*this, q, d); });
    }

    Vector2 Segment2::NearestPoint(const Vector2& p) const
    {
        return Detail::SegmentNearestPoint(Start, End, p,
                                           [this](const Vector2& q, const Vector2& d) { return LineDistance(*this, q, d); });
    }

    bool Segment2::Intersection(const Segment2& other, Vector2& point) const
    {
        Vector2 r = End - Start, s = other.End - other.Start;
        float den = Vector2::Cross(r, s);
        // Zero for parallel directions or a zero-length segment; tested before the division.
        if (den == 0.0f)
        {
            point = Vector2(0.0f, 0.0f);
            return false;
        }
        float inv = 1.0f / den;
        Vector2 q = other.Start - Start;
        // t and u are the fractions along this segment and the other. For (0,0)-(4,4) and
        // (0,4)-(4,0) both are 0.5, giving (2, 2).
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
