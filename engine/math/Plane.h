#pragma once

#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <any>
#include <string>

namespace Engine
{
    // An infinite plane: a point p lies on it when Dot(Normal, p) + D = 0. With a unit normal that
    // expression is the signed distance of p, positive on the side the normal points to.
    struct Plane
    {
        Vector3 Normal;
        float D = 0.0f;

        constexpr Plane() = default;
        constexpr explicit Plane(const Vector4& value) : Normal(value.X, value.Y, value.Z), D(value.W) {}
        // Stored as passed, not normalised.
        constexpr Plane(const Vector3& normal, float d) : Normal(normal), D(d) {}
        // The plane through three points, its normal by the right-hand rule over a, b, c and
        // normalised (coincident or collinear points give the normal UnitX).
        Plane(const Vector3& a, const Vector3& b, const Vector3& c);
        constexpr Plane(float a, float b, float c, float d) : Normal(a, b, c), D(d) {}

        constexpr bool Equals(const Plane& other) const { return Normal == other.Normal && D == other.D; }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Normal, D); }
        std::string ToString() const;

        // A copy with a unit normal; a zero, negative or NaN normal length gives (UnitX, 0).
        static Plane Normalize(const Plane& p);

        friend constexpr bool operator==(const Plane& a, const Plane& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Plane& a, const Plane& b) { return !a.Equals(b); }
    };
} // namespace Engine
