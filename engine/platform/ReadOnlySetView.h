/*
 * Offers lookup, counting, iteration and copying on a hash set through one raw pointer, so copying
 * a view copies the pointer and not the items. The set must outlive the views made from it, and
 * changing it during a loop over a view follows the iterator rules of std::unordered_set. A
 * default view points at a shared empty set, which keeps the pointer non-null, so the methods use
 * it without a check.
 */
#pragma once

#include <cstddef>
#include <span>
#include <unordered_set>

#include "engine/core/Exceptions.h"

namespace Engine
{
    // A read-only window onto a hash set owned elsewhere; shows every later change of the set. Its
    // mutating members always fail.
    template <typename T, typename Hash = std::hash<T>, typename Equal = std::equal_to<T>>
    class ReadOnlySetView
    {
    public:
        using Set = std::unordered_set<T, Hash, Equal>;

        ReadOnlySetView() : set(Empty().set) {}
        ReadOnlySetView(const Set& set) : set(&set) {}

        static const ReadOnlySetView& Empty()
        {
            static const Set emptySet;
            static const ReadOnlySetView empty(emptySet);
            return empty;
        }

        int Count() const { return static_cast<int>(set->size()); }
        bool IsReadOnly() const { return true; }
        bool Contains(const T& item) const { return set->contains(item); }

        // True when the set and the sequence share at least one item.
        template <typename R>
        bool Overlaps(const R& sequence) const
        {
            for (const auto& item : sequence)
                if (set->contains(item))
                    return true;
            return false;
        }

        void CopyTo(std::span<T> array, int index) const
        {
            // The sign is tested first because the cast below would turn -1 into a huge offset.
            // Both checks precede the first write, so a refused call leaves the array untouched.
            if (index < 0)
                throw ArgumentOutOfRangeException("index");
            if (array.size() < static_cast<std::size_t>(index) + set->size())
                throw ArgumentException("Destination array was not long enough.");
            std::size_t i = static_cast<std::size_t>(index);
            for (const T& item : *set)
                array[i++] = item;
        }

        typename Set::const_iterator begin() const { return set->begin(); }
        typename Set::const_iterator end() const { return set->end(); }

        [[noreturn]] void Add(const T&) const { Refuse(); }
        [[noreturn]] void Remove(const T&) const { Refuse(); }
        [[noreturn]] void Clear() const { Refuse(); }

    private:
        [[noreturn]] static void Refuse() { throw InvalidOperationException("The set is read-only."); }

        const Set* set;
    };
}
