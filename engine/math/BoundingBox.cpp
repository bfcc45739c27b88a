/*
 * Builds boxes from points, combines and transforms them, and measures them against spheres and
 * points. The point constructor also serves Transform, which hands it the eight moved corners, so
 * a rotated box comes back axis-aligned and often larger. Nothing here reorders Min and Max of an
 * inverted box.
 */
#include "engine/math/BoundingBox.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/ValueText.h"

#include <array>
#include <limits>

namespace Engine
{
    BoundingBox::BoundingBox(std::span<const Vector3> points)
    {
        // Starting from inverted infinities lets the first point replace both bounds without a
        // special case.
        constexpr float inf = std::numeric_limits<float>::infinity();
        Vector3 min(inf, inf, inf);
        Vector3 max(-inf, -inf, -inf);
        for (const Vector3& p : points)
        {
            min.X = MathHelpers::Min(min.X, p.X);
            max.X = MathHelpers::Max(max.X, p.X);
            min.Y = MathHelpers::Min(min.Y, p.Y);
            max.Y = MathHelpers::Max(max.Y, p.Y);
            min.Z = MathHelpers::Min(min.Z, p.Z);
            max.Z = MathHelpers::Max(max.Z, p.Z);
        }
        if (min.X == inf)
            throw ArgumentException("The sequence is empty.");
        Min = min;
        Max = max;
    }

    bool BoundingBox::Intersects(const BoundingSphere& s) const
    {
        const Vector3& c = s.Center;
        // Clamping the centre gives the nearest point of the box: for X in 0..3 and a centre at 5,
        // qx is 3 and dx is 2. A centre inside the box gives distance 0.
        float qx = c.X < Min.X ? Min.X : (c.X > Max.X ? Max.X : c.X);
        float qy = c.Y < Min.Y ? Min.Y : (c.Y > Max.Y ? Max.Y : c.Y);
        float qz = c.Z < Min.Z ? Min.Z : (c.Z > Max.Z ? Max.Z : c.Z);
        float dx = c.X - qx;
        float dy = c.Y - qy;
        float dz = c.Z - qz;
        float d = (dx * dx + dy * dy) + dz * dz;
        // Squared lengths are compared to avoid a root, and a sphere that just touches counts as
        // intersecting.
        return d <= s.Radius * s.Radius;
    }

    float BoundingBox::Distance(const Vector3& p) const
    {
        // With Min <= Max at most one outer term is positive: for X in 0..3, p.X = 5 gives max(-5,
        // 0, 2) = 2.
        float dx = MathHelpers::Max(Min.X - p.X, 0.0f, p.X - Max.X);
        float dy = MathHelpers::Max(Min.Y - p.Y, 0.0f, p.Y - Max.Y);
        float dz = MathHelpers::Max(Min.Z - p.Z, 0.0f, p.Z - Max.Z);
        return MathHelpers::Sqrt((dx * dx + dy * dy) + dz * dz);
    }

    bool BoundingBox::Equals(const std::any& other) const
    {
        // The pointer form of any_cast yields null for an empty value or another type instead of
        // throwing.
        const BoundingBox* b = std::any_cast<BoundingBox>(&other);
        return b != nullptr && Equals(*b);
    }

    std::string BoundingBox::ToString() const
    {
        return ValueText::Format(ValueText::Two, {Min.ToString(), Max.ToString()});
    }

    BoundingBox BoundingBox::Intersection(const BoundingBox& a, const BoundingBox& b)
    {
        Vector3 lo = Vector3::Max(a.Min, b.Min);
        Vector3 hi = Vector3::Min(a.Max, b.Max);
        // The comparison is strict, so boxes sharing only a face, such as X in 0..2 and 2..5, give
        // the all-zero box although Intersects reports true for them.
        if (hi.X > lo.X && hi.Y > lo.Y && hi.Z > lo.Z)
            return BoundingBox(lo, hi);
        return BoundingBox();
    }

    BoundingBox BoundingBox::Union(const BoundingBox& a, const BoundingBox& b)
    {
        return BoundingBox(Vector3::Min(a.Min, b.Min), Vector3::Max(a.Max, b.Max));
    }

    BoundingBox BoundingBox::Union(const BoundingBox& box, const Vector3& p)
    {
        return BoundingBox(Vector3::Min(box.Min, p), Vector3::Max(box.Max, p));
    }

    BoundingBox BoundingBox::Transform(const BoundingBox& box, const Matrix& m)
    {
        BoundingBox result;
        Transform(box, m, result);
        return result;
    }

    void BoundingBox::Transform(const BoundingBox& box, const Matrix& m, BoundingBox& result)
    {
        // All corners are copied out before result is written, so result may be the same object as
        // box.
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i)
            corners[i] = box.Corner(i);
        std::array<Vector3, 8> transformed;
        Vector3::Transform(corners, 0, m, transformed, 0, 8);
        result = BoundingBox(transformed);
    }
} // namespace Engine
