#pragma once

#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

#include <any>
#include <array>
#include <string>

namespace Engine
{
    struct Ray3;

    // The view volume of a camera, built from a view-projection matrix (depth 0 to w in clip space):
    // six normalised planes facing outwards, in the order near, far, left, right, top, bottom, and
    // the eight corners, computed when first asked for after a change. A point is inside when
    // Dot(Normal, p) + D <= 0 for every plane; points on a plane count as inside. The tests are
    // conservative: a volume outside two planes together but not wholly outside any one of them is
    // reported as intersecting.
    class Frustum
    {
    public:
        explicit Frustum(const Engine::Matrix& viewProjection);

        Engine::Matrix Matrix() const { return matrix; }
        // Rebuilds the planes and drops the corners, unless the value equals the stored matrix.
        void Matrix(const Engine::Matrix& value);

        Plane Near() const { return planes[0]; }
        Plane Far() const { return planes[1]; }
        Plane Left() const { return planes[2]; }
        Plane Right() const { return planes[3]; }
        Plane Top() const { return planes[4]; }
        Plane Bottom() const { return planes[5]; }

        // Near-top-left, near-top-right, near-bottom-right, near-bottom-left, then the same on the far
        // plane. Always the same array, recomputed in place after a change of the matrix.
        const std::array<Vector3, 8>& Corners();

        bool Contains(const Vector3& p) const
        {
            for (const Plane& plane : planes)
                if (Distance(plane, p) > 0.0f)
                    return false;
            return true;
        }

        bool Intersects(const BoundingSphere& s) const
        {
            for (const Plane& plane : planes)
                if (Distance(plane, s.Center) > s.Radius)
                    return false;
            return true;
        }

        bool Intersects(const BoundingBox& b) const
        {
            for (const Plane& plane : planes)
            {
                // The corner furthest inside the plane.
                Vector3 v(plane.Normal.X > 0.0f ? b.Min.X : b.Max.X, plane.Normal.Y > 0.0f ? b.Min.Y : b.Max.Y,
                    plane.Normal.Z > 0.0f ? b.Min.Z : b.Max.Z);
                if (Distance(plane, v) > 0.0f)
                    return false;
            }
            return true;
        }

        // False for null; otherwise the matrices compared.
        bool Equals(const Frustum* other) const { return other != nullptr && matrix == other->matrix; }
        // True only for an any holding a pointer to an equal frustum.
        bool Equals(const std::any& other) const;
        int GetHashCode() const { return matrix.GetHashCode(); }
        std::string ToString() const { return matrix.ToString(); }

        friend bool operator==(const Frustum& a, const Frustum& b) { return &a == &b || a.Equals(&b); }
        friend bool operator!=(const Frustum& a, const Frustum& b) { return !(a == b); }

    private:
        static float Distance(const Plane& plane, const Vector3& p)
        {
            return plane.Normal.X * p.X + plane.Normal.Y * p.Y + plane.Normal.Z * p.Z + plane.D;
        }
        static Ray3 IntersectionLine(const Plane& p1, const Plane& p2);
        static Vector3 IntersectionPoint(const Ray3& line, const Plane& plane);

        std::array<Plane, 6> planes{};
        std::array<Vector3, 8> corners{};
        Engine::Matrix matrix{};
        bool cornersValid = false;
    };
}
