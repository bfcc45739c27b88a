/*
 * Defines a circle as a plain value whose containment test, equality and hash all work directly on
 * the centre and radius.
 */
#pragma once

#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"

#include <any>
#include <string>

namespace Engine
{
    // A circle in the plane; the rim belongs to it. Nothing checks the radius.
    struct BoundingCircle
    {
        Vector2 Center;
        float Radius = 0.0f;

        constexpr BoundingCircle() = default;
        constexpr BoundingCircle(float x, float y, float radius) : Center(x, y), Radius(radius) {}
        constexpr BoundingCircle(const Vector2& center, float radius) : Center(center), Radius(radius) {}

        constexpr bool Contains(const Vector2& p) const
        {
            // Squared lengths avoid a root: with centre (0, 0) and radius 5, the point (3, 4)
            // gives 25 <= 25 and is inside.
            return Vector2::DistanceSquared(Center, p) <= Radius * Radius;
        }

        // The radius is compared without a tolerance, and a NaN radius makes a circle unequal even
        // to itself.
        constexpr bool Equals(const BoundingCircle& o) const { return Center == o.Center && Radius == o.Radius; }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Center, Radius); }
        std::string ToString() const;

        friend constexpr bool operator==(const BoundingCircle& a, const BoundingCircle& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const BoundingCircle& a, const BoundingCircle& b) { return !a.Equals(b); }
    };
} // namespace Engine
