#pragma once

#include "engine/math/BoundingSphere.h"
#include "engine/math/CornerRange.h"
#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"

#include <any>
#include <span>
#include <string>
#include <tuple>

namespace Engine
{
    struct Matrix;
    class BoundingBoxCorners;

    // An axis-aligned box by its corners; the faces belong to it. There is no empty box and nothing
    // keeps Min <= Max: every test works on the numbers as they stand.
    struct BoundingBox
    {
        Vector3 Min;
        Vector3 Max;

        constexpr BoundingBox() = default;
        constexpr BoundingBox(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
            : Min(minX, minY, minZ), Max(maxX, maxY, maxZ)
        {
        }
        constexpr BoundingBox(const Vector3& min, const Vector3& max) : Min(min), Max(max) {}
        // The smallest box holding every point; fails with ArgumentException when there is none.
        explicit BoundingBox(std::span<const Vector3> points);
        constexpr BoundingBox(const std::tuple<float, float, float, float, float, float>& t)
            : Min(std::get<0>(t), std::get<1>(t), std::get<2>(t)), Max(std::get<3>(t), std::get<4>(t), std::get<5>(t))
        {
        }
        constexpr BoundingBox(const std::tuple<Vector3, Vector3>& t) : Min(std::get<0>(t)), Max(std::get<1>(t)) {}

        constexpr Vector3 Center() const
        {
            return Vector3(0.5f * (Min.X + Max.X), 0.5f * (Min.Y + Max.Y), 0.5f * (Min.Z + Max.Z));
        }
        constexpr Vector3 Size() const { return Max - Min; }
        // Signed: negative when an odd number of axes are inverted.
        constexpr float Volume() const
        {
            Vector3 size = Size();
            return (size.X * size.Y) * size.Z;
        }
        // The eight corners in index order (see Corner), computed one at a time.
        BoundingBoxCorners Corners() const;
        // Bit 0 of the index selects X, bit 1 Y, bit 2 Z; a set bit takes Max.
        constexpr Vector3 Corner(int index) const
        {
            return Vector3((index & 1) != 0 ? Max.X : Min.X, (index & 2) != 0 ? Max.Y : Min.Y,
                           (index & 4) != 0 ? Max.Z : Min.Z);
        }

        constexpr bool Contains(const Vector3& p) const
        {
            return Min.X <= p.X && p.X <= Max.X && Min.Y <= p.Y && p.Y <= Max.Y && Min.Z <= p.Z && p.Z <= Max.Z;
        }
        constexpr bool Intersects(const BoundingBox& other) const
        {
            return other.Max.X >= Min.X && other.Min.X <= Max.X && other.Max.Y >= Min.Y && other.Min.Y <= Max.Y &&
                   other.Max.Z >= Min.Z && other.Min.Z <= Max.Z;
        }
        bool Intersects(const BoundingSphere& s) const;
        // Euclidean distance to the nearest point of the box; 0 inside or on it.
        float Distance(const Vector3& p) const;

        constexpr bool Equals(const BoundingBox& other) const { return Min == other.Min && Max == other.Max; }
        bool Equals(const std::any& other) const;
        constexpr int GetHashCode() const { return ValueHash::Combine(Min, Max); }
        std::string ToString() const;

        // The overlap when it has extent on all three axes, otherwise the all-zero box.
        static BoundingBox Intersection(const BoundingBox& a, const BoundingBox& b);
        static BoundingBox Union(const BoundingBox& a, const BoundingBox& b);
        static BoundingBox Union(const BoundingBox& box, const Vector3& p);
        // The box around the eight corners transformed as points.
        static BoundingBox Transform(const BoundingBox& box, const Matrix& m);
        static void Transform(const BoundingBox& box, const Matrix& m, BoundingBox& result);

        friend constexpr bool operator==(const BoundingBox& a, const BoundingBox& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const BoundingBox& a, const BoundingBox& b) { return !a.Equals(b); }
    };

    // The 8 corners of a box from a copy of it taken when Corners() was called.
    class BoundingBoxCorners : public CornerRange<BoundingBox, Vector3, 8>
    {
    public:
        using CornerRange::CornerRange;
    };

    inline BoundingBoxCorners BoundingBox::Corners() const
    {
        return BoundingBoxCorners(*this);
    }
} // namespace Engine
