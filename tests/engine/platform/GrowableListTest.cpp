/*
 * Checks GrowableList through its public calls: how capacity grows, which values remain in the
 * backing array, which exception each bad argument raises, and how sorting, copying and
 * enumeration behave. Several tests read Array() beyond Count, because whether a freed slot is
 * cleared cannot be seen through the indexer. CountingList overrides the two storage hooks to
 * count the arrays that are taken and given back. Each test builds its own lists, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <forward_list>
#include <list>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/GrowableList.h"

namespace GrowableListTests
{
    using Engine::GrowableList;

    namespace
    {
        // Records the arrays it hands out and gets back.
        class CountingList : public GrowableList<int>
        {
        public:
            // Storage is released here and not left to the base destructor, because a virtual call
            // made from there would no longer reach the override below.
            ~CountingList() override { ReleaseStorage(); }
            int allocated = 0;
            int released = 0;

        protected:
            int* AllocateArray(int length) override
            {
                // Counts and then delegates, so the list works on ordinary arrays and its
                // behaviour is unchanged.
                ++allocated;
                return GrowableList<int>::AllocateArray(length);
            }
            void ReleaseArray(int* array, int length) override
            {
                ++released;
                GrowableList<int>::ReleaseArray(array, length);
            }
        };

        std::vector<int> Contents(const GrowableList<int>& list)
        {
            return std::vector<int>(list.begin(), list.end());
        }
    } // namespace

    TEST(GrowableListTest, GrowthRules)
    {
        GrowableList<int> list;
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Capacity(), 0);
        EXPECT_EQ(list.Array(), GrowableList<int>::EmptyItems());
        std::vector<int> capacities;
        for (int i = 0; i < 9; ++i)
        {
            list.Add(i);
            capacities.push_back(list.Capacity());
        }
        // The first Add takes 4 slots and a full array doubles: the fifth element gives 8 and the
        // ninth 16.
        EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));

        GrowableList<int> exact;
        // An explicit request is met exactly instead of being rounded up to 16. Doubling resumes
        // from there, so the eleventh Add gives 20.
        exact.EnsureCapacity(10);
        EXPECT_EQ(exact.Capacity(), 10);
        for (int i = 0; i < 11; ++i)
            exact.Add(i);
        EXPECT_EQ(exact.Capacity(), 20);

        // Range appends reserve exactly once.
        GrowableList<int> ranged;
        ranged.AddRange(std::vector<int>{1, 2, 3, 4, 5});
        EXPECT_EQ(ranged.Capacity(), 5);
        // A list knows its size, so 5 + 2 = 7 slots are reserved, without doubling. A forward_list
        // has no size; its element goes in through normal growth, and 7 doubles to 14.
        ranged.AddRange(std::list<int>{6, 7});
        EXPECT_EQ(ranged.Capacity(), 7);
        ranged.AddRange(std::forward_list<int>{8});
        EXPECT_EQ(ranged.Capacity(), 14);
        EXPECT_EQ(Contents(ranged), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    TEST(GrowableListTest, CountAndCapacitySetters)
    {
        GrowableList<int> list;
        list.Count(7);
        EXPECT_EQ(list.Capacity(), 7);
        EXPECT_EQ(Contents(list), std::vector<int>(7, 0));
        for (int i = 0; i < 7; ++i)
            list[i] = i + 1;
        // Lowering Count neither shrinks the array nor clears the slots behind it. Raising it to 5
        // within the capacity therefore brings the old 4 and 5 back.
        list.Count(3);
        EXPECT_EQ(list.Capacity(), 7);
        list.Count(5);
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_THROW(list.Count(-1), Engine::InvalidOperationException);
        // Five elements are still in the list, and the capacity may not fall below Count.
        EXPECT_THROW(list.Capacity(0), Engine::InvalidOperationException);
        EXPECT_EQ(list.Count(), 5);

        CountingList counting;
        counting.Add(1);
        // Clear comes first so that a capacity of 0 is allowed. One allocation and one release in
        // total show that the shared empty array never passes through the hooks.
        counting.Clear();
        counting.Capacity(0);
        EXPECT_EQ(counting.allocated, 1);
        EXPECT_EQ(counting.released, 1);
        EXPECT_EQ(counting.Array(), GrowableList<int>::EmptyItems());
    }

    TEST(GrowableListTest, IndexErrorsLeaveTheListUnchanged)
    {
        GrowableList<int> list{1, 2};
        EXPECT_THROW(list[2], Engine::IndexOutOfRangeException);
        EXPECT_THROW(list[-1], Engine::IndexOutOfRangeException);
        EXPECT_THROW(list.RemoveAt(2), Engine::IndexOutOfRangeException);
        EXPECT_THROW(list.RemoveAt(-1), Engine::IndexOutOfRangeException);
        // Insert accepts an index equal to Count, which appends, as the call with 2 further down
        // shows; 3 leaves a gap and is refused.
        EXPECT_THROW(list.Insert(3, 9), Engine::IndexOutOfRangeException);
        // An empty range may start at Count. One element from there would end at 3, beyond the 2
        // in the list.
        EXPECT_NO_THROW(list.RemoveRange(2, 0));
        EXPECT_THROW(list.RemoveRange(2, 1), Engine::IndexOutOfRangeException);
        // The arguments are a start and a length: 1 + 2 = 3 is more than Count.
        EXPECT_THROW(list.Sort(1, 2), Engine::ArgumentOutOfRangeException);
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
        list.Insert(2, 3);
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));
        GrowableList<int> empty;
        EXPECT_THROW(empty.RemoveLast(), Engine::IndexOutOfRangeException);
    }

    TEST(GrowableListTest, RemovalsClearFreedSlots)
    {
        GrowableList<int> list{5, 1, 5, 2, 5, 3};
        // Takes out the first match only. The rest move down one place and the vacated last slot
        // is reset to 0.
        EXPECT_TRUE(list.Remove(5));
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 5, 2, 5, 3}));
        EXPECT_EQ(list.Array()[5], 0);
        int calls = 0;
        EXPECT_EQ(list.RemoveAll(
                      [&](const int&)
                      {
                          ++calls;
                          return false;
                      }),
                  0);
        // With no match, the predicate runs exactly once for each of the five elements.
        EXPECT_EQ(calls, 5);
        EXPECT_EQ(list.RemoveAll([](const int& v) { return v == 5; }), 2);
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(list.Array()[3], 0);
        EXPECT_EQ(list.Array()[4], 0);
        list.RemoveRange(0, 2);
        EXPECT_EQ(Contents(list), std::vector<int>{3});
        list.RemoveLast();
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.Array()[0], 0);
        // The list is empty by now, so the predicate is checked even when there is nothing to
        // test.
        EXPECT_THROW(list.RemoveAll(nullptr), Engine::ArgumentNullException);

        GrowableList<std::string> names{"a", "b", "a"};
        // Each listed value removes one occurrence: the first "a" goes, the second stays, and "z"
        // is ignored because it is absent.
        names.RemoveRange(std::vector<std::string>{"a", "z"});
        EXPECT_EQ(names.IndexOf("b"), 0);
        EXPECT_EQ(names.IndexOf("a"), 1);
    }

    TEST(GrowableListTest, AddRangeOfItselfAndEnumerator)
    {
        GrowableList<int> list{1, 2};
        // The source grows during the call, so the append must stop at the original two elements
        // and survive a move to a new array.
        list.AddRange(list);
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 1, 2}));
        EXPECT_THROW(list.AddRange(static_cast<const GrowableList<int>*>(nullptr)), Engine::ArgumentNullException);

        // Leaves a slot behind Count that exists and has been reset to 0, which the last read in
        // this test needs.
        list.Add(9);
        list.RemoveLast();
        auto e = list.GetEnumerator();
        // A new enumerator stands before the first element, so MoveNext has to come first.
        EXPECT_THROW(e.Current(), Engine::IndexOutOfRangeException);
        int seen = 0;
        while (e.MoveNext())
            seen += e.Current();
        EXPECT_EQ(seen, 6);
        // After the end, the slot at Count is read from the array.
        EXPECT_EQ(e.Current(), 0);
    }

    TEST(GrowableListTest, SortReverseCopy)
    {
        GrowableList<int> list{3, 1, 2, 5, 4};
        // Sorts the three elements from index 1 on: 1, 2, 5, already in order. The 3 and the 4
        // outside the range stay put, which a sort of the whole list would not allow.
        list.Sort(1, 3);
        EXPECT_EQ(Contents(list), (std::vector<int>{3, 1, 2, 5, 4}));
        // The comparer's sign decides the order; b - a puts larger values first.
        list.Sort([](const int& a, const int& b) { return b - a; });
        EXPECT_EQ(Contents(list), (std::vector<int>{5, 4, 3, 2, 1}));
        list.Reverse();
        EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_THROW(list.Sort(std::function<int(const int&, const int&)>()), Engine::ArgumentNullException);
        std::vector<int> target(6, -1);
        list.CopyTo(target, 1);
        EXPECT_EQ(target, (std::vector<int>{-1, 1, 2, 3, 4, 5}));
        // Five elements from index 2 need 7 places and the target has 6. A negative index is
        // reported as a different error.
        EXPECT_THROW(list.CopyTo(target, 2), Engine::ArgumentException);
        EXPECT_THROW(list.CopyTo(target, -1), Engine::ArgumentOutOfRangeException);
    }
} // namespace GrowableListTests
