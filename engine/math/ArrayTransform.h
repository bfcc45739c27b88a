#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Exceptions.h"

namespace Engine::Detail
{
    [[noreturn]] void ThrowIndexOutOfRange();

    // Runs i from 0 while i < count: reads source[sourceIndex + i], stores transform(element) at
    // destination[destinationIndex + i]. Index sums are 32-bit and wrap. Every read and store is
    // checked; the first index outside its array throws after the earlier elements were stored.
    // Element i is read only after element i - 1 is stored, so overlapping ranges of one array
    // behave the same on both paths.
    // kernel(from, to, count) does the case where both ranges are inside their arrays, with the same
    // results as transform applied element by element in order.
    template <class T, class F, class K>
    void TransformArray(std::span<const T> source, int32_t sourceIndex, std::span<T> destination, int32_t destinationIndex,
        int32_t count, F transform, K kernel)
    {
        if (count <= 0)
            return;
        const int64_t sourceEnd = static_cast<int64_t>(sourceIndex) + count;
        const int64_t destinationEnd = static_cast<int64_t>(destinationIndex) + count;
        if (sourceIndex >= 0 && destinationIndex >= 0 && sourceEnd <= static_cast<int64_t>(source.size()) &&
            destinationEnd <= static_cast<int64_t>(destination.size()))
        {
            kernel(source.data() + sourceIndex, destination.data() + destinationIndex, count);
            return;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t s = static_cast<int32_t>(static_cast<uint32_t>(sourceIndex) + static_cast<uint32_t>(i));
            if (s < 0 || static_cast<size_t>(s) >= source.size())
                ThrowIndexOutOfRange();
            T value = transform(source[static_cast<size_t>(s)]);
            int32_t d = static_cast<int32_t>(static_cast<uint32_t>(destinationIndex) + static_cast<uint32_t>(i));
            if (d < 0 || static_cast<size_t>(d) >= destination.size())
                ThrowIndexOutOfRange();
            destination[static_cast<size_t>(d)] = value;
        }
    }

    template <class T, class F>
    void TransformArray(std::span<const T> source, int32_t sourceIndex, std::span<T> destination, int32_t destinationIndex,
        int32_t count, F transform)
    {
        TransformArray(source, sourceIndex, destination, destinationIndex, count, transform,
            [&transform](const T* from, T* to, int32_t n) {
                for (int32_t i = 0; i < n; ++i)
                    to[i] = transform(from[i]);
            });
    }
}
