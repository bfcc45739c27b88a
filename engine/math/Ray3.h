#pragma once

#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Plane.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"

#include <any>
#include <optional>
#include <string>

namespace Engine
{
    struct Matrix;

    // A start point and a direction in space: the pick and aim rays. The direction is never
    // normalised here: a hit parameter t gives the point Position + Direction * t.
    struct Ray3
    {
        Vector3 Position;
        Vector3 Direction;

        constexpr Ray3() = default;
        constexpr Ray3(const Vector3& position, const Vector3& direction) : Position(position), Direction(direction) {}

        constexpr Vector3 PointAt(float t) const { return Position + Direction * t; }

        // 0 when the start is inside or on the box; otherwise the entry through the face whose plane
        // is crossed last (ties go to Z).
        std::optional<float> Intersection(const BoundingBox& b) const;
        // Assumes a unit direction. 0 when the start is strictly inside.
        std::optional<float> Intersection(const BoundingSphere& s) const;
        // No hit only for a direction parallel to the plane; a plane behind the start gives a negative t.
        std::optional<float> Intersection(const Plane& p) const;

        // Position as a point (translation applied), Direction as a direction; not renormalised.
        static Ray3 Transform(const Ray3& ray, const Matrix& m);
        static void Transform(const Ray3& ray, const Matrix& m, Ray3& result);

        constexpr bool Equals(const Ray3& other) const
        {
            return Position == other.Position && Direction == other.Direction;
        }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Position, Direction); }
        std::string ToString() const;

        friend constexpr bool operator==(const Ray3& a, const Ray3& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Ray3& a, const Ray3& b) { return !a.Equals(b); }
    };
} // namespace Engine
