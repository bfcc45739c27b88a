#pragma once

#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"

#include <any>
#include <optional>
#include <string>

namespace Engine
{
    // An infinite line in the plane: the points p with Dot(Normal, p) + D = 0. Normal is meant to be
    // of unit length; nothing enforces it.
    struct Line2
    {
        Vector2 Normal;
        float D = 0.0f;

        constexpr Line2() = default;
        constexpr Line2(const Vector2& normal, float d) : Normal(normal), D(d) {}
        constexpr Line2(float nx, float ny, float d) : Normal(nx, ny), D(d) {}
        // The line through a and b, its normal the direction a to b turned a quarter turn towards +Y;
        // equal points give the normal (1, 0).
        Line2(const Vector2& a, const Vector2& b);

        // Signed: positive on the side the normal points to; a true distance only for a unit normal.
        constexpr float Distance(const Vector2& p) const { return Vector2::Dot(Normal, p) + D; }

        // A zero or NaN normal length gives ((1, 0), 0).
        static Line2 Normalize(const Line2& l);
        // No result for parallel or identical lines.
        static std::optional<Vector2> Intersection(const Line2& a, const Line2& b);

        constexpr bool Equals(const Line2& o) const { return Normal == o.Normal && D == o.D; }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Normal, D); }
        std::string ToString() const;

        friend constexpr bool operator==(const Line2& a, const Line2& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Line2& a, const Line2& b) { return !a.Equals(b); }
    };
} // namespace Engine
