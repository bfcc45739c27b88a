#pragma once

#include <any>
#include <span>
#include <string>
#include <tuple>

namespace Engine
{
    // A closed range [Min, Max] of floats. Nothing keeps Min <= Max: an inverted interval contains
    // nothing.
    struct Interval
    {
        float Min = 0.0f;
        float Max = 0.0f;

        constexpr Interval() = default;
        constexpr Interval(float min, float max) : Min(min), Max(max) {}
        // The smallest interval holding every value; fails with an argument error when there is none.
        explicit Interval(std::span<const float> values);
        constexpr Interval(const std::tuple<float, float>& t) : Min(std::get<0>(t)), Max(std::get<1>(t)) {}

        float Center() const { return (Min + Max) * 0.5f; }
        float Length() const { return Max - Min; }

        bool Contains(float x) const { return x >= Min && x <= Max; }
        bool Intersects(const Interval& o) const { return o.Max >= Min && o.Min <= Max; }

        static Interval Intersection(const Interval& a, const Interval& b);
        static Interval Union(const Interval& a, const Interval& b);
        static Interval Union(const Interval& a, float x);
        static float Distance(const Interval& a, float x);

        constexpr bool Equals(const Interval& o) const { return o.Min == Min && o.Max == Max; }
        bool Equals(const std::any& other) const;
        int GetHashCode() const;
        std::string ToString() const;

        friend constexpr bool operator==(const Interval& a, const Interval& b) { return a.Equals(b); }
        friend constexpr bool operator!=(const Interval& a, const Interval& b) { return !a.Equals(b); }
    };
} // namespace Engine
