/*
 * Keeps items in one contiguous array and tracks how much of it is in use. Appends, inserts and a
 * raised `Count` make room through `ChangeCapacity`, the one place where a new array is obtained,
 * the items are moved over and the old array goes to `ReleaseArray`. Removals close the gap and
 * reset the vacated slots to `T{}`, so nothing a removed item held lingers in the spare room.
 * Pointers, spans and references into the list hold only until the next capacity change. The list
 * does no locking of its own.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine
{
    // The engine's array list. The backing array is exposed (`Array`) and `Count` can be set
    // directly, so bulk data is written and uploaded in place. Single appends double the capacity
    // from a minimum of 4; range appends and `EnsureCapacity` grow to exactly the size needed. All
    // empty lists of a type share one zero-length array.
    //
    // A derived list may decide how arrays are obtained and given back by overriding
    // `AllocateArray` and `ReleaseArray`; it must then call `ReleaseStorage` in its own destructor.
    template <typename T>
    class GrowableList
    {
    public:
        // Compares two items through a callback returning a negative number, zero or a positive one.
        struct ComparisonComparer
        {
            explicit ComparisonComparer(std::function<int(const T&, const T&)> comparison) : Comparison(std::move(comparison))
            {
                // An empty callback fails here, when the comparer is built, so a sort throws
                // before it has moved an item.
                if (!Comparison)
                    throw ArgumentNullException("comparison");
            }
            int Compare(const T& a, const T& b) const { return Comparison(a, b); }

            std::function<int(const T&, const T&)> Comparison;
        };

        // Walks the list by index from -1, so `MoveNext` must succeed before `Current` is read.
        // The count is read again at each step, so changes made to the list meanwhile are seen.
        // The list is held by plain pointer and must outlive the enumerator.
        struct Enumerator
        {
            GrowableList* List;
            int Index;

            bool MoveNext() { return ++Index < List->count; }
            // Checked against the backing array only.
            T& Current() const
            {
                // With count 3 and capacity 4, index 3 passes and yields the spare slot; index -1,
                // before the first `MoveNext`, throws.
                if (Index < 0 || Index >= List->capacity)
                    throw IndexOutOfRangeException("");
                return List->items[Index];
            }
            void Reset() { Index = -1; }
            void Dispose() {}
        };

        GrowableList() = default;
        explicit GrowableList(int capacity) { Capacity(capacity); }
        GrowableList(std::initializer_list<T> source) { AddRange(source); }
        template <typename R>
            requires std::ranges::input_range<const R&> && (!std::is_integral_v<R>)
        explicit GrowableList(const R& source)
        {
            AddRange(source);
        }
        explicit GrowableList(const GrowableList* source) { AddRange(source); }

        // The source is left as a valid empty list on the shared array, so its destructor has
        // nothing to delete and the storage has one owner.
        GrowableList(GrowableList&& other) noexcept
            : items(std::exchange(other.items, EmptyItems())), capacity(std::exchange(other.capacity, 0)),
              count(std::exchange(other.count, 0))
        {
        }
        // Copying is deleted so that a duplicate is always asked for by name, through `From` or
        // one of the explicit source constructors.
        GrowableList(const GrowableList&) = delete;
        GrowableList& operator=(const GrowableList&) = delete;
        GrowableList& operator=(GrowableList&&) = delete;

        // The derived part is already gone here, so an overridden `ReleaseArray` can no longer be
        // reached. After `ReleaseStorage` the list is on the shared array and this deletes
        // nothing.
        virtual ~GrowableList()
        {
            if (items != EmptyItems())
                delete[] items;
        }

        template <typename R>
        static GrowableList From(const R& source)
        {
            GrowableList list;
            list.AddRange(source);
            return list;
        }

        // The zero-length array shared by the empty lists of this element type.
        static T* EmptyItems()
        {
            // Raw bytes in which no `T` is ever constructed; only the address matters. It must not
            // reach `delete[]`, hence the `items != EmptyItems()` test before each release.
            alignas(T) static unsigned char storage[sizeof(T)];
            return reinterpret_cast<T*>(storage);
        }

        int Count() const { return count; }
        // Raising the count exposes slots without writing them, and lowering it leaves the old
        // values in place: going from 5 to 2 and back to 5 shows the same last three items again.
        // Use `Clear` or a removal where the slots must be reset.
        void Count(int value)
        {
            if (value < 0)
                throw InvalidOperationException("Count cannot be negative.");
            if (value > capacity)
                ChangeCapacity(value);
            count = value;
        }

        int Capacity() const { return capacity; }
        void Capacity(int value)
        {
            if (value == capacity)
                return;
            // Since the count is at least 0, this also turns away every negative capacity. Zero is
            // accepted for an empty list and returns it to the shared array.
            if (value < count)
                throw InvalidOperationException("Capacity cannot be less than Count.");
            ChangeCapacity(value);
        }

        // The backing array itself, valid until the next capacity change; `Capacity` elements long.
        T* Array() const { return items; }
        std::span<T> Span() const { return std::span<T>(items, static_cast<std::size_t>(count)); }
        bool IsReadOnly() const { return false; }

        // Checked against the count, not the capacity, so spare slots can be reached only through
        // `Array` or by raising `Count` first.
        T& operator[](int index)
        {
            CheckIndex(index);
            return items[index];
        }
        const T& operator[](int index) const
        {
            CheckIndex(index);
            return items[index];
        }

        void Add(const T& item)
        {
            GrowForOne();
            items[count] = item;
            ++count;
        }
        void Add(T&& item)
        {
            GrowForOne();
            items[count] = std::move(item);
            ++count;
        }

        void AddRange(const GrowableList* source)
        {
            if (!source)
                throw ArgumentNullException("source");
            AddRange(*source);
        }
        // A list may be appended to itself: the length is taken before growing and `source.items`
        // is read after it, so the copy reads from the new array. Three items become six.
        void AddRange(const GrowableList& source)
        {
            int n = source.count;
            EnsureCapacity(count + n);
            std::copy(source.items, source.items + n, items + count);
            count += n;
        }
        // The template argument is spelled out because a plain call would choose this same
        // overload again and recurse without end.
        void AddRange(std::initializer_list<T> source) { AddRange<std::initializer_list<T>>(source); }
        template <typename R>
            requires std::ranges::input_range<const R&>
        void AddRange(const R& source)
        {
            // A type derived from this list matches the template better than the list overload, so
            // it is sent on to the block copy here.
            if constexpr (std::is_base_of_v<GrowableList, R>)
                AddRange(static_cast<const GrowableList&>(source));
            else if constexpr (std::ranges::random_access_range<const R&> && std::ranges::sized_range<const R&>)
            {
                EnsureCapacity(count + static_cast<int>(std::ranges::size(source)));
                for (int i = 0; i < static_cast<int>(std::ranges::size(source)); ++i)
                {
                    StoreReserved(std::ranges::begin(source)[i]);
                }
            }
            else if constexpr (std::ranges::sized_range<const R&>)
            {
                // The size is known but the items can only be walked, so room is made once and
                // each store is checked against it.
                EnsureCapacity(count + static_cast<int>(std::ranges::size(source)));
                for (const auto& item : source)
                    StoreReserved(item);
            }
            else
            {
                // With no size to reserve from, room grows by doubling, one `Add` at a time.
                for (const auto& item : source)
                    Add(item);
            }
        }

        // An index equal to the count is allowed and appends.
        void Insert(int index, const T& item)
        {
            if (index > count || index < 0)
                throw IndexOutOfRangeException("");
            // Copied first because `item` may refer to an element of this list, which growing or
            // shifting would move away.
            T copy = item;
            GrowForOne();
            // Moves from the back because the ranges overlap. Inserting at 1 into three items
            // sends slot 2 to 3, then slot 1 to 2.
            std::move_backward(items + index, items + count, items + count + 1);
            items[index] = std::move(copy);
            ++count;
        }

        void EnsureCapacity(int n)
        {
            if (n > capacity)
                ChangeCapacity(n);
        }

        bool Remove(const T& item)
        {
            int i = IndexOf(item);
            if (i < 0)
                return false;
            RemoveAt(i);
            return true;
        }

        void RemoveAt(int index)
        {
            if (index >= count || index < 0)
                throw IndexOutOfRangeException("");
            // The count drops first, so `count + 1` below is the old end. Removing index 1 of 4
            // moves slots 2 and 3 down to 1 and 2 and resets slot 3.
            --count;
            std::move(items + index + 1, items + count + 1, items + index);
            items[count] = T{};
        }

        void RemoveLast()
        {
            if (count == 0)
                throw IndexOutOfRangeException("");
            --count;
            items[count] = T{};
        }

        void RemoveRange(int index, int removeCount)
        {
            // Subtracting avoids the overflow that `index + removeCount` could cause. An index
            // beyond the count makes the difference negative and fails as well.
            if (index < 0 || removeCount < 0 || count - index < removeCount)
                throw IndexOutOfRangeException("");
            // Without this return the move below would assign each later item to itself.
            if (removeCount == 0)
                return;
            // With count 5, removing 2 at index 1 moves slots 3 and 4 to 1 and 2, then resets
            // slots 3 and 4.
            std::move(items + index + removeCount, items + count, items + index);
            count -= removeCount;
            std::fill(items + count, items + count + removeCount, T{});
        }

        // Removes the first equal item for each item the source yields.
        template <typename R>
            requires std::ranges::input_range<const R&>
        void RemoveRange(const R& source)
        {
            for (const auto& item : source)
                Remove(item);
        }

        // Compacts in one pass, keeps the order of the remaining items and asks `match` once per
        // item. Returns how many were removed; the capacity stays.
        int RemoveAll(const std::function<bool(const T&)>& match)
        {
            if (!match)
                throw ArgumentNullException("match");
            // `free` is the next slot to fill and `current` the next item to test. Removing even
            // numbers from 1 2 3 4 5 stops `free` at 1, moves 3 to slot 1 and 5 to slot 2, and
            // ends with count 3 and 2 removed.
            int free = 0;
            while (free < count && !match(items[free]))
                ++free;
            if (free >= count)
                return 0;
            int current = free + 1;
            while (current < count)
            {
                while (current < count && match(items[current]))
                    ++current;
                if (current < count)
                    items[free++] = std::move(items[current++]);
            }
            std::fill(items + free, items + count, T{});
            int removed = count - free;
            count = free;
            return removed;
        }

        // Resets the used slots but keeps the array, so refilling up to the same size allocates
        // nothing.
        void Clear()
        {
            std::fill(items, items + count, T{});
            count = 0;
        }

        // A linear search with `==`; `Contains` and `Remove` build on it, so they cost the same
        // and act on the first equal item.
        int IndexOf(const T& item) const
        {
            for (int i = 0; i < count; ++i)
                if (items[i] == item)
                    return i;
            return -1;
        }
        bool Contains(const T& item) const { return IndexOf(item) >= 0; }

        // `std::sort` is not stable, in this and the other overloads: items that compare equal may
        // change their relative order.
        void Sort() { std::sort(items, items + count); }
        void Sort(const std::function<int(const T&, const T&)>& comparison)
        {
            ComparisonComparer comparer(comparison);
            // A negative result means "comes before". The callback must be a consistent ordering,
            // as `std::sort` requires.
            std::sort(items, items + count, [&](const T& a, const T& b) { return comparer.Compare(a, b) < 0; });
        }
        void Sort(int index, int sortCount)
        {
            CheckSortRange(index, sortCount);
            std::sort(items + index, items + index + sortCount);
        }
        void Sort(int index, int sortCount, const std::function<int(const T&, const T&)>& comparison)
        {
            CheckSortRange(index, sortCount);
            ComparisonComparer comparer(comparison);
            std::sort(items + index, items + index + sortCount,
                      [&](const T& a, const T& b) { return comparer.Compare(a, b) < 0; });
        }

        void Reverse() { std::reverse(items, items + count); }

        void CopyTo(std::span<T> destination, int destinationIndex) const
        {
            // Both checks come before the copy, so a failed call leaves the destination untouched.
            // Ruling out negatives first also makes the unsigned conversion below valid.
            if (destinationIndex < 0)
                throw ArgumentOutOfRangeException("destinationIndex");
            if (destination.size() < static_cast<std::size_t>(destinationIndex) + static_cast<std::size_t>(count))
                throw ArgumentException("Destination array was not long enough.");
            std::copy(items, items + count, destination.begin() + destinationIndex);
        }

        Enumerator GetEnumerator() { return Enumerator{this, -1}; }

        T* begin() { return items; }
        T* end() { return items + count; }
        const T* begin() const { return items; }
        const T* end() const { return items + count; }
        int size() const { return count; }

    protected:
        // A new array of the given length with every element value-initialised.
        virtual T* AllocateArray(int length) { return new T[static_cast<std::size_t>(length)](); }
        // Receives an array the list no longer uses (never the shared empty array).
        virtual void ReleaseArray(T* array, int) { delete[] array; }

        // Gives the storage back through `ReleaseArray`; derived lists call it from their destructor.
        void ReleaseStorage()
        {
            // Called while the derived part is still alive, so the override is the one that runs.
            // The list is a usable empty list afterwards.
            if (items != EmptyItems())
                ReleaseArray(items, capacity);
            items = EmptyItems();
            capacity = 0;
            count = 0;
        }

    private:
        void CheckIndex(int index) const
        {
            if (index >= count || index < 0)
                throw IndexOutOfRangeException("");
        }

        void CheckSortRange(int index, int sortCount) const
        {
            if (index < 0 || sortCount < 0 || index + sortCount > count)
                throw ArgumentOutOfRangeException("");
        }

        void GrowForOne()
        {
            if (capacity > count)
                return;
            // Capacity 0, 1 or 2 goes to 4, 3 goes to 6, and 4 goes to 8.
            int next = static_cast<int>(static_cast<unsigned>(capacity) * 2u);
            if (next <= 4)
                next = 4;
            ChangeCapacity(next);
        }

        // Callers make sure that `n` is not below the count, so the items fit and the release
        // branch is reached only by an empty list.
        void ChangeCapacity(int n)
        {
            if (n <= 0)
            {
                if (items != EmptyItems())
                    ReleaseArray(items, capacity);
                items = EmptyItems();
                capacity = 0;
                return;
            }
            // Allocating before anything is changed leaves the list intact if it throws.
            // `capacity` is updated last because `ReleaseArray` needs the old length.
            T* a = AllocateArray(n);
            if (items != EmptyItems())
            {
                std::move(items, items + count, a);
                ReleaseArray(items, capacity);
            }
            items = a;
            capacity = n;
        }

        // A store into room reserved before; a source yielding more than it announced fails here.
        template <typename U>
        void StoreReserved(U&& item)
        {
            // The limit is the capacity, so surplus items that still fit into spare room are
            // accepted.
            if (count >= capacity)
                throw IndexOutOfRangeException("");
            items[count] = std::forward<U>(item);
            ++count;
        }

        // Either the shared array with capacity 0, or an array owned by this list that is exactly
        // `capacity` long. `count` stays between 0 and `capacity`.
        T* items = EmptyItems();
        int capacity = 0;
        int count = 0;
    };
}
