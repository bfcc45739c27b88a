#pragma once

#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector2.h"

#include <any>
#include <optional>
#include <string>

namespace Engine
{
    struct Matrix;

    // A start point and a direction in the plane. The direction is never normalised here: a hit
    // parameter t gives the point Position + Direction * t.
    struct Ray2
    {
        Vector2 Position;
        Vector2 Direction;

        constexpr Ray2() = default;
        constexpr Ray2(const Vector2& position, const Vector2& direction) : Position(position), Direction(direction) {}

        constexpr Vector2 PointAt(float t) const { return Position + Direction * t; }

        // Slab test keeping only the entry value: each axis's exit is compared with the running entry,
        // the exit of the X slab is not carried into the Y step. 0 when the start is inside.
        std::optional<float> Intersection(const BoundingRectangle& r) const;
        // Assumes a unit direction. 0 when the start is strictly inside.
        std::optional<float> Intersection(const BoundingCircle& c) const;

        // Position as a point (translation applied), Direction as a direction; not renormalised.
        static Ray2 Transform(const Ray2& ray, const Matrix& m);
        static void Transform(const Ray2& ray, const Matrix& m, Ray2& result);

        constexpr bool Equals(const Ray2& other) const
        {
            return Position == other.Position && Direction == other.Direction;
        }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Position, Direction); }
        std::string ToString() const;

        friend constexpr bool operator==(const Ray2& a, const Ray2& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Ray2& a, const Ray2& b) { return !a.Equals(b); }
    };
} // namespace Engine
