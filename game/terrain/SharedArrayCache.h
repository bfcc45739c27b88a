#pragma once

#include <array>
#include <span>
#include <vector>

#include "game/common/ArrayCache.h"

namespace Game
{
    // One shared pool per element type for temporary arrays: Get lends an array of at least the
    // length (old contents kept), Return gives it back. Buckets of 16, 32, ... 2^30 elements.
    template <typename T>
    class SharedArrayCache
    {
    public:
        static std::vector<T> Get(int length) { return Pool().Rent(length, false); }
        static void Return(std::vector<T>&& array) { Pool().Return(std::move(array)); }

        static ArrayCache<T>& Pool()
        {
            static ArrayCache<T> pool(std::span<const int>(Capacities()), 0.66f, 60.0f, 0.33f, 5.0f);
            return pool;
        }

    private:
        static const std::array<int, 27>& Capacities()
        {
            static const std::array<int, 27> capacities = [] {
                std::array<int, 27> c{};
                for (int i = 0; i < 27; ++i)
                    c[static_cast<std::size_t>(i)] = 1 << (i + 4);
                return c;
            }();
            return capacities;
        }
    };
}
