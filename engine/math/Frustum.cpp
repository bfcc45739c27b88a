/*
 * Turns a view-projection matrix into six outward planes, a lane-wise copy of them for the box
 * test, and eight corner points. Setting the matrix refreshes planes and lanes at once, in that
 * order, and only marks the corners stale; Corners computes them on the next request by
 * intersecting planes.
 */
#include "engine/math/Frustum.h"

#include "engine/math/Ray3.h"

namespace Engine
{
    Frustum::Frustum(const Engine::Matrix& viewProjection)
    {
        // The setter returns early when the argument equals the default-initialised matrix, so the
        // lanes are filled here to match the planes in that case too.
        BuildGroups();
        Matrix(viewProjection);
    }

    void Frustum::Matrix(const Engine::Matrix& value)
    {
        if (value == matrix)
            return;
        matrix = value;
        const Engine::Matrix& m = matrix;
        // A point is a row vector here, so each matrix column yields one clip coordinate. Each
        // plane is a clip condition written as "<= 0": near is -z, far z - w, left -w - x, right x
        // - w, top y - w, bottom -w - y.
        planes[0] = Plane(-m.M13, -m.M23, -m.M33, -m.M43);
        planes[1] = Plane(m.M13 - m.M14, m.M23 - m.M24, m.M33 - m.M34, m.M43 - m.M44);
        planes[2] = Plane(-m.M14 - m.M11, -m.M24 - m.M21, -m.M34 - m.M31, -m.M44 - m.M41);
        planes[3] = Plane(m.M11 - m.M14, m.M21 - m.M24, m.M31 - m.M34, m.M41 - m.M44);
        planes[4] = Plane(m.M12 - m.M14, m.M22 - m.M24, m.M32 - m.M34, m.M42 - m.M44);
        planes[5] = Plane(-m.M14 - m.M12, -m.M24 - m.M22, -m.M34 - m.M32, -m.M44 - m.M42);
        // No guard against a zero length: a degenerate matrix leaves infinite or NaN planes.
        for (Plane& plane : planes)
        {
            // Normal and D must be divided by the same length, measured before the normal changes.
            // Unit normals make the plane distance a true distance, which the sphere test compares
            // with a radius.
            float length = plane.Normal.Length();
            plane.Normal = plane.Normal / length;
            plane.D = plane.D / length;
        }
        // Has to follow the normalising loop, because the groups hold copies of the planes.
        BuildGroups();
        cornersValid = false;
    }

    void Frustum::BuildGroups()
    {
        for (int g = 0; g < 2; ++g)
        {
            PlaneGroup& group = groups[g];
            for (int lane = 0; lane < 4; ++lane)
            {
                int i = g * 4 + lane;
                Plane plane = i < 6 ? planes[i] : Plane(0.0f, 0.0f, 0.0f, -1.0f);
                group.X[lane] = plane.Normal.X;
                group.Y[lane] = plane.Normal.Y;
                group.Z[lane] = plane.Normal.Z;
                group.D[lane] = plane.D;
                // -1 sets all bits of the lane, giving Select a full mask for the Min coordinate;
                // 0 selects Max.
                group.TakeMinX[lane] = plane.Normal.X > 0.0f ? -1 : 0;
                group.TakeMinY[lane] = plane.Normal.Y > 0.0f ? -1 : 0;
                group.TakeMinZ[lane] = plane.Normal.Z > 0.0f ? -1 : 0;
            }
        }
    }

    const std::array<Vector3, 8>& Frustum::Corners()
    {
        if (!cornersValid)
        {
            cornersValid = true;
            const Plane& near = planes[0];
            const Plane& far = planes[1];
            const Plane& left = planes[2];
            const Plane& right = planes[3];
            const Plane& top = planes[4];
            const Plane& bottom = planes[5];
            // Two planes meet in a line, and top and bottom each cut it in one corner, so four
            // lines give all eight. Swapping the two planes only reverses the line, not the
            // points.
            Ray3 line = IntersectionLine(near, left);
            corners[0] = IntersectionPoint(line, top);
            corners[3] = IntersectionPoint(line, bottom);
            line = IntersectionLine(right, near);
            corners[1] = IntersectionPoint(line, top);
            corners[2] = IntersectionPoint(line, bottom);
            line = IntersectionLine(left, far);
            corners[4] = IntersectionPoint(line, top);
            corners[7] = IntersectionPoint(line, bottom);
            line = IntersectionLine(far, right);
            corners[5] = IntersectionPoint(line, top);
            corners[6] = IntersectionPoint(line, bottom);
        }
        return corners;
    }

    // any_cast matches the exact type, so const and non-const pointers need separate attempts; a
    // stored null pointer ends as false in the pointer overload.
    bool Frustum::Equals(const std::any& other) const
    {
        if (const Frustum* const* p = std::any_cast<const Frustum*>(&other))
            return Equals(*p);
        if (Frustum* const* p = std::any_cast<Frustum*>(&other))
            return Equals(*p);
        return false;
    }

    Ray3 Frustum::IntersectionLine(const Plane& p1, const Plane& p2)
    {
        Vector3 direction = Vector3::Cross(p1.Normal, p2.Normal);
        float n = direction.LengthSquared();
        // Gives a point on both planes: x = 2 (D = -2) and y = 3 (D = -3) yield direction (0, 0,
        // 1) and position (2, 3, 0). The planes must not be parallel, as n would be zero.
        Vector3 position = Vector3::Cross((-p1.D) * p2.Normal + p2.D * p1.Normal, direction) / n;
        return Ray3(position, direction);
    }

    Vector3 Frustum::IntersectionPoint(const Ray3& line, const Plane& plane)
    {
        // Solves Dot(Normal, position + direction * t) + D = 0 for t, so the line must not run
        // parallel to the plane. From (2, 3, 0) along (0, 0, 1), the plane z = 5 gives t = 5 and
        // the point (2, 3, 5).
        float t = (-plane.D - Vector3::Dot(plane.Normal, line.Position)) / Vector3::Dot(plane.Normal, line.Direction);
        return line.Position + line.Direction * t;
    }
} // namespace Engine
