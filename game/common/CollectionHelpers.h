#pragma once

#include "engine/core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game
{
    // A number format: a float followed by a unit, with at most Decimals fraction digits (trailing
    // zeros dropped) and at least one integer digit.
    struct NumberFormat
    {
        std::string Unit;
        int32_t Decimals = 0;

        std::string Format(float value) const;
    };

    // Small generic operations on sequences and lists, and text formatters for sizes and numbers.
    class CollectionHelpers
    {
    public:
        // The parts of the text between separators, empty parts kept ("a;;b" gives three parts), at
        // most limit of them: the last one then holds the rest of the text.
        static std::vector<std::string_view> SplitText(std::string_view text, char separator,
                                                       std::size_t limit = static_cast<std::size_t>(-1));

        // The element at position index of the range; IndexOutOfRangeException when it ends first.
        template <typename Range>
        static auto ElementAfter(const Range& range, int32_t index) -> decltype(*std::begin(range))
        {
            auto it = std::begin(range);
            auto end = std::end(range);
            for (int32_t i = 0; i < index && it != end; ++i)
                ++it;
            if (index < 0 || it == end)
                throw Engine::IndexOutOfRangeException("The sequence ended before the requested element.");
            return *it;
        }

        // Fisher-Yates from the end; random(n) returns an int in [0, n).
        template <typename List> static void Shuffle(List& list, const std::function<int32_t(int32_t)>& random)
        {
            for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 1; --i)
            {
                int32_t j = random(i + 1);
                auto old = list[static_cast<size_t>(j)];
                list[static_cast<size_t>(j)] = list[static_cast<size_t>(i)];
                list[static_cast<size_t>(i)] = old;
            }
        }

        template <typename Range, typename T> static int32_t IndexOf(const Range& sequence, const T& value)
        {
            int32_t i = 0;
            for (const auto& item : sequence)
            {
                if (item == value)
                    return i;
                ++i;
            }
            return -1;
        }

        template <typename Range, typename Predicate>
        static int32_t FindIndex(const Range& sequence, Predicate predicate)
        {
            int32_t i = 0;
            for (const auto& item : sequence)
            {
                if (predicate(item))
                    return i;
                ++i;
            }
            return -1;
        }

        // The element that would stand at position k if the list were sorted by the comparer
        // (negative, zero or positive); reorders the list. ArgumentException when k is not below the count.
        template <typename List, typename Compare> static auto Select(List& list, int32_t k, Compare compare)
        {
            int32_t count = static_cast<int32_t>(list.size());
            if (k >= count || k < 0)
                throw Engine::ArgumentException("Selected position is outside the list.");
            int32_t from = 0, to = count - 1;
            while (from < to)
            {
                auto pivot = list[static_cast<size_t>((from + to) / 2)];
                int32_t r = from, w = to;
                while (r < w)
                {
                    if (compare(list[static_cast<size_t>(r)], pivot) < 0)
                        ++r;
                    else
                    {
                        std::swap(list[static_cast<size_t>(r)], list[static_cast<size_t>(w)]);
                        --w;
                    }
                }
                if (compare(list[static_cast<size_t>(r)], pivot) > 0)
                    --r;
                if (k <= r)
                    to = r;
                else
                    from = r + 1;
            }
            return list[static_cast<size_t>(k)];
        }

        // The size with a unit: bytes below 1024, whole kilobytes below 1 MiB, then megabytes and
        // gigabytes with the given significant digits.
        static std::string FormatByteSize(int64_t size, int32_t significantDigits);

        // The format that shows value with the significant digits (at least its integer digits).
        static NumberFormat MakeNumberFormat(const std::string& unit, int32_t significantDigits, float value);

        static constexpr const char* ByteUnit = "B";
        static constexpr const char* KilobyteUnit = "kB";
        static constexpr const char* MegabyteUnit = "MB";
        static constexpr const char* GigabyteUnit = "GB";
    };
} // namespace Game
