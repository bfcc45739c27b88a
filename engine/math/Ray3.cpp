/*
 * Intersects a 3D ray with boxes, spheres and planes, and moves rays through matrices. Each test
 * returns the parameter t of the point Position + Direction * t, or nothing on a miss. The box and
 * sphere tests look forward only and give zero for a start inside, while the plane test also
 * reports hits behind the start.
 */
#include "engine/math/Ray3.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    namespace
    {
        // The parameter at which the ray reaches the near face of one axis, -1 when it starts between
        // the faces or does not move along the axis.
        float FaceParameter(float position, float direction, float min, float max)
        {
            if (direction == 0.0f)
                return -1.0f;
            // The result is negative when the ray points away from the box: from 0 towards a face
            // at 2 with direction -1 it is -2. Callers treat any negative value as no entry
            // through this axis.
            if (position < min)
                return (min - position) / direction;
            if (position > max)
                return (max - position) / direction;
            return -1.0f;
        }

        bool Within(float value, float min, float max)
        {
            return value >= min && value <= max;
        }
    } // namespace

    std::optional<float> Ray3::Intersection(const BoundingBox& b) const
    {
        const Vector3& p = Position;
        const Vector3& d = Direction;
        // Must come first: from inside, each axis yields -1 below, which would read as a miss.
        // Points on a face count as inside.
        if (b.Min.X <= p.X && p.X <= b.Max.X && b.Min.Y <= p.Y && p.Y <= b.Max.Y && b.Min.Z <= p.Z && p.Z <= b.Max.Z)
            return 0.0f;
        float tx = FaceParameter(p.X, d.X, b.Min.X, b.Max.X);
        float ty = FaceParameter(p.Y, d.Y, b.Min.Y, b.Max.Y);
        float tz = FaceParameter(p.Z, d.Z, b.Min.Z, b.Max.Z);
        // The ray is inside only once it has passed the last near face, so the largest parameter
        // is the candidate. For a box from 0 to 2 on each axis, a start at (-1, -2, 1) and
        // direction (1, 1, 0), the parameters are 1, 2 and -1; at t = 2 the point (1, 0, 1) lies
        // on the Y face, so the hit is 2.
        if (tx > ty && tx > tz)
        {
            if (tx < 0.0f)
                return std::nullopt;
            // Reaching the plane of the face is not enough; the other two coordinates must lie
            // within the face as well.
            if (!Within(p.Z + tx * d.Z, b.Min.Z, b.Max.Z) || !Within(p.Y + tx * d.Y, b.Min.Y, b.Max.Y))
                return std::nullopt;
            return tx;
        }
        if (ty > tx && ty > tz)
        {
            if (ty < 0.0f)
                return std::nullopt;
            if (!Within(p.Z + ty * d.Z, b.Min.Z, b.Max.Z) || !Within(p.X + ty * d.X, b.Min.X, b.Max.X))
                return std::nullopt;
            return ty;
        }
        if (tz < 0.0f)
            return std::nullopt;
        if (!Within(p.X + tz * d.X, b.Min.X, b.Max.X) || !Within(p.Y + tz * d.Y, b.Min.Y, b.Max.Y))
            return std::nullopt;
        return tz;
    }

    std::optional<float> Ray3::Intersection(const BoundingSphere& s) const
    {
        Vector3 diff = s.Center - Position;
        float d2 = diff.LengthSquared();
        float r2 = s.Radius * s.Radius;
        if (d2 < r2)
            return 0.0f;
        float dot = Vector3::Dot(Direction, diff);
        // The start is not inside here, so a centre behind it means that the sphere is behind too.
        if (dot < 0.0f)
            return std::nullopt;
        // Holds for a unit direction only. From the origin along (0, 0, 1), a sphere at (0, 3, 10)
        // with radius 5 gives 25 + 100 - 109 = 16, so the hit is at 10 - 4 = 6.
        float q = (r2 + dot * dot) - d2;
        if (q < 0.0f)
            return std::nullopt;
        return dot - MathHelpers::Sqrt(q);
    }

    std::optional<float> Ray3::Intersection(const Plane& p) const
    {
        float denom = Vector3::Dot(Direction, p.Normal);
        // A parallel ray has no single crossing point, so it gives no hit even when it lies in the
        // plane.
        if (denom == 0.0f)
            return std::nullopt;
        // Solves Dot(point, Normal) + D = 0 for t. With normal (0, 1, 0), D = -2, a start at
        // height 5 and direction (0, -1, 0), t is 3. The normal need not be unit length, since its
        // scale cancels if D is scaled with it.
        return -(Vector3::Dot(Position, p.Normal) + p.D) / denom;
    }

    Ray3 Ray3::Transform(const Ray3& ray, const Matrix& m)
    {
        Ray3 result;
        Transform(ray, m, result);
        return result;
    }

    void Ray3::Transform(const Ray3& ray, const Matrix& m, Ray3& result)
    {
        // Both vectors are computed before either field is written, so result may be the same
        // object as ray.
        Vector3 position = Vector3::Transform(ray.Position, m);
        Vector3 direction = Vector3::TransformNormal(ray.Direction, m);
        result.Position = position;
        result.Direction = direction;
    }

    bool Ray3::Equals(const std::any& other) const
    {
        const Ray3* r = std::any_cast<Ray3>(&other);
        return r != nullptr && Equals(*r);
    }

    std::string Ray3::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Position.ToString(), Direction.ToString()});
    }
} // namespace Engine
