/*
 * Checks the collection helpers, the sorted pair list and the keyed cache against small literal
 * inputs with hand-worked answers. The tests share nothing: each one builds its own containers.
 * Random draws, ordering and value creation come in as lambdas where a test has to control or
 * count them. The list and cache tests run as one sequence, in which later counts depend on the
 * adds, removes and lookups made before them.
 */
#include "game/common/CollectionHelpers.h"
#include "game/common/SortedPairList.h"
#include "game/common/ThreadSafeCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace CollectionsTests
{
    using Game::CollectionHelpers;

    // The expected order is what swapping from the back gives when each draw is 0: {1, 2, 3}
    // becomes {3, 2, 1} after index 2 trades with index 0, then {2, 3, 1} after index 1 does.
    TEST(CollectionHelpers, ShuffleWithZeroMovesTheLastToTheFront)
    {
        std::vector<int> list{1, 2, 3};
        std::vector<int> asked;
        CollectionHelpers::Shuffle(list,
                                   [&](int n)
                                   {
                                       asked.push_back(n);
                                       return 0;
                                   });
        EXPECT_EQ(list, (std::vector<int>{2, 3, 1}));
        // The bound passed to the callback is the number of elements still unplaced, and no draw
        // is made for a bound of 1. An extra draw would shift every later result of a seeded
        // generator.
        EXPECT_EQ(asked, (std::vector<int>{3, 2}));
        std::vector<int> one{7};
        // A single element must not consume a draw. The explicit int return type is needed because
        // a body that only throws would deduce void.
        CollectionHelpers::Shuffle(one, [](int) -> int { throw std::logic_error("not called"); });
        EXPECT_EQ(one, std::vector<int>{7});
    }

    TEST(CollectionHelpers, SelectFindsTheKthSmallest)
    {
        auto compare = [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); };
        struct Case
        {
            std::vector<int> list;
            // Zero-based rank, so 0 asks for the smallest and size - 1 for the largest. Duplicates
            // take up ranks of their own: {2, 2, 1, 2, 1} sorts to 1, 1, 2, 2, 2 and rank 2 is 2.
            int k;
            int expected;
        };
        for (const Case& c : std::vector<Case>{{{5, 1, 4, 2, 3}, 0, 1},
                                               {{5, 1, 4, 2, 3}, 4, 5},
                                               {{5, 1, 4, 2, 3}, 2, 3},
                                               {{2, 2, 1, 2, 1}, 2, 2},
                                               {{9}, 0, 9},
                                               {{3, 3, 3}, 1, 3}})
        {
            std::vector<int> list = c.list;
            EXPECT_EQ(CollectionHelpers::Select(list, c.k, compare), c.expected) << c.k;
        }
        // Every position of a shuffled list agrees with sorting.
        std::vector<int> base{17, 3, 99, -4, 3, 50, 0, 8, 8, 21, -30, 7};
        std::vector<int> sorted = base;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 0; k < int(base.size()); ++k)
        {
            // A fresh copy for each rank, so no call depends on an order that an earlier call left
            // behind.
            std::vector<int> list = base;
            EXPECT_EQ(CollectionHelpers::Select(list, k, compare), sorted[size_t(k)]) << k;
        }
        std::vector<int> list{5, 1, 4, 2, 3};
        // Five elements have ranks 0 to 4, so 5 is the first one refused.
        EXPECT_THROW(CollectionHelpers::Select(list, 5, compare), Engine::ArgumentException);
    }

    TEST(CollectionHelpers, SearchesAndElementAfter)
    {
        // std::list has no random access, so these checks also hold the helpers to plain forward
        // iteration.
        std::list<std::string> words{"a", "b", "c"};
        EXPECT_EQ(CollectionHelpers::IndexOf(words, std::string("c")), 2);
        EXPECT_EQ(CollectionHelpers::IndexOf(words, std::string("z")), -1);
        EXPECT_EQ(CollectionHelpers::FindIndex(words, [](const std::string& s) { return s == "b"; }), 1);
        EXPECT_EQ(CollectionHelpers::FindIndex(words, [](const std::string&) { return false; }), -1);
        // The number counts steps from the front: 0 is the first element itself and size - 1 the
        // last one allowed.
        EXPECT_EQ(CollectionHelpers::ElementAfter(words, 0), "a");
        EXPECT_EQ(CollectionHelpers::ElementAfter(words, 2), "c");
        EXPECT_THROW(CollectionHelpers::ElementAfter(words, 3), Engine::IndexOutOfRangeException);
    }

    TEST(CollectionHelpers, SplitTextKeepsEmptyPartsUpToTheLimit)
    {
        using V = std::vector<std::string_view>;
        EXPECT_EQ(CollectionHelpers::SplitText("a;;b", ';'), (V{"a", "", "b"}));
        EXPECT_EQ(CollectionHelpers::SplitText("", ';'), (V{""}));
        EXPECT_EQ(CollectionHelpers::SplitText(";", ';'), (V{"", ""}));
        // The limit caps the number of parts, and the last part keeps the unsplit rest with its
        // separators.
        EXPECT_EQ(CollectionHelpers::SplitText("1.2.3.4", '.', 2), (V{"1", "2.3.4"}));
        EXPECT_TRUE(CollectionHelpers::SplitText("a;b", ';', 0).empty());
    }

    TEST(CollectionHelpers, FormatByteSize)
    {
        struct Case
        {
            int64_t size;
            int digits;
            const char* text;
        };
        // Sizes below 1024, negative ones included, stay in bytes. Kilobytes show no decimals even
        // when the digit count would allow one, so 1536 gives 2 kB, not 1.5. Exact ties go to the
        // even digit: 15.25 becomes 15.2 and 1.25 becomes 1.2. The int64_t casts matter because 3
        // << 30 does not fit a 32-bit int.
        for (const Case& c : std::vector<Case>{{1023, 2, "1023 B"},
                                               {-5, 2, "-5 B"},
                                               {1536, 2, "2 kB"},
                                               {1024 * 100 + 300, 3, "100 kB"},
                                               {1572864, 3, "1.5 MB"},
                                               {1572864 * 10 + 1024 * 1024 / 4, 3, "15.2 MB"},
                                               {int64_t(3) << 30, 3, "3 GB"},
                                               {(int64_t(1) << 30) * 5 / 4, 2, "1.2 GB"}})
            EXPECT_EQ(CollectionHelpers::FormatByteSize(c.size, c.digits), c.text) << c.size;
        // The sample value fixes the decimals: three digits less those before the point, so
        // 1.23456 keeps two, 12.3456 one and 123.456 none.
        EXPECT_EQ(CollectionHelpers::MakeNumberFormat("m", 3, 1.23456f).Format(1.23456f), "1.23 m");
        EXPECT_EQ(CollectionHelpers::MakeNumberFormat("m", 3, 12.3456f).Format(12.3456f), "12.3 m");
        EXPECT_EQ(CollectionHelpers::MakeNumberFormat("m", 3, 123.456f).Format(123.456f), "123 m");
        // Zero counts as having one digit before the point, which leaves 3 - 1 = 2 decimals.
        EXPECT_EQ(CollectionHelpers::MakeNumberFormat("m", 3, 0.0f).Decimals, 2);
    }

    TEST(SortedPairList, KeepsKeysSortedWithDuplicates)
    {
        Game::SortedPairList<int, std::string> list;
        // Descending input makes each Add insert in front of all earlier pairs.
        for (int k : {5, 4, 3, 2, 1})
            list.Add(k, std::to_string(k));
        // Room starts at 4 and doubles, so the fifth pair takes it to 8.
        EXPECT_EQ(list.Capacity(), 8);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list[i].first, i + 1);
        list.Add(3, "again");
        EXPECT_EQ(list.Count(), 6);
        // Remove takes out one pair per call, so the second pair with key 3 survives the first
        // call.
        EXPECT_TRUE(list.Remove(3));
        EXPECT_TRUE(list.ContainsKey(3));
        EXPECT_TRUE(list.Remove(3));
        EXPECT_FALSE(list.ContainsKey(3));
        EXPECT_FALSE(list.Remove(3));
        std::string value = "x";
        EXPECT_TRUE(list.TryGetValue(4, value));
        EXPECT_EQ(value, "4");
        // Keys 1, 2, 4 and 5 remain, so index 4 is the first past the end. It raises a different
        // exception type from a negative index, and callers may catch either.
        EXPECT_THROW(list[4], Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(list[-1], Engine::IndexOutOfRangeException);

        Game::SortedPairList<int, std::string> empty;
        // The variable still holds "4" from the earlier lookup, so the next check shows that a
        // miss overwrites it.
        EXPECT_FALSE(empty.TryGetValue(1, value));
        EXPECT_EQ(value, "");
        empty.SetCapacity(0);
        EXPECT_EQ(empty.Capacity(), 4);
        for (int k = 0; k < 10; ++k)
            empty.Add(k, "");
        // A request below the count is raised to the count: ten pairs stay and only the spare room
        // goes.
        empty.SetCapacity(0);
        EXPECT_EQ(empty.Capacity(), 10);
        EXPECT_EQ(empty[9].first, 9);

        // A custom comparer: descending.
        Game::SortedPairList<int, int> desc([](const int& a, const int& b) { return b - a; });
        // The comparer returns b - a, which is negative when a is larger, so larger keys come
        // first.
        desc.AddRange(std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {2, 0}});
        EXPECT_EQ(desc[0].first, 3);
        EXPECT_EQ(desc[2].first, 1);
    }

    TEST(SortedPairList, EnumeratorRefusesAChangedList)
    {
        Game::SortedPairList<int, int> list;
        list.Add(3, 30);
        list.Add(1, 10);
        list.Add(2, 20);
        auto e = list.GetEnumerator();
        std::vector<int> keys;
        while (e.MoveNext())
            keys.push_back(e.Current().first);
        EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
        // Once MoveNext has returned false, Current yields a default pair instead of the last one,
        // and further MoveNext calls stay false until Reset.
        EXPECT_EQ(e.Current(), (std::pair<int, int>()));
        EXPECT_FALSE(e.MoveNext());
        e.Reset();
        ASSERT_TRUE(e.MoveNext());
        EXPECT_EQ(e.Current().first, 1);

        // The enumerator stands on key 1 and the new key sorts last, yet any change invalidates
        // it. Reset does not revive it; a new enumerator is needed.
        list.Add(4, 40);
        EXPECT_THROW(e.MoveNext(), Engine::InvalidOperationException);
        EXPECT_THROW(e.Reset(), Engine::InvalidOperationException);

        Game::SortedPairList<int, int> empty;
        EXPECT_FALSE(empty.GetEnumerator().MoveNext());
    }

    TEST(ThreadSafeCache, CreatesOncePerKeyAndNeverForgets)
    {
        // Atomic because several threads may run the factory at once, and declared before the
        // cache whose lambda refers to it.
        std::atomic<int> calls{0};
        Game::ThreadSafeCache<int, std::string> cache(
            [&](const int& k)
            {
                ++calls;
                if (k < 0)
                    throw std::runtime_error("negative");
                return std::to_string(k * 2);
            });
        EXPECT_FALSE(cache.ContainsKey(1));
        EXPECT_EQ(cache.Count(), 0);
        EXPECT_TRUE(cache.Keys().empty());
        EXPECT_TRUE(cache.Snapshot()->empty());

        std::string v;
        // TryGetValue runs the factory for a missing key, unlike ContainsKey above, so it succeeds
        // on an empty cache. The indexer then reuses the value and the call count stays 1.
        EXPECT_TRUE(cache.TryGetValue(4, v));
        EXPECT_EQ(v, "8");
        EXPECT_EQ(cache[4], "8");
        EXPECT_EQ(calls, 1);

        // A throwing factory stores nothing, so the second request runs it again: 1 + 2 = 3 calls,
        // but still one key.
        EXPECT_THROW(cache[-1], std::runtime_error);
        EXPECT_THROW(cache[-1], std::runtime_error);
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(cache.Count(), 1);

        // Holds only key 4. The size check after the threads finish proves that a snapshot is not
        // changed by later inserts.
        auto before = cache.Snapshot();
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&]
                {
                    // All four threads ask for the same 200 keys, so they compete to create each
                    // one, and key 4 is already there. The total must still be 200.
                    for (int k = 0; k < 200; ++k)
                        EXPECT_EQ(cache[k], std::to_string(k * 2));
                });
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(cache.Count(), 200);
        EXPECT_EQ(before->size(), 1u);
        EXPECT_EQ(cache.Values().size(), 200u);
    }
} // namespace CollectionsTests
