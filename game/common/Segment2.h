#pragma once

#include "engine/math/Vector2.h"

#include <string>

namespace Game
{
    // A 2-D line segment from Start to End; may be degenerate (Start = End).
    struct Segment2
    {
        Engine::Vector2 Start;
        Engine::Vector2 End;

        constexpr Segment2() = default;
        constexpr Segment2(const Engine::Vector2& start, const Engine::Vector2& end) : Start(start), End(end) {}

        float Distance(const Engine::Vector2& point) const;
        Engine::Vector2 NearestPoint(const Engine::Vector2& point) const;
        // Both ends inclusive; parallel, collinear and degenerate segments do not intersect. The
        // point is (0, 0) when there is no intersection.
        bool Intersection(const Segment2& other, Engine::Vector2& point) const;
        // "Start.X, Start.Y, End.X, End.Y".
        std::string ToString() const;
    };
} // namespace Game
