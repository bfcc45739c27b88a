#pragma once

#include <cstdint>

namespace Engine
{
    struct Vector2;
    struct Vector3;

    // The engine's pseudo-random generator: xoroshiro64** with two 32-bit state words. The same seed
    // always gives the same sequence. Not synchronised: one thread at a time per instance.
    class RandomGenerator
    {
    public:
        // Seeded from the process-wide counter (consecutive seeds for consecutive generators).
        RandomGenerator();
        explicit RandomGenerator(int seed);

        // S0 in the low 32 bits, S1 in the high 32 bits. Any value is accepted (0 makes Next() return 0
        // for ever).
        uint64_t State() const { return static_cast<uint64_t>(s0) | (static_cast<uint64_t>(s1) << 32); }
        void State(uint64_t value)
        {
            s0 = static_cast<uint32_t>(value);
            s1 = static_cast<uint32_t>(value >> 32);
        }

        // Seeds from the process-wide counter, then advances the counter by one.
        void Seed();
        void Seed(int seed);
        // Sets the process-wide counter: the generators seeded from it next take this seed and the ones
        // after it, so that what they make (a creature's whims, say) comes out the same in every run.
        static void NextCounterSeed(uint32_t seed);

        uint32_t Next()
        {
            uint32_t a = s0;
            uint32_t b = s1;
            uint32_t result = RotateLeft(a * 0x9E3779BBu, 5) * 5u;
            b ^= a;
            s0 = RotateLeft(a, 26) ^ b ^ (b << 9);
            s1 = RotateLeft(b, 13);
            return result;
        }

        // In [0, 2^31).
        int Int() { return static_cast<int>(Next() & 0x7FFFFFFFu); }
        // In [0, count) for count > 0; in (count, 0] otherwise.
        int Int(int count);
        // In [min, max], max inclusive; size computed with wrapping, so max < min gives values near min.
        int Int(int min, int max);
        // In [0, 1): the 31-bit integer divided by the float just above 2^31.
        float Float();
        float Float(float min, float max);
        bool Bool() { return (Next() & 1u) != 0; }
        bool Bool(float probability);
        int Sign() { return (Next() & 1u) != 0 ? 1 : -1; }
        // A normal deviate from the rational approximation of the normal quantile function.
        float Normal(float mean, float deviation);

        Vector2 UnitVector2();
        Vector2 ScaledVector2(float length);
        Vector2 ScaledVector2(float minLength, float maxLength);
        Vector3 UnitVector3();
        Vector3 ScaledVector3(float length);
        Vector3 ScaledVector3(float minLength, float maxLength);

        static uint32_t RotateLeft(uint32_t x, int k) { return (x << (k & 31)) | (x >> ((32 - k) & 31)); }

    private:
        uint32_t s0 = 0;
        uint32_t s1 = 0;
    };
} // namespace Engine
