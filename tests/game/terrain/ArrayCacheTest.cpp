/*
 * Checks the pooling of arrays in fixed-capacity buckets: the size a rented array gets, how the
 * used and cached counts move between Rent and Return, and when Trim drops idle arrays. Both
 * counts are in elements, not arrays. The first two tests own a local cache, while the last drives
 * the static shared pool from four threads.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "game/common/ArrayCache.h"
#include "game/terrain/SharedArrayCache.h"

namespace ArrayCacheTests
{
    using namespace Game;

    TEST(ArrayCacheTest, BucketsCountersAndOversizedArrays)
    {
        const int capacities[] = {256};
        ArrayCache<int> cache(capacities, 0.66f, 60.0f, 0.33f, 5.0f);
        // With nothing rented and nothing cached the ratio is 1, not 0, so a new cache does not
        // look idle.
        EXPECT_EQ(cache.UsageRatio(), 1.0f);

        std::vector<int> a = cache.Rent(100, false);
        EXPECT_EQ(a.size(), 256u);
        EXPECT_EQ(cache.UsedCount(), 256);
        // 300 exceeds the largest capacity, so the array gets its exact size, stays out of the
        // counts and is not kept on return.
        std::vector<int> big = cache.Rent(300, false);
        EXPECT_EQ(big.size(), 300u);
        EXPECT_EQ(cache.UsedCount(), 256);
        cache.Return(std::move(big));
        EXPECT_EQ(cache.CachedCount(), 0);

        a[5] = 42;
        cache.Return(std::move(a));
        EXPECT_EQ(cache.UsedCount(), 0);
        EXPECT_EQ(cache.CachedCount(), 256);
        EXPECT_EQ(cache.UsageRatio(), 0.0f);
        std::vector<int> reused = cache.Rent(10, false);
        // The 42 survives because Rent with false hands back the old contents.
        EXPECT_EQ(reused[5], 42);
        cache.Return(std::move(reused));
        std::vector<int> cleared = cache.Rent(10, true);
        EXPECT_EQ(cleared[5], 0);

        // Arrays lent out across a Clear keep counting and come back into the buckets.
        cache.Clear();
        EXPECT_EQ(cache.CachedCount(), 0);
        EXPECT_EQ(cache.UsedCount(), 256);
        cache.Return(std::move(cleared));
        EXPECT_EQ(cache.CachedCount(), 256);
        EXPECT_EQ(cache.UsedCount(), 0);
    }

    TEST(ArrayCacheTest, TrimEmptiesAnIdleCacheOnly)
    {
        const int capacities[] = {16};
        // Periods of 0: any time spent below a minimum usage is long enough.
        ArrayCache<int> cache(capacities, 0.66f, 0.0f, 0.33f, 0.0f);
        std::vector<std::vector<int>> lent;
        for (int i = 0; i < 3; ++i)
            lent.push_back(cache.Rent(16, false));
        // Two of three arrays in use: above both minimums, nothing is dropped.
        cache.Return(std::move(lent.back()));
        lent.pop_back();
        cache.Trim();
        // 32 of 48 elements are in use, about 0.667, just over 0.66.
        EXPECT_EQ(cache.CachedCount(), 16);
        // One of three in use: below the first minimum.
        cache.Return(std::move(lent.back()));
        lent.pop_back();
        cache.Trim();
        // 16 of 48 is about 0.333, still over the second minimum of 0.33, so the first one alone
        // causes this drop.
        EXPECT_EQ(cache.CachedCount(), 0);
        EXPECT_EQ(cache.UsedCount(), 16);
    }

    TEST(ArrayCacheTest, SharedCacheFromManyThreads)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [t]
                {
                    for (int i = 0; i < 500; ++i)
                    {
                        std::vector<float> a = SharedArrayCache<float>::Get(17 + i % 100);
                        EXPECT_GE(a.size(), static_cast<std::size_t>(17 + i % 100));
                        a[0] = static_cast<float>(t);
                        SharedArrayCache<float>::Return(std::move(a));
                    }
                });
        for (auto& thread : threads)
            thread.join();
        // The count is read after the joins, when each Get has had its Return; a lost update would
        // leave it off zero.
        EXPECT_EQ(SharedArrayCache<float>::Pool().UsedCount(), 0);
    }
} // namespace ArrayCacheTests
