/*
 * Intersects a 2D ray with rectangles and circles, and moves rays through matrices. Both tests
 * return the distance parameter along Direction, zero for a start inside, or nothing on a miss.
 */
#include "engine/math/Ray2.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    namespace
    {
        // One slab of the rectangle test; false when the ray misses it.
        bool Slab(float position, float direction, float min, float max, float& tmin)
        {
            // A ray parallel to this slab either stays within it or misses it; returning here also
            // avoids dividing by zero.
            if (direction == 0.0f)
                return !(min > position || position > max);
            float inv = 1.0f / direction;
            float t1 = (min - position) * inv;
            float t2 = (max - position) * inv;
            // A negative direction meets the max side first: from 5 with direction -1, the slab 0
            // to 2 gives 5 and 3, swapped to enter at 3.
            if (t1 > t2)
            {
                float swap = t1;
                t1 = t2;
                t2 = swap;
            }
            tmin = t1 > tmin ? t1 : tmin;
            return !(tmin > t2);
        }
    } // namespace

    std::optional<float> Ray2::Intersection(const BoundingRectangle& r) const
    {
        // Starting at zero rejects a rectangle whose exit lies behind the start.
        float tmin = 0.0f;
        if (!Slab(Position.X, Direction.X, r.Min.X, r.Max.X, tmin))
            return std::nullopt;
        if (!Slab(Position.Y, Direction.Y, r.Min.Y, r.Max.Y, tmin))
            return std::nullopt;
        return tmin;
    }

    std::optional<float> Ray2::Intersection(const BoundingCircle& c) const
    {
        Vector2 diff = c.Center - Position;
        float d2 = diff.LengthSquared();
        float r2 = c.Radius * c.Radius;
        if (d2 < r2)
            return 0.0f;
        float s = Vector2::Dot(Direction, diff);
        if (s < 0.0f)
            return std::nullopt;
        // r2 minus the squared distance from centre to line. From the origin along (1, 0), a
        // circle at (5, 3) with radius 5 gives 25 + 25 - 34 = 16, so the hit is at 5 - 4 = 1.
        float q = (r2 + s * s) - d2;
        if (q < 0.0f)
            return std::nullopt;
        return s - MathHelpers::Sqrt(q);
    }

    Ray2 Ray2::Transform(const Ray2& ray, const Matrix& m)
    {
        Ray2 result;
        Transform(ray, m, result);
        return result;
    }

    void Ray2::Transform(const Ray2& ray, const Matrix& m, Ray2& result)
    {
        Vector2 position = Vector2::Transform(ray.Position, m);
        // A scaling matrix changes the direction's length, so normalise it before a circle test.
        Vector2 direction = Vector2::TransformNormal(ray.Direction, m);
        result.Position = position;
        result.Direction = direction;
    }

    bool Ray2::Equals(const std::any& other) const
    {
        const Ray2* r = std::any_cast<Ray2>(&other);
        return r != nullptr && Equals(*r);
    }

    std::string Ray2::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Position.ToString(), Direction.ToString()});
    }
} // namespace Engine
