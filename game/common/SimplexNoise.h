#pragma once

#include <cstdint>

namespace Game
{
    // The game's noise: 1-D value noise, 2-D and 3-D simplex noise and their octave sums. Every
    // result lies about 0..1 with 0.5 as its middle. There is no seed: callers that need different
    // fields offset their coordinates. All tables are fixed, read-only and shared by every thread.
    class SimplexNoise
    {
    public:
        // The twelve edge midpoints of a cube; 2-D noise uses the first two components.
        static const std::int32_t Gradients[12][3];
        // A permutation of 0..255 written twice. It shapes every generated world: never change it.
        static const std::int32_t Permutation[512];

        static float Hash(std::int32_t n);
        static float Dot(const std::int32_t* g, float x, float y) { return float(g[0]) * x + float(g[1]) * y; }
        static float Dot(const std::int32_t* g, float x, float y, float z)
        {
            return float(g[0]) * x + float(g[1]) * y + float(g[2]) * z;
        }

        static float Noise1(float x);
        static float Noise2(float x, float y);
        static float Noise3(float x, float y, float z);

        static float OctavedNoise1(int octaves, float x, float frequency, float lacunarity, float gain,
                                   bool ridged = false);
        static float OctavedNoise2(int octaves, float x, float y, float frequency, float lacunarity, float gain,
                                   bool ridged = false);
        static float OctavedNoise3(int octaves, float x, float y, float z, float frequency, float lacunarity,
                                   float gain, bool ridged = false);
    };
} // namespace Game
