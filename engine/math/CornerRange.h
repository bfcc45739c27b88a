#pragma once

#include <cstddef>
#include <iterator>

namespace Engine
{
    // The Count corners of a shape, produced one at a time by its Corner(index) from a copy of the
    // shape taken when the range was made; each iteration starts again from that copy.
    template <typename TShape, typename TCorner, int Count>
    class CornerRange
    {
    public:
        class Iterator
        {
        public:
            using iterator_category = std::input_iterator_tag;
            using value_type = TCorner;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = TCorner;

            Iterator() = default;
            Iterator(const TShape& shape, int index) : shape(shape), index(index) {}
            TCorner operator*() const { return shape.Corner(index); }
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
            TShape shape;
            int index = 0;
        };

        explicit CornerRange(const TShape& shape) : shape(shape) {}
        Iterator begin() const { return Iterator(shape, 0); }
        Iterator end() const { return Iterator(shape, Count); }

    private:
        TShape shape;
    };
}
