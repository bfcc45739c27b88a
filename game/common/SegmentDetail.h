#pragma once

#include "engine/math/MathHelpers.h"

namespace Game::Detail
{
    // Point-to-segment distance and nearest point for Segment2 and Segment3. V is the vector type;
    // lineDistance(p, d) is the distance from p to the infinite line through start with direction d
    // (|d|^2 > 0).
    template <typename V, typename LineDistance>
    float SegmentDistance(const V& start, const V& end, const V& p, LineDistance lineDistance)
    {
        V d = end - start, a = start - p, b = end - p;
        float ka = V::Dot(a, d), kb = V::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? a.Length() : b.Length();
        if (d.LengthSquared() == 0.0f)
            return V::Distance(p, start);
        return lineDistance(p, d);
    }

    template <typename V, typename LineDistance>
    V SegmentNearestPoint(const V& start, const V& end, const V& p, LineDistance lineDistance)
    {
        V d = end - start, a = start - p, b = end - p;
        float ka = V::Dot(a, d), kb = V::Dot(b, d);
        if (ka * kb > 0.0f)
            return ka > 0.0f ? start : end;
        float length = d.Length();
        if (length == 0.0f)
            return start;
        float h = lineDistance(p, d);
        // Rounding can push h above |a| for a point on the perpendicular through the start.
        float along = Engine::MathHelpers::Sqrt(Engine::MathHelpers::Max(a.LengthSquared() - h * h, 0.0f));
        return V::Lerp(start, end, along / length);
    }
} // namespace Game::Detail
