#pragma once

#include <cstdint>

namespace Tools
{
    // The generators' own small random numbers (xorshift): the same sequence for a seed on every
    // build, whatever the standard library.
    struct Random
    {
        std::uint32_t State;

        std::uint32_t Next()
        {
            State ^= State << 13;
            State ^= State >> 17;
            State ^= State << 5;
            return State;
        }
        // Uniform in [0, 1).
        double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }
        // Uniform in [a, b).
        double Range(double a, double b) { return a + (b - a) * Unit(); }
    };
} // namespace Tools
