/*
 * Checks that the read-only list and set views follow later changes to the collection beneath
 * them, and that the utilities convert, swap and dispose as expected. The disposal checks share
 * one counter that is not reset in between, so each expected total builds on the one before and
 * the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/GrowableList.h"
#include "engine/platform/ReadOnlyListView.h"
#include "engine/platform/ReadOnlySetView.h"
#include "engine/platform/Utilities.h"

namespace ViewsAndUtilitiesTests
{
    using namespace Engine;

    TEST(ReadOnlyViewTest, ListViewFollowsItsList)
    {
        EXPECT_EQ(ReadOnlyListView<int>::Empty().Count(), 0);
        auto empty = ReadOnlyListView<int>::Empty().GetEnumerator();
        EXPECT_FALSE(empty.MoveNext());

        GrowableList<int> list{4, 7, 4};
        ReadOnlyListView<int> view(list);
        // 4 stands at indexes 0 and 2; the first match is returned.
        EXPECT_EQ(view.IndexOf(4), 0);
        EXPECT_EQ(view.IndexOf(9), -1);
        EXPECT_TRUE(view.Contains(7));
        list.Add(9);
        EXPECT_EQ(view.Count(), 4);
        EXPECT_EQ(view[3], 9);
        EXPECT_THROW(view[4], IndexOutOfRangeException);

        std::vector<int> source{1, 2};
        // FromSequence copies its source, unlike a view built on a list: the 3 pushed afterwards
        // is not seen, and the sum stays 1 + 2.
        auto copy = ReadOnlyListView<int>::FromSequence(source);
        source.push_back(3);
        EXPECT_EQ(copy.Count(), 2);
        int sum = 0;
        for (int v : copy)
            sum += v;
        EXPECT_EQ(sum, 3);
    }

    TEST(ReadOnlyViewTest, SetViewRefusesChanges)
    {
        std::unordered_set<int> set{1, 2, 3};
        ReadOnlySetView<int> view(set);
        EXPECT_TRUE(view.IsReadOnly());
        EXPECT_THROW(view.Add(4), InvalidOperationException);
        EXPECT_THROW(view.Remove(1), InvalidOperationException);
        EXPECT_THROW(view.Clear(), InvalidOperationException);
        EXPECT_EQ(set.size(), 3u);
        // The refusal covers calls made through the view; its owner can still change the set, and
        // the view then shows 2 elements.
        set.erase(2);
        EXPECT_EQ(view.Count(), 2);
        EXPECT_FALSE(view.Contains(2));
        EXPECT_TRUE(view.Overlaps(std::vector<int>{5, 3}));
        EXPECT_FALSE(view.Overlaps(std::vector<int>{2}));
        EXPECT_EQ(ReadOnlySetView<int>::Empty().Count(), 0);
    }

    namespace
    {
        struct Record
        {
            int A;
            float B;
            unsigned char C;
            // Compares member by member, so padding bytes in the structure have no say in the
            // round trip.
            bool operator==(const Record&) const = default;
        };

        struct Disposable
        {
            // Borrowed: the counter must outlive the objects that point to it.
            int* disposed;
            void Dispose() { ++*disposed; }
        };
    } // namespace

    TEST(UtilitiesTest, BytesRoundTripAndDisposal)
    {
        Record r{7, 1.5f, 9};
        auto bytes = Utilities::StructureToBytes(r);
        EXPECT_EQ(static_cast<int>(bytes.size()), Utilities::SizeOf<Record>());
        EXPECT_EQ(Utilities::BytesToStructure<Record>(bytes), r);
        // One byte short must be refused, since reading a whole Record would run past the end.
        bytes.pop_back();
        EXPECT_THROW(Utilities::BytesToStructure<Record>(bytes), ArgumentException);

        auto shared = std::make_shared<int>(1);
        auto same = shared;
        Utilities::Swap(shared, same);
        EXPECT_EQ(shared, same);

        int disposed = 0;
        std::unique_ptr<Disposable> item;
        // The pointer is still null here, so nothing is counted and the 1 below comes from the
        // second call alone.
        Utilities::DisposeAndNull(item);
        item = std::make_unique<Disposable>(Disposable{&disposed});
        Utilities::DisposeAndNull(item);
        EXPECT_EQ(disposed, 1);
        EXPECT_FALSE(item);

        Disposable a{&disposed}, b{&disposed};
        std::vector<Disposable*> items{&a, nullptr, &b};
        const std::vector<Disposable*>& readOnly = items;
        // Through a pointer to const, a and b are disposed and the null entry is skipped, 1 + 2 =
        // 3, but the vector keeps its three entries.
        Utilities::DisposeItems(&readOnly);
        EXPECT_EQ(disposed, 3);
        EXPECT_EQ(items.size(), 3u);
        // The same items through a non-const pointer: 3 + 2 = 5, and this time the vector is
        // emptied.
        Utilities::DisposeItems(&items);
        EXPECT_EQ(disposed, 5);
        EXPECT_TRUE(items.empty());
        // A null collection is accepted; the cast gives the template a type to deduce.
        Utilities::DisposeItems(static_cast<std::vector<Disposable*>*>(nullptr));

        // A collection that reports itself read-only is not cleared (a set view would refuse).
        std::unordered_set<Disposable*> set{&a};
        ReadOnlySetView<Disposable*> setView(set);
        Utilities::DisposeItems(&setView);
        EXPECT_EQ(disposed, 6);
        EXPECT_EQ(set.size(), 1u);
        GrowableList<Disposable*> list;
        list.Add(&b);
        Utilities::DisposeItems(&list);
        EXPECT_EQ(disposed, 7);
        EXPECT_EQ(list.Count(), 0);

        EXPECT_GT(Utilities::GetPhysicalMemory(), 0u);
    }
} // namespace ViewsAndUtilitiesTests
