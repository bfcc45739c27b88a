/*
 * A small sphere value whose operations work from centre and radius alone. The typed Equals
 * carries both operators and the std::any overload, and GetHashCode combines the same two fields,
 * so a change to what equality compares has to reach the hash too.
 */
#pragma once

#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"

#include <any>
#include <string>

namespace Engine
{
    // A sphere by centre and radius; the surface belongs to it. Nothing checks the radius.
    struct BoundingSphere
    {
        Vector3 Center;
        float Radius = 0.0f;

        constexpr BoundingSphere() = default;
        constexpr BoundingSphere(float x, float y, float z, float radius) : Center(x, y, z), Radius(radius) {}
        constexpr BoundingSphere(const Vector3& center, float radius) : Center(center), Radius(radius) {}

        constexpr bool Contains(const Vector3& p) const
        {
            // Comparing squares avoids a square root: with radius 5, a point offset by (3, 4, 0)
            // gives 25 <= 25 and is inside.
            return Vector3::DistanceSquared(Center, p) <= Radius * Radius;
        }

        constexpr bool Equals(const BoundingSphere& other) const
        {
            return Center == other.Center && Radius == other.Radius;
        }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Center, Radius); }
        std::string ToString() const;

        friend constexpr bool operator==(const BoundingSphere& a, const BoundingSphere& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const BoundingSphere& a, const BoundingSphere& b) { return !a.Equals(b); }
    };
} // namespace Engine
