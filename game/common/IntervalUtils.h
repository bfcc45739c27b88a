#pragma once

#include <cmath>

namespace Game
{
    // Arithmetic on the circle of fractions 0..1, where 0 and 1 are the same moment (times of day,
    // times of year): every result is brought back into 0..1 by taking the fractional part.
    class IntervalUtils
    {
    public:
        static float Normalize(float t) { return t - std::floor(t); }
        static float Add(float a, float b) { return Normalize(a + b); }
        // The length of the way from a forward to b.
        static float Interval(float a, float b) { return Normalize(b - a); }
        // Whether t lies on the way from a forward to b (a included, b not).
        static bool IsBetween(float t, float a, float b) { return Interval(a, t) < Interval(a, b); }
        // The point the fraction f of the way from a forward to b.
        static float Interpolate(float a, float b, float f) { return Add(a, Interval(a, b) * f); }
        // The shorter of the two ways between a and b.
        static float Distance(float a, float b)
        {
            float forward = Interval(a, b);
            float backward = Interval(b, a);
            return forward < backward ? forward : backward;
        }
    };
} // namespace Game
