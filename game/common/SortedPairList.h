/*
 * Keeps pairs ordered in one vector, where the first count slots are live and the rest are spare
 * capacity. Lookup, insertion and removal all go through BinarySearch, whose negative result also
 * carries the insertion position; Add and Remove then shift the pairs behind that position. Add,
 * Remove and Clear raise version, and an enumerator compares its own copy of that number before it
 * moves or resets. Spare slots hold default pairs, so K and V need default constructors.
 */
#pragma once

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Game
{
    // Key-value pairs kept sorted by key under a comparer (negative, zero or positive like a
    // three-way compare), searched by binary search. Equal keys are allowed and kept side by side.
    // Every change raises the version, which the enumerator checks.
    template <typename K, typename V> class SortedPairList
    {
    public:
        using Pair = std::pair<K, V>;
        using Comparer = std::function<int(const K&, const K&)>;

        // The value enumerator: hands out the pairs in position order and refuses to go on once the
        // list has changed under it.
        class Enumerator
        {
        public:
            explicit Enumerator(const SortedPairList& list) : List(&list), Version(list.version) {}

            bool MoveNext()
            {
                CheckVersion();
                if (Index < List->count)
                {
                    // Copied out of the list, so the reference that Current returns points into
                    // the enumerator and not into the vector.
                    CurrentPair = List->pairs[static_cast<size_t>(Index)];
                    ++Index;
                    return true;
                }
                CurrentPair = Pair();
                return false;
            }

            const Pair& Current() const { return CurrentPair; }

            void Reset()
            {
                CheckVersion();
                Index = 0;
                CurrentPair = Pair();
            }

            void Dispose() {}

        private:
            void CheckVersion() const
            {
                if (List->version != Version)
                    throw Engine::InvalidOperationException("The list was changed while it was being enumerated.");
            }

            // Not owned: the list has to outlive its enumerators.
            const SortedPairList* List;
            Pair CurrentPair{};
            int32_t Index = 0;
            int32_t Version;
        };

        SortedPairList() : SortedPairList(4, DefaultComparer()) {}
        explicit SortedPairList(Comparer comparer) : SortedPairList(4, std::move(comparer)) {}
        explicit SortedPairList(int32_t capacity) : SortedPairList(capacity, DefaultComparer()) {}
        SortedPairList(int32_t capacity, Comparer comparer) : comparer(std::move(comparer))
        {
            // Tests the member, because the parameter of the same name has just been moved from.
            if (!this->comparer)
                throw Engine::ArgumentNullException("comparer");
            pairs.resize(static_cast<size_t>(std::max(capacity, 4)));
        }

        int32_t Count() const { return count; }
        int32_t Capacity() const { return static_cast<int32_t>(pairs.size()); }

        void SetCapacity(int32_t value)
        {
            // Never below count, so no live pair is cut off: with 10 pairs, asking for 2 gives 10
            // slots. Version stays as it is, since positions do not change and the enumerator
            // reaches pairs by index.
            size_t length = static_cast<size_t>(std::max({value, count, 4}));
            if (length == pairs.size())
                return;
            std::vector<Pair> larger(length);
            std::move(pairs.begin(), pairs.begin() + count, larger.begin());
            pairs.swap(larger);
        }

        const Pair& operator[](int32_t position) const
        {
            if (position < 0)
                throw Engine::IndexOutOfRangeException("Index was outside the bounds of the list.");
            // Slots past count exist in the vector but are spare, so the bound is count and not
            // the vector's size.
            if (position >= count)
                throw Engine::ArgumentOutOfRangeException("");
            return pairs[static_cast<size_t>(position)];
        }

        void Add(const K& key, const V& value)
        {
            // Adding 4 to keys 1, 3, 5 gives ~2, so 5 moves up and 4 lands at position 2. Adding a
            // second 3 finds the first at position 1 and goes in front of it, so equal keys do not
            // keep their order of insertion.
            int32_t i = BinarySearch(key);
            if (i < 0)
                i = ~i;
            EnsureCapacity(count + 1);
            std::move_backward(pairs.begin() + i, pairs.begin() + count, pairs.begin() + count + 1);
            pairs[static_cast<size_t>(i)] = Pair(key, value);
            ++count;
            ++version;
        }

        template <typename Range> void AddRange(const Range& sequence)
        {
            for (const auto& pair : sequence)
                Add(pair.first, pair.second);
        }

        bool Remove(const K& key)
        {
            // Among equal keys only the one the search meets first is removed, which need not be
            // the leftmost.
            int32_t i = BinarySearch(key);
            if (i < 0)
                return false;
            std::move(pairs.begin() + i + 1, pairs.begin() + count, pairs.begin() + i);
            // After the shift the last live slot is a leftover; resetting it releases whatever its
            // key and value held.
            pairs[static_cast<size_t>(count - 1)] = Pair();
            --count;
            ++version;
            return true;
        }

        void Clear()
        {
            // Has to run before count is zeroed, as count bounds the slots to reset. Capacity is
            // kept.
            std::fill(pairs.begin(), pairs.begin() + count, Pair());
            count = 0;
            ++version;
        }

        bool TryGetValue(const K& key, V& value) const
        {
            int32_t i = BinarySearch(key);
            if (i < 0)
            {
                value = V();
                return false;
            }
            value = pairs[static_cast<size_t>(i)].second;
            return true;
        }

        bool ContainsKey(const K& key) const { return BinarySearch(key) >= 0; }

        void EnsureCapacity(int32_t minimum)
        {
            if (minimum <= Capacity())
                return;
            // Doubling (4, 8, 16) keeps the cost of moving pairs small over many single adds.
            SetCapacity(std::max(2 * Capacity(), minimum));
        }

        // The position of a pair with that key, or the complement of the insertion position.
        int32_t BinarySearch(const K& key) const
        {
            // In an empty list hi starts at -1, the loop is skipped and the result is ~0, which is
            // -1.
            int32_t lo = 0, hi = count - 1;
            while (lo <= hi)
            {
                // Added as unsigned, so that the sum of two large positions cannot overflow a
                // signed int.
                int32_t mid = static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) >> 1);
                int c = comparer(pairs[static_cast<size_t>(mid)].first, key);
                if (c == 0)
                    return mid;
                if (c < 0)
                    lo = mid + 1;
                else
                    hi = mid - 1;
            }
            // Here lo is the first position whose key sorts after the one sought, or count. The
            // complement is negative even for position 0, which keeps a miss apart from a hit
            // there.
            return ~lo;
        }

        Enumerator GetEnumerator() const { return Enumerator(*this); }
        int32_t Version() const { return version; }

        // Range-for over the pairs in use (no change check).
        const Pair* begin() const { return pairs.data(); }
        const Pair* end() const { return pairs.data() + count; }

    private:
        static Comparer DefaultComparer()
        {
            return [](const K& a, const K& b) { return a < b ? -1 : (b < a ? 1 : 0); };
        }

        std::vector<Pair> pairs;
        Comparer comparer;
        int32_t count = 0;
        int32_t version = 0;
    };
} // namespace Game
