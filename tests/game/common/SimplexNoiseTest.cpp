#include "game/common/SimplexNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using Game::SimplexNoise;

TEST(SimplexNoise, PermutationIsTwoCopiesOfAPermutationOfByteValues)
{
    std::set<int> seen(SimplexNoise::Permutation, SimplexNoise::Permutation + 256);
    EXPECT_EQ(seen.size(), 256u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 255);
    EXPECT_TRUE(
        std::equal(SimplexNoise::Permutation, SimplexNoise::Permutation + 256, SimplexNoise::Permutation + 256));
    // The table fixes the shape of every world: its first and last entries are pinned.
    EXPECT_EQ(SimplexNoise::Permutation[0], 151);
    EXPECT_EQ(SimplexNoise::Permutation[1], 160);
    EXPECT_EQ(SimplexNoise::Permutation[255], 180);
}

TEST(SimplexNoise, OriginIsExactlyTheMiddle)
{
    EXPECT_EQ(SimplexNoise::Noise2(0.0f, 0.0f), 0.5f);
    EXPECT_EQ(SimplexNoise::Noise3(0.0f, 0.0f, 0.0f), 0.5f);
}

TEST(SimplexNoise, HashOfKnownValues)
{
    EXPECT_EQ(SimplexNoise::Hash(0), float(1376312589) / 2147483648.0f);
    // The largest masked values round up to 2^31 in single precision and give exactly 1.
    bool found = false;
    for (std::int32_t n = 0; n < 50000000 && !found; ++n)
    {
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
    float a = SimplexNoise::Hash(-1), b = SimplexNoise::Hash(0);
    EXPECT_FLOAT_EQ(SimplexNoise::Noise1(-0.5f), a + 0.5f * (b - a));
    // Zero slope at the integers.
    float h = 1e-3f;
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
    EXPECT_GT(lo, -0.1f);
    EXPECT_LT(hi, 1.1f);
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(SimplexNoise, OctaveSums)
{
    // One octave, lacunarity 1, gain 1: the plain noise at coordinates times frequency.
    EXPECT_EQ(SimplexNoise::OctavedNoise2(1, 3.7f, -1.2f, 0.5f, 1, 1), SimplexNoise::Noise2(3.7f * 0.5f, -1.2f * 0.5f));
    EXPECT_EQ(SimplexNoise::OctavedNoise3(1, 3.7f, -1.2f, 9, 0.5f, 1, 1),
              SimplexNoise::Noise3(3.7f * 0.5f, -1.2f * 0.5f, 9 * 0.5f));
    EXPECT_EQ(SimplexNoise::OctavedNoise1(1, 3.7f, 2, 1, 1), SimplexNoise::Noise1(7.4f));
    // Ridged: the middle gives 1.
    EXPECT_EQ(SimplexNoise::OctavedNoise3(3, 0, 0, 0, 1, 2, 0.5f, true), 1.0f);
    float plain = SimplexNoise::OctavedNoise2(3, 10.3f, 4.1f, 0.1f, 2, 0.75f);
    EXPECT_FLOAT_EQ(SimplexNoise::OctavedNoise2(3, 10.3f, 4.1f, 0.1f, 2, 0.75f, true), 1 - std::fabs(2 * plain - 1));
    EXPECT_TRUE(std::isnan(SimplexNoise::OctavedNoise2(0, 1, 1, 1, 2, 0.5f)));
}

TEST(SimplexNoise, NegativeAndHugeCoordinatesStayFinite)
{
    EXPECT_TRUE(std::isfinite(SimplexNoise::Noise3(-1e9f, 3e9f, -4e12f)));
    EXPECT_TRUE(std::isfinite(SimplexNoise::Noise2(-1e30f, 1e30f)));
}
