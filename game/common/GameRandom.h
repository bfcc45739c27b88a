#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <atomic>
#include <cstdint>

namespace Game
{
    // The game's pseudo-random generator: xoroshiro64** over two 32-bit words, seeded through the
    // engine's integer hash (so it differs from Engine::RandomGenerator for the same seed). Not safe
    // for concurrent use; generators made without a seed take consecutive seeds from SeedCounter.
    class GameRandom
    {
    public:
        // The seed of the next generator made without one; starts at a time-derived value.
        static std::atomic<int32_t> SeedCounter;

        GameRandom() { Seed(); }
        explicit GameRandom(int32_t seed) { Seed(seed); }

        // S0 in the low 32 bits, S1 in the high 32 bits.
        uint64_t State() const { return uint64_t(S0) | (uint64_t(S1) << 32); }
        void State(uint64_t state)
        {
            S0 = static_cast<uint32_t>(state);
            S1 = static_cast<uint32_t>(state >> 32);
        }

        void Seed();
        void Seed(int32_t seed);

        uint32_t Next()
        {
            uint32_t s0 = S0, s1 = S1;
            uint32_t result = RotateLeft(s0 * 0x9E3779BBu, 5) * 5u;
            s1 ^= s0;
            S0 = RotateLeft(s0, 26) ^ s1 ^ (s1 << 9);
            S1 = RotateLeft(s1, 13);
            return result;
        }

        // In [0, 2^31).
        int32_t Int() { return static_cast<int32_t>(Next() & 0x7FFFFFFFu); }
        // In [0, count) for a positive count, (count, 0] for a negative one.
        int32_t Int(int32_t count) { return static_cast<int32_t>(int64_t(Int()) * count / 2147483648LL); }
        // In [min, max], max inclusive.
        int32_t Int(int32_t min, int32_t max)
        {
            int32_t range = static_cast<int32_t>(uint32_t(max) - uint32_t(min) + 1u);
            int32_t offset = static_cast<int32_t>(int64_t(Int()) * int64_t(range) / 2147483648LL);
            return static_cast<int32_t>(uint32_t(min) + uint32_t(offset));
        }
        // In [0, 1).
        float Float() { return static_cast<float>(Int()) / 2147483904.0f; }
        float Float(float min, float max) { return min + Float() * (max - min); }
        bool Bool() { return (Int() & 1) == 1; }
        bool Bool(float probability) { return static_cast<float>(Int()) / 2147483904.0f < probability; }
        int32_t Sign() { return 2 * (Int() & 1) - 1; }

        // Normally distributed (Odeh-Evans approximation); never a NaN.
        float NormalDeviate(float mean, float deviation);

        Engine::Vector2 UnitVector2();
        Engine::Vector2 Vector2(float length);
        Engine::Vector2 Vector2(float min, float max);
        Engine::Vector3 UnitVector3();
        Engine::Vector3 Vector3(float length);
        Engine::Vector3 Vector3(float min, float max);

        static uint32_t RotateLeft(uint32_t value, int32_t shift)
        {
            return (value << (shift & 31)) | (value >> (-shift & 31));
        }
        static int32_t RotateLeft(int32_t value, int32_t shift)
        {
            return static_cast<int32_t>(RotateLeft(static_cast<uint32_t>(value), shift));
        }

        uint32_t S0 = 0;
        uint32_t S1 = 0;
    };
} // namespace Game
