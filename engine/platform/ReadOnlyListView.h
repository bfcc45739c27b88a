#pragma once

#include <cstddef>
#include <memory>
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine
{
    // A read-only window onto a list owned elsewhere (a GrowableList, a std::vector, an array): it
    // holds a reference only, so it is cheap to copy and shows every later change of the list.
    template <typename T>
    class ReadOnlyListView
    {
    public:
        struct Enumerator
        {
            ReadOnlyListView View;
            int Index;

            bool MoveNext() { return ++Index < View.Count(); }
            const T& Current() const { return View[Index]; }
            void Reset() { Index = -1; }
            void Dispose() {}
        };

        ReadOnlyListView() : ReadOnlyListView(Empty()) {}

        // Wraps any list with a size and indexed reading. No check: a view over nothing is empty.
        template <typename L>
            requires requires(const L& l) {
                { l.size() } -> std::convertible_to<std::size_t>;
                { l[0] } -> std::convertible_to<const T&>;
            }
        ReadOnlyListView(const L& list)
            : list(&list), count([](const void* l) { return static_cast<int>(static_cast<const L*>(l)->size()); }),
              item([](const void* l, int i) -> const T& { return (*static_cast<const L*>(l))[i]; })
        {
        }

        // A view needs a list that outlives it.
        template <typename L>
            requires(!std::is_lvalue_reference_v<L>)
        ReadOnlyListView(const L&& list) = delete;

        // A view of a copy of the sequence: later changes of the sequence are not seen.
        template <typename R>
            requires std::ranges::input_range<const R&>
        static ReadOnlyListView FromSequence(const R& sequence)
        {
            auto copy = std::make_shared<std::vector<T>>(std::ranges::begin(sequence), std::ranges::end(sequence));
            ReadOnlyListView view(*copy);
            view.owner = copy;
            return view;
        }

        static const ReadOnlyListView& Empty()
        {
            static const std::vector<T> emptyList;
            static const ReadOnlyListView empty(emptyList);
            return empty;
        }

        int Count() const { return count(list); }

        const T& operator[](int index) const
        {
            if (index < 0 || index >= Count())
                throw IndexOutOfRangeException("");
            return item(list, index);
        }

        int IndexOf(const T& value) const
        {
            for (int i = 0; i < Count(); ++i)
                if (item(list, i) == value)
                    return i;
            return -1;
        }
        bool Contains(const T& value) const { return IndexOf(value) >= 0; }

        Enumerator GetEnumerator() const { return Enumerator{*this, -1}; }

        class Iterator
        {
        public:
            using value_type = T;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const ReadOnlyListView* view, int index) : view(view), index(index) {}
            const T& operator*() const { return (*view)[index]; }
            Iterator& operator++()
            {
                ++index;
                return *this;
            }
            Iterator operator++(int)
            {
                Iterator old = *this;
                ++index;
                return old;
            }
            bool operator==(const Iterator& other) const { return index == other.index; }

        private:
            const ReadOnlyListView* view = nullptr;
            int index = 0;
        };
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, Count()); }

    private:
        const void* list;
        int (*count)(const void*);
        const T& (*item)(const void*, int);
        std::shared_ptr<const void> owner;
    };
}
