/*
 * Pins the generator's exact output for given seeds, then checks ranges, distributions and seeding
 * across threads. The state can be read and written as one 64-bit value, and several tests use
 * this to replay draws. Apart from the test of unseeded generators, seeds and states are fixed, so
 * the statistical checks give the same result on each run.
 */
#include "game/common/GameRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace GameRandomTests
{
    using Game::GameRandom;

    TEST(GameRandom, FirstOutputsFromKnownSeeds)
    {
        struct Case
        {
            int32_t seed;
            uint32_t s0, s1;
            uint32_t out[3];
        };
        // The seeds cover zero, a negative and the largest int32_t. Neighbouring seeds share a
        // word: S1 of seed 0 equals S0 of seed 1. Changing any number here means that saved seeds
        // would replay differently.
        for (const Case& c :
             std::vector<Case>{{0, 0x0, 0x688990c0, {0x0, 0x155da887, 0x590b07de}},
                               {1, 0x688990c0, 0xd1132181, {0xf8ada89b, 0x99ce8a1a, 0xefc73c83}},
                               {12345, 0x912efcf7, 0xfc07e4d5, {0xb8d4a425, 0xcab32b5d, 0x0b498a22}},
                               {-7, 0xa73d9bcb, 0xdf94d949, {0x08782da5, 0x01a95383, 0xf9c02faa}},
                               {2147483647, 0x8d29ffb8, 0xcc4b4124, {0x0c5a214b, 0xb630de29, 0x8aae6e0e}}})
        {
            GameRandom r(c.seed);
            // The state words are compared before the first Next, which advances them.
            EXPECT_EQ(r.S0, c.s0) << c.seed;
            EXPECT_EQ(r.S1, c.s1) << c.seed;
            for (uint32_t expected : c.out)
                EXPECT_EQ(r.Next(), expected) << c.seed;
        }
        GameRandom r(0);
        r.State(1);
        // The state 1 sets only the lowest bit of S0. After one step it shows up in bits 26, 9 and
        // 0 of S0 and in bit 13 of S1.
        EXPECT_EQ(r.Next(), 0xE2AC153Fu);
        EXPECT_EQ(r.S0, 0x04000201u);
        EXPECT_EQ(r.S1, 0x00002000u);
    }

    TEST(GameRandom, StateRoundTripsAndSameSeedsRepeat)
    {
        GameRandom a(99);
        // One draw first, so that the saved state is not simply that of a fresh seed.
        a.Next();
        uint64_t saved = a.State();
        uint32_t first = a.Next();
        a.State(saved);
        EXPECT_EQ(a.State(), saved);
        EXPECT_EQ(a.Next(), first);
        GameRandom b(99), c(99);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(b.Float(), c.Float());
    }

    TEST(GameRandom, RangesAndEdges)
    {
        GameRandom r(5);
        bool sawNine = false;
        for (int i = 0; i < 2000; ++i)
        {
            EXPECT_EQ(r.Int(1), 0);
            EXPECT_EQ(r.Int(5, 5), 5);
            // With two arguments the upper bound is included, hence the later check that 9 turns
            // up; with one it is excluded, so Int(1) can only be 0.
            int v = r.Int(0, 9);
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 9);
            sawNine |= v == 9;
            // A negative bound mirrors the range: -4 allows -3 to 0.
            int n = r.Int(-4);
            EXPECT_GT(n, -4);
            EXPECT_LE(n, 0);
            EXPECT_EQ(r.Int(0), 0);
            // Reversed bounds return the first argument.
            EXPECT_EQ(r.Int(5, 4), 5);
            float f = r.Float(2.0f, 3.0f);
            EXPECT_GE(f, 2.0f);
            EXPECT_LT(f, 3.0f);
            uint64_t s = r.State();
            bool b = r.Bool();
            // Rewinding lets Sign use the same draw as Bool, so the two must agree.
            r.State(s);
            EXPECT_EQ(r.Sign(), b ? 1 : -1);
        }
        EXPECT_TRUE(sawNine);
        // The largest Int() stays below 1.
        EXPECT_LT(float(0x7FFFFFFF) / 2147483904.0f, 1.0f);
        // The count wraps at 32, so 33 acts as 1. In the next check the top bit must return as bit
        // 0 without the sign bit being copied along.
        EXPECT_EQ(GameRandom::RotateLeft(int32_t(1), 33), 2);
        EXPECT_EQ(GameRandom::RotateLeft(int32_t(0x80000000u), 1), 1);
    }

    TEST(GameRandom, DeviatesAndDirectionsAreFinite)
    {
        GameRandom r(42);
        double sum = 0, sumSq = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i)
        {
            float z = r.NormalDeviate(10.0f, 2.0f);
            ASSERT_TRUE(std::isfinite(z));
            sum += z;
            sumSq += double(z) * z;
            Engine::Vector2 v2 = r.UnitVector2();
            ASSERT_NEAR(v2.Length(), 1.0f, 1e-5f);
            Engine::Vector3 v3 = r.UnitVector3();
            ASSERT_NEAR(v3.Length(), 1.0f, 1e-5f);
            // The length lies between 2 and 3, that is 2.5 plus or minus 0.5, with 0.01 left for
            // rounding.
            ASSERT_NEAR(r.Vector3(2.0f, 3.0f).Length(), 2.5f, 0.51f);
            ASSERT_NEAR(r.Vector2(4.0f).Length(), 4.0f, 1e-5f);
        }
        double mean = sum / n, sd = std::sqrt(sumSq / n - mean * mean);
        // The mean of 20000 draws with deviation 2 has a standard error of about 0.014, so 0.1 is
        // a wide margin.
        EXPECT_NEAR(mean, 10.0, 0.1);
        EXPECT_NEAR(sd, 2.0, 0.1);

        // A generator whose next draw is exactly 0 : no NaN.
        GameRandom zero(0); // the first Next() of seed 0 is 0
        EXPECT_TRUE(std::isfinite(zero.NormalDeviate(0.0f, 1.0f)));
        // A state whose first two draws are exactly 0.5: the point (0, 0) is rejected, not divided by.
        GameRandom centre(0);
        centre.State(0x7128fe71bb291c5cull);
        uint64_t s = centre.State();
        EXPECT_EQ(centre.Float(), 0.5f);
        EXPECT_EQ(centre.Float(), 0.5f);
        // The two Float checks used up the draws of 0.5; restoring the state hands them to
        // UnitVector2.
        centre.State(s);
        Engine::Vector2 v = centre.UnitVector2();
        EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
    }

    TEST(GameRandom, UnseededGeneratorsTakeDistinctSeedsAcrossThreads)
    {
        std::vector<uint64_t> states(8 * 200);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back(
                [&, t]
                {
                    // Thread t fills slots t * 200 to t * 200 + 199, and the vector is already
                    // full size, so no lock is needed.
                    for (int i = 0; i < 200; ++i)
                        states[size_t(t * 200 + i)] = GameRandom().State();
                });
        for (auto& t : threads)
            t.join();
        // A set drops duplicates, so equal sizes mean that all 1600 states differ.
        EXPECT_EQ(std::set<uint64_t>(states.begin(), states.end()).size(), states.size());
    }
} // namespace GameRandomTests
