#pragma once

#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"

#include <any>
#include <array>
#include <bit>
#include <cstdint>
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

        // For each plane, the box corner furthest inside it (Min where the normal component is
        // positive, else Max, also for 0 and NaN) lies outside when its distance is above 0. The six
        // planes are tested four at a time without branches; the distances are the same single
        // products and sums as one plane at a time, so the answer is too.
        bool Intersects(const BoundingBox& b) const
        {
            Lanes outside{};
            for (const PlaneGroup& group : groups)
            {
                Float4 vx = Select(group.TakeMinX, b.Min.X, b.Max.X);
                Float4 vy = Select(group.TakeMinY, b.Min.Y, b.Max.Y);
                Float4 vz = Select(group.TakeMinZ, b.Min.Z, b.Max.Z);
                Float4 s = ((group.X * vx + group.Y * vy) + group.Z * vz) + group.D;
                outside |= s > Float4{};
            }
            return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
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

        using Float4 = float __attribute__((vector_size(16)));
        using Lanes = int32_t __attribute__((vector_size(16)));

        // The planes four at a time, component by component, with the corner choice made once; the
        // two lanes past the six planes hold (0, 0, 0, -1), which rejects nothing.
        struct PlaneGroup
        {
            Float4 X, Y, Z, D;
            Lanes TakeMinX, TakeMinY, TakeMinZ;
        };

        static Float4 Select(Lanes takeMin, float min, float max)
        {
            Lanes lo = std::bit_cast<Lanes>(Float4{min, min, min, min});
            Lanes hi = std::bit_cast<Lanes>(Float4{max, max, max, max});
            return std::bit_cast<Float4>((lo & takeMin) | (hi & ~takeMin));
        }

        void BuildGroups();

        std::array<PlaneGroup, 2> groups{};
        std::array<Plane, 6> planes{};
        std::array<Vector3, 8> corners{};
        Engine::Matrix matrix{};
        bool cornersValid = false;
    };
} // namespace Engine
