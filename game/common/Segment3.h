#pragma once

#include "engine/math/Vector3.h"

#include <string>

namespace Game
{
    // A 3-D line segment from Start to End; may be degenerate (Start = End).
    struct Segment3
    {
        Engine::Vector3 Start;
        Engine::Vector3 End;

        constexpr Segment3() = default;
        constexpr Segment3(const Engine::Vector3& start, const Engine::Vector3& end) : Start(start), End(end) {}

        float Distance(const Engine::Vector3& point) const;
        Engine::Vector3 NearestPoint(const Engine::Vector3& point) const;
        // "Start.X, Start.Y, Start.Z, End.X, End.Y, End.Z".
        std::string ToString() const;
    };
} // namespace Game
