/*
 * Computes overlap, bounding union, equality, hash and text for integer rectangles. The geometry
 * works on edges, from Left and Top to the derived Right() and Bottom(), and turns the resulting
 * edges back into a size by a wrapping subtraction. Equality and hash read the same four fields,
 * so equal rectangles hash alike.
 */
#include "engine/math/Rectangle.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/ValueHash.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    using namespace IntArithmetic;

    bool Rectangle::Intersects(const Rectangle& r) const
    {
        // Strict comparison: X spans 0 to 10 and 10 to 20 give 10 < 10, so touching edges do not
        // intersect.
        return MaxOf(Left, r.Left) < MinOf(Right(), r.Right()) && MaxOf(Top, r.Top) < MinOf(Bottom(), r.Bottom());
    }

    Rectangle Rectangle::Intersection(const Rectangle& a, const Rectangle& b)
    {
        int left = MaxOf(a.Left, b.Left);
        int top = MaxOf(a.Top, b.Top);
        int right = MinOf(a.Right(), b.Right());
        int bottom = MinOf(a.Bottom(), b.Bottom());
        if (right > left && bottom > top)
            return Rectangle(left, top, WrapSub(right, left), WrapSub(bottom, top));
        return Empty;
    }

    Rectangle Rectangle::Union(const Rectangle& a, const Rectangle& b)
    {
        // An empty argument still counts: Empty with (5, 5, 2, 2) gives (0, 0, 7, 7).
        int left = MinOf(a.Left, b.Left);
        int top = MinOf(a.Top, b.Top);
        int right = MaxOf(a.Right(), b.Right());
        int bottom = MaxOf(a.Bottom(), b.Bottom());
        return Rectangle(left, top, WrapSub(right, left), WrapSub(bottom, top));
    }

    bool Rectangle::Equals(const std::any& other) const
    {
        const Rectangle* r = std::any_cast<Rectangle>(&other);
        return r != nullptr && Equals(*r);
    }

    int Rectangle::GetHashCode() const
    {
        return ValueHash::Combine(Left, Top, Width, Height);
    }

    std::string Rectangle::ToString() const
    {
        return ValueText::Join(Left, Top, Width, Height);
    }
} // namespace Engine
