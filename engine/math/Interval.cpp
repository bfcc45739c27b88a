/*
 * Builds, combines and measures closed float ranges on top of MathHelpers' Min and Max, and gives
 * them type-erased equality, hashing and text.
 */
#include "engine/math/Interval.h"

#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/ValueHash.h"
#include "engine/math/ValueText.h"

#include <limits>

namespace Engine
{
    Interval::Interval(std::span<const float> values)
    {
        // Starting inverted lets the first finite value replace both bounds: {3, -1} goes from
        // (inf, -inf) to (3, 3) and then (-1, 3).
        float min = std::numeric_limits<float>::infinity();
        float max = -std::numeric_limits<float>::infinity();
        for (float v : values)
        {
            min = MathHelpers::Min(min, v);
            max = MathHelpers::Max(max, v);
        }
        if (min == std::numeric_limits<float>::infinity())
            throw ArgumentException("The sequence is empty.");
        Min = min;
        Max = max;
    }

    Interval Interval::Intersection(const Interval& a, const Interval& b)
    {
        float lo = MathHelpers::Max(a.Min, b.Min);
        float hi = MathHelpers::Min(a.Max, b.Max);
        // The strict test also turns ranges that share a single point into (0, 0): [0, 1] and [1,
        // 2] give lo = hi = 1.
        return hi > lo ? Interval(lo, hi) : Interval(0.0f, 0.0f);
    }

    Interval Interval::Union(const Interval& a, const Interval& b)
    {
        return Interval(MathHelpers::Min(a.Min, b.Min), MathHelpers::Max(a.Max, b.Max));
    }

    Interval Interval::Union(const Interval& a, float x)
    {
        return Interval(MathHelpers::Min(a.Min, x), MathHelpers::Max(a.Max, x));
    }

    float Interval::Distance(const Interval& a, float x)
    {
        // Outside the interval one difference is positive, inside the 0 wins: for [2, 5], x = 7
        // gives max(max(-5, 0), 2) = 2.
        return MathHelpers::Max(MathHelpers::Max(a.Min - x, 0.0f), x - a.Max);
    }

    bool Interval::Equals(const std::any& other) const
    {
        const Interval* o = std::any_cast<Interval>(&other);
        return o != nullptr && Equals(*o);
    }

    int Interval::GetHashCode() const
    {
        return ValueHash::Combine(Min, Max);
    }

    std::string Interval::ToString() const
    {
        return ValueText::Join(Min, Max);
    }
} // namespace Engine
