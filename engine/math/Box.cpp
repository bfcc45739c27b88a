/*
 * Computes the overlap and the enclosing box of two integer boxes, along with their type-erased
 * equality, hash and text. Both box operations turn sizes into end positions, work on those, and
 * subtract the start again to get a size.
 */
#include "engine/math/Box.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/ValueHash.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    using namespace IntArithmetic;

    Box Box::Intersection(const Box& a, const Box& b)
    {
        int x = MaxOf(a.X, b.X);
        int y = MaxOf(a.Y, b.Y);
        int z = MaxOf(a.Z, b.Z);
        int endX = MinOf(a.EndX(), b.EndX());
        int endY = MinOf(a.EndY(), b.EndY());
        int endZ = MinOf(a.EndZ(), b.EndZ());
        // All three axes must overlap by at least one unit, so boxes that merely touch give Empty.
        // Sizes 4 at X 0 and X 2 overlap from 2 to 4, width 2.
        if (endX > x && endY > y && endZ > z)
            return Box(x, y, z, WrapSub(endX, x), WrapSub(endY, y), WrapSub(endZ, z));
        return Empty;
    }

    // An empty box is not skipped, its position still counts: Empty joined with a unit box at (5,
    // 5, 5) gives start 0 and size 6 on each axis.
    Box Box::Union(const Box& a, const Box& b)
    {
        int x = MinOf(a.X, b.X);
        int y = MinOf(a.Y, b.Y);
        int z = MinOf(a.Z, b.Z);
        int endX = MaxOf(a.EndX(), b.EndX());
        int endY = MaxOf(a.EndY(), b.EndY());
        int endZ = MaxOf(a.EndZ(), b.EndZ());
        return Box(x, y, z, WrapSub(endX, x), WrapSub(endY, y), WrapSub(endZ, z));
    }

    bool Box::Equals(const std::any& other) const
    {
        const Box* b = std::any_cast<Box>(&other);
        return b != nullptr && Equals(*b);
    }

    int Box::GetHashCode() const
    {
        return ValueHash::Combine(X, Y, Z, Width, Height, Depth);
    }

    std::string Box::ToString() const
    {
        return ValueText::Join(X, Y, Z, Width, Height, Depth);
    }
} // namespace Engine
