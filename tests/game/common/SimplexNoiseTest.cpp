/*
 * Checks the noise in two ways: by properties that can be stated outright, and by comparing it bit
 * for bit with a slow, plain version of the same computation. In that version the octave sum calls
 * the 2D or 3D noise, which adds up corner contributions. It reads the same Permutation and
 * Gradients tables as the code under test, so the comparison cannot notice a changed table; the
 * first test pins a few entries for that. Rounding is part of what is compared, so the reference
 * expressions must not be rearranged, even into algebraically equal ones.
 */
#include "game/common/SimplexNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <set>

namespace SimplexNoiseTests
{
    using Game::SimplexNoise;

    TEST(SimplexNoise, PermutationIsTwoCopiesOfAPermutationOfByteValues)
    {
        // 256 distinct values with a minimum of 0 and a maximum of 255 can only be each byte value
        // once.
        std::set<int> seen(SimplexNoise::Permutation, SimplexNoise::Permutation + 256);
        EXPECT_EQ(seen.size(), 256u);
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), 255);
        // The second copy lets a lookup add a byte to a table value without wrapping: the largest
        // index used is 255 + 1 + 255 = 511.
        EXPECT_TRUE(
            std::equal(SimplexNoise::Permutation, SimplexNoise::Permutation + 256, SimplexNoise::Permutation + 256));
        // The table fixes the shape of every world: its first and last entries are pinned.
        EXPECT_EQ(SimplexNoise::Permutation[0], 151);
        EXPECT_EQ(SimplexNoise::Permutation[1], 160);
        EXPECT_EQ(SimplexNoise::Permutation[255], 180);
    }

    TEST(SimplexNoise, OriginIsExactlyTheMiddle)
    {
        // At the origin the nearest corner has a zero offset, so its dot product is zero, and the
        // other corners lie beyond the falloff. The sum is exactly 0 and only the shift by 0.5
        // remains.
        EXPECT_EQ(SimplexNoise::Noise2(0.0f, 0.0f), 0.5f);
        EXPECT_EQ(SimplexNoise::Noise3(0.0f, 0.0f, 0.0f), 0.5f);
    }

    TEST(SimplexNoise, HashOfKnownValues)
    {
        // For 0 all products vanish and only the added constant is left, giving about 0.641.
        EXPECT_EQ(SimplexNoise::Hash(0), float(1376312589) / 2147483648.0f);
        // The largest masked values round up to 2^31 in single precision and give exactly 1.
        bool found = false;
        // Floats just below 2^31 are 128 apart, so values from 2^31 - 64 on round up to 2^31. Only
        // 64 of the 2^31 masked values qualify, about one in 33.5 million, so a short search could
        // miss them all.
        for (std::int32_t n = 0; n < 50000000 && !found; ++n)
        {
            // Unsigned arithmetic wraps by definition; the same products in signed integers would
            // overflow, which is undefined.
            std::uint32_t u = std::uint32_t(n);
            u ^= u << 13;
            std::uint32_t m = (u * (u * u * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
            if (m >= 0x7FFFFFC0u)
            {
                EXPECT_EQ(SimplexNoise::Hash(n), 1.0f);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }

    TEST(SimplexNoise, ValueNoiseMeetsTheHashAtIntegersAndBlendsBetween)
    {
        for (int x : {-3, -1, 0, 1, 7, 1000})
            EXPECT_EQ(SimplexNoise::Noise1(float(x)), SimplexNoise::Hash(x)) << x;
        // -0.5 lies between -1 and 0, so this also checks that the cell is found by rounding down.
        // Truncating towards zero would blend the hashes of 0 and 1 instead.
        float a = SimplexNoise::Hash(-1), b = SimplexNoise::Hash(0);
        EXPECT_FLOAT_EQ(SimplexNoise::Noise1(-0.5f), a + 0.5f * (b - a));
        // Zero slope at the integers.
        float h = 1e-3f;
        // A linear blend would move by 0.001 times the difference of the two hashes, which breaks
        // the tolerance once they differ by more than 0.1.
        EXPECT_NEAR(SimplexNoise::Noise1(2.0f + h), SimplexNoise::Noise1(2.0f), 1e-4f);
    }

    TEST(SimplexNoise, StaysNearTheUnitRangeAndIsContinuous)
    {
        float lo = 1, hi = 0;
        for (int i = 0; i < 20000; ++i)
        {
            float x = -500.0f + i * 0.0573f, y = 300.0f - i * 0.0311f, z = i * 0.0197f;
            float n2 = SimplexNoise::Noise2(x, y), n3 = SimplexNoise::Noise3(x, y, z);
            lo = std::min({lo, n2, n3});
            hi = std::max({hi, n2, n3});
            EXPECT_NEAR(SimplexNoise::Noise2(x + 1e-3f, y), n2, 0.02f);
            EXPECT_NEAR(SimplexNoise::Noise3(x, y, z + 1e-3f), n3, 0.02f);
        }
        // The outer limits leave room for a slight overshoot of 0 to 1; the inner ones below would
        // catch noise that has collapsed towards 0.5.
        EXPECT_GT(lo, -0.1f);
        EXPECT_LT(hi, 1.1f);
        EXPECT_LT(lo, 0.2f);
        EXPECT_GT(hi, 0.8f);
    }

    TEST(SimplexNoise, OctaveSums)
    {
        // One octave, lacunarity 1, gain 1: the plain noise at coordinates times frequency.
        EXPECT_EQ(SimplexNoise::OctavedNoise2(1, 3.7f, -1.2f, 0.5f, 1, 1),
                  SimplexNoise::Noise2(3.7f * 0.5f, -1.2f * 0.5f));
        EXPECT_EQ(SimplexNoise::OctavedNoise3(1, 3.7f, -1.2f, 9, 0.5f, 1, 1),
                  SimplexNoise::Noise3(3.7f * 0.5f, -1.2f * 0.5f, 9 * 0.5f));
        EXPECT_EQ(SimplexNoise::OctavedNoise1(1, 3.7f, 2, 1, 1), SimplexNoise::Noise1(7.4f));
        // Ridged: the middle gives 1.
        EXPECT_EQ(SimplexNoise::OctavedNoise3(3, 0, 0, 0, 1, 2, 0.5f, true), 1.0f);
        // Ridging folds the finished, normalized sum once, as 1 - |2v - 1|, and not each octave by
        // itself.
        float plain = SimplexNoise::OctavedNoise2(3, 10.3f, 4.1f, 0.1f, 2, 0.75f);
        EXPECT_FLOAT_EQ(SimplexNoise::OctavedNoise2(3, 10.3f, 4.1f, 0.1f, 2, 0.75f, true),
                        1 - std::fabs(2 * plain - 1));
        // With no octaves, a zero sum is divided by a zero total amplitude. The result is NaN, not
        // the middle value, so callers need at least one octave.
        EXPECT_TRUE(std::isnan(SimplexNoise::OctavedNoise2(0, 1, 1, 1, 2, 0.5f)));
    }

    TEST(SimplexNoise, NegativeAndHugeCoordinatesStayFinite)
    {
        EXPECT_TRUE(std::isfinite(SimplexNoise::Noise3(-1e9f, 3e9f, -4e12f)));
        // The squared offsets overflow to infinity here, but the falloff is then clamped to 0
        // while the dot product stays finite, so each corner adds 0.
        EXPECT_TRUE(std::isfinite(SimplexNoise::Noise2(-1e30f, 1e30f)));
    }

    namespace
    {
        // A plain transcription of the noise, one point and one octave at a time, which the fast paths
        // must match bit for bit: every world is generated from these values.
        std::int32_t ReferenceFloor(float v)
        {
            // Converting NaN or an out-of-range float to an integer is undefined in C++, so these
            // cases are settled before the cast.
            if (std::isnan(v))
                return 0;
            // The limit is written as 2^31 because INT32_MAX has no exact float value.
            if (v >= 2147483648.0f)
                return INT32_MAX;
            if (v <= -2147483648.0f)
                return INT32_MIN;
            return std::int32_t(std::floor(v));
        }

        // One corner's share: the falloff minus the squared distance, clamped at 0 and raised to
        // the fourth power, times the dot product of gradient and offset. The third gradient entry
        // is read only in 3D.
        float ReferenceCorner(const std::int32_t* g, float falloff, float x, float y, float z, bool threeD)
        {
            float t = falloff - x * x - y * y;
            if (threeD)
                t -= z * z;
            if (t < 0)
                t = 0; // still times the dot product: an infinite coordinate gives NaN
            t *= t;
            float dot = float(g[0]) * x + float(g[1]) * y;
            if (threeD)
                dot += float(g[2]) * z;
            return t * t * dot;
        }

        const std::int32_t* ReferenceGradient(int index)
        {
            return SimplexNoise::Gradients[SimplexNoise::Permutation[index] % 12];
        }

        // Skews the point so that the triangular grid becomes a square one, floors it to a cell
        // and unskews the cell's origin to get the offset (x0, y0). Three corners of the triangle
        // holding the point are then added up, and the sum is scaled and shifted to centre on 0.5.
        float ReferenceNoise2(float x, float y)
        {
            const std::int32_t* p = SimplexNoise::Permutation;
            const float g = 0.21132487f;
            float s = (x + y) * 0.36602542f;
            std::int32_t i = ReferenceFloor(x + s), j = ReferenceFloor(y + s);
            // Either index may be saturated at the int limits, so the sum goes through unsigned to
            // wrap instead of overflowing.
            float t = float(std::int32_t(std::uint32_t(i) + std::uint32_t(j))) * g;
            float x0 = x - (float(i) - t), y0 = y - (float(j) - t);
            // Picks the triangle within the cell. The comparison is strict, so a tie steps along
            // y; the 3D version resolves an x-y tie the other way.
            int i1 = x0 > y0 ? 1 : 0, j1 = 1 - i1;
            // Masking also works for negative cells: -1 & 255 is 255. The pattern therefore
            // repeats every 256 cells.
            int a = i & 255, b = j & 255;
            float n = 0;
            n += ReferenceCorner(ReferenceGradient(a + p[b]), 0.5f, x0, y0, 0, false);
            n += ReferenceCorner(ReferenceGradient(a + i1 + p[b + j1]), 0.5f, x0 - float(i1) + g, y0 - float(j1) + g, 0,
                                 false);
            // The last corner is one step along both axes, so its offset gains 2g, which is
            // 0.42264974.
            n += ReferenceCorner(ReferenceGradient(a + 1 + p[b + 1]), 0.5f, x0 - 1 + 0.42264974f, y0 - 1 + 0.42264974f,
                                 0, false);
            return 35 * n + 0.5f;
        }

        float ReferenceNoise3(float x, float y, float z)
        {
            const std::int32_t* p = SimplexNoise::Permutation;
            const float f = 0.33333334f, g = 0.16666667f;
            float s = (x + y + z) * f;
            std::int32_t i = ReferenceFloor(x + s), j = ReferenceFloor(y + s), k = ReferenceFloor(z + s);
            float t = float(std::int32_t(std::uint32_t(i) + std::uint32_t(j) + std::uint32_t(k))) * g;
            float x0 = x - (float(i) - t), y0 = y - (float(j) - t), z0 = z - (float(k) - t);
            int i1, j1, k1, i2, j2, k2;
            // Sorts the offsets to choose the path through the cell: the second corner steps along
            // the largest one, the third along the two largest. For (0.2, 0.5, 0.1) the steps are
            // (0, 1, 0) and then (1, 1, 0).
            if (x0 >= y0)
            {
                if (y0 >= z0)
                    i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
                else if (x0 >= z0)
                    i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
                else
                    i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
            }
            else
            {
                if (y0 < z0)
                    i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
                else if (x0 < z0)
                    i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
                else
                    i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
            }
            int a = i & 255, b = j & 255, c = k & 255;
            float n = 0;
            n += ReferenceCorner(ReferenceGradient(a + p[b + p[c]]), 0.6f, x0, y0, z0, true);
            n += ReferenceCorner(ReferenceGradient(a + i1 + p[b + j1 + p[c + k1]]), 0.6f, x0 - float(i1) + g,
                                 y0 - float(j1) + g, z0 - float(k1) + g, true);
            n += ReferenceCorner(ReferenceGradient(a + i2 + p[b + j2 + p[c + k2]]), 0.6f, x0 - float(i2) + f,
                                 y0 - float(j2) + f, z0 - float(k2) + f, true);
            // The steps gain g, 2g and 3g in turn, so 0.5 here. Writing x0 - 0.5f instead could
            // round differently.
            n += ReferenceCorner(ReferenceGradient(a + 1 + p[b + 1 + p[c + 1]]), 0.6f, x0 - 1 + 0.5f, y0 - 1 + 0.5f,
                                 z0 - 1 + 0.5f, true);
            return 16 * n + 0.5f;
        }

        float ReferenceOctaves(int octaves, float x, float y, float z, bool threeD, float frequency, float lacunarity,
                               float gain, bool ridged)
        {
            float sum = 0, total = 0, amplitude = 1;
            for (int o = 0; o < octaves; ++o)
            {
                sum += amplitude * (threeD ? ReferenceNoise3(x * frequency, y * frequency, z * frequency)
                                           : ReferenceNoise2(x * frequency, y * frequency));
                // Dividing by the summed amplitudes keeps the range independent of the octave
                // count: three octaves with gain 0.5 total 1.75.
                total += amplitude;
                // The frequency builds up by repeated multiplication; computing it as a power
                // could differ in the last bits.
                frequency *= lacunarity;
                amplitude *= gain;
            }
            if (!ridged)
                return sum / total;
            return 1 - std::fabs(2 * sum / total - 1);
        }

        // Any two NaNs count as the same. Otherwise the bits decide, so 0.0 and -0.0 differ, which
        // == would let through.
        bool SameBits(float a, float b)
        {
            if (std::isnan(a) || std::isnan(b))
                return std::isnan(a) && std::isnan(b);
            std::uint32_t ua, ub;
            std::memcpy(&ua, &a, 4);
            std::memcpy(&ub, &b, 4);
            return ua == ub;
        }

        // Points of several kinds: terrain-sized, small, huge (past the int range too), negative,
        // exact integers, simplex lattice points and ties between coordinates.
        float Coordinate(std::mt19937& rng, int kind)
        {
            switch (kind)
            {
            case 0:
                return std::uniform_real_distribution<float>(-5000, 5000)(rng);
            case 1:
                return std::uniform_real_distribution<float>(-4, 4)(rng);
            case 2:
                // The cast to signed comes before the subtraction; in unsigned arithmetic, values
                // below 2000 would wrap to huge numbers. The range is -2000 to 2000.
                return float(std::int32_t(rng() % 4001) - 2000);
            case 3:
                // Drawing the exponent evenly gives each power of ten from 3 to 38 the same share;
                // a plain uniform draw would yield almost only the largest sizes.
                return std::uniform_real_distribution<float>(-1, 1)(rng) *
                       std::pow(10.0f, std::uniform_real_distribution<float>(3, 38)(rng));
            default:
                return float(std::int32_t(rng() % 17) - 8) * 0.25f;
            }
        }
    } // namespace

    TEST(SimplexNoise, FastPathsMatchThePlainComputationBitForBit)
    {
        // The fixed seed makes a failure repeatable with the same standard library.
        std::mt19937 rng(20261216);
        const float specials[] = {0.0f,   -0.0f,    1.0f,      -1.0f, 2147483648.0f, -2147483648.0f, 3e38f,
                                  -3e38f, INFINITY, -INFINITY, NAN};
        for (int n = 0; n < 300000; ++n)
        {
            int kind = int(rng() % 5);
            float x = Coordinate(rng, kind), y = Coordinate(rng, kind), z = Coordinate(rng, kind);
            if (n % 7 == 0)
                y = x; // ties between coordinates pick the corners by the ordering rule
            if (n % 11 == 0)
            {
                // A simplex lattice point: integers unskewed.
                float i = float(std::int32_t(rng() % 2001) - 1000), j = float(std::int32_t(rng() % 2001) - 1000),
                      k = float(std::int32_t(rng() % 2001) - 1000);
                // At such points the skewed coordinates are whole numbers up to rounding, so the
                // last bit decides which cell the floor picks. Even n use the 2D unskew for x and
                // y, and z keeps its 3D value.
                float t3 = (i + j + k) * 0.16666667f, t2 = (i + j) * 0.21132487f;
                x = i - t3, y = j - t3, z = k - t3;
                if (n % 2 == 0)
                    x = i - t2, y = j - t2;
            }
            // Replaces x last, so that zeros of both signs, the int limits, infinities and NaN
            // also meet ties and lattice points.
            if (n % 997 == 0)
                x = specials[rng() % std::size(specials)];

            ASSERT_TRUE(SameBits(SimplexNoise::Noise2(x, y), ReferenceNoise2(x, y))) << x << ' ' << y;
            ASSERT_TRUE(SameBits(SimplexNoise::Noise3(x, y, z), ReferenceNoise3(x, y, z))) << x << ' ' << y << ' ' << z;

            int octaves = 1 + int(rng() % 9);
            float frequency = std::uniform_real_distribution<float>(0.001f, 2)(rng);
            float lacunarity = std::uniform_real_distribution<float>(1.5f, 3)(rng);
            float gain = std::uniform_real_distribution<float>(0.3f, 1)(rng);
            bool ridged = rng() % 4 == 0;
            ASSERT_TRUE(SameBits(SimplexNoise::OctavedNoise2(octaves, x, y, frequency, lacunarity, gain, ridged),
                                 ReferenceOctaves(octaves, x, y, 0, false, frequency, lacunarity, gain, ridged)))
                << octaves << ' ' << x << ' ' << y << ' ' << frequency << ' ' << lacunarity;
            ASSERT_TRUE(SameBits(SimplexNoise::OctavedNoise3(octaves, x, y, z, frequency, lacunarity, gain, ridged),
                                 ReferenceOctaves(octaves, x, y, z, true, frequency, lacunarity, gain, ridged)))
                << octaves << ' ' << x << ' ' << y << ' ' << z << ' ' << frequency << ' ' << lacunarity;
        }
    }
} // namespace SimplexNoiseTests
