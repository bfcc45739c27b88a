/*
 * Turns the 32-bit output of the generator into bounded integers, floats, normal deviates and
 * random directions. Everything draws through Next(), so the number and order of draws are part of
 * the result: adding or moving one changes all later values for the same seed. Generators built
 * without a seed take one from an atomic counter shared by the process.
 */
#include "engine/math/RandomGenerator.h"

#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <atomic>
#include <bit>
#include <chrono>

namespace Engine
{
    namespace
    {
        // 2147483904 = 0x4F000001: the float just above 2^31, so that the largest Int() stays below 1.
        constexpr float FloatDivisor = std::bit_cast<float>(0x4F000001u);

        constexpr float Constant(uint32_t bits)
        {
            return std::bit_cast<float>(bits);
        }

        // Process-wide seed counter, started once from two clock readings.
        std::atomic<uint32_t>& SeedCounter()
        {
            // A function-local static is initialised on first use, and by one thread only, so it
            // is ready even for generators built during static initialisation.
            static std::atomic<uint32_t> counter{
                []
                {
                    auto timestamp = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
                    auto now = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                        std::chrono::system_clock::now().time_since_epoch());
                    return static_cast<uint32_t>(timestamp + static_cast<uint64_t>(now.count()));
                }()};
            return counter;
        }
    } // namespace

    RandomGenerator::RandomGenerator()
    {
        Seed();
    }

    RandomGenerator::RandomGenerator(int seed)
    {
        Seed(seed);
    }

    void RandomGenerator::Seed()
    {
        // fetch_add returns the old value in one atomic step, so threads seeding at once get
        // different seeds until the counter wraps. Relaxed order is enough, since no other data
        // depends on it.
        Seed(static_cast<int>(SeedCounter().fetch_add(1, std::memory_order_relaxed)));
    }

    void RandomGenerator::NextCounterSeed(uint32_t seed)
    {
        SeedCounter().store(seed, std::memory_order_relaxed);
    }

    void RandomGenerator::Seed(int seed)
    {
        // The additions wrap. Because the two offsets differ, no seed can make both words zero,
        // the state from which the generator never leaves.
        s0 = static_cast<uint32_t>(seed) + 0xA741u;
        s1 = static_cast<uint32_t>(seed) + 0x13579BDFu;
    }

    int RandomGenerator::Int(int count)
    {
        // Scales the 31-bit draw by count in 64 bits, where the product cannot overflow. A draw of
        // 2^30 with count 10 gives 5.
        int64_t product = static_cast<int64_t>(Int()) * count;
        return static_cast<int>(product / 2147483648LL);
    }

    int RandomGenerator::Int(int min, int max)
    {
        // For 1 to 6 the size is 6, and the largest draw scales to 5, giving 6. The number of
        // values must itself fit in an int.
        int size = IntArithmetic::WrapAdd(IntArithmetic::WrapSub(max, min), 1);
        int64_t product = static_cast<int64_t>(Int()) * size;
        return IntArithmetic::WrapAdd(min, static_cast<int>(product / 2147483648LL));
    }

    float RandomGenerator::Float()
    {
        // The largest draw, 2^31 - 1, rounds up to 2^31 when converted to float, so dividing by
        // 2^31 itself would return exactly 1.
        return static_cast<float>(Int()) / FloatDivisor;
    }

    float RandomGenerator::Float(float min, float max)
    {
        return min + Float() * (max - min);
    }

    bool RandomGenerator::Bool(float probability)
    {
        // The strict comparison makes probability 0 never true and probability 1 always true; a
        // draw is used up in either case.
        return static_cast<float>(Int()) / FloatDivisor < probability;
    }

    float RandomGenerator::Normal(float mean, float deviation)
    {
        float p = Float();
        // p = 0 (one draw in 2^31) would give an infinite logarithm; it is taken as the smallest
        // non-zero draw instead, so that the deviate stays finite.
        if (p == 0.0f)
            p = 1.0f / FloatDivisor;
        // Works on the smaller tail, p or 1 - p, and the sign is restored at the end. p stays
        // below 1, so the logarithm's argument is above zero.
        float t = p < 0.5f ? MathHelpers::Sqrt(-2.0f * MathHelpers::Log(p))
                           : MathHelpers::Sqrt(-2.0f * MathHelpers::Log(1.0f - p));
        float num = Constant(0x3EA4FBA6u) +
                    t * (1.0f + t * (Constant(0x3EAF3A5Bu) + t * (Constant(0x3CA74E64u) + t * Constant(0x383E4576u))));
        float den = Constant(0x3DCB7735u) +
                    t * (Constant(0x3F16AD48u) +
                         t * (Constant(0x3F07F666u) + t * (Constant(0x3DD40B9Au) + t * Constant(0x3B7CB61Fu))));
        if (p < 0.5f)
            return mean + deviation * (num / den - t);
        return mean - deviation * (num / den - t);
    }

    Vector2 RandomGenerator::UnitVector2()
    {
        while (true)
        {
            float x = 2.0f * Float() - 1.0f;
            float y = 2.0f * Float() - 1.0f;
            float xx = x * x;
            float yy = y * y;
            float d = xx + yy;
            // Keeps points strictly inside the unit circle, for an even spread of directions, and
            // rejects the centre, which would divide by zero. The number of draws per call
            // therefore varies.
            if (!(d < 1.0f) || d == 0.0f || d < 0.0f)
                continue;
            float inv = 1.0f / d;
            // Doubles the point's angle, which gives unit length without a square root: (0.6, 0.3)
            // has d = 0.45 and becomes (0.6, 0.8).
            return Vector2((xx - yy) * inv, ((2.0f * x) * y) * inv);
        }
    }

    Vector2 RandomGenerator::ScaledVector2(float length)
    {
        return Vector2::Normalize(UnitVector2()) * length;
    }

    Vector2 RandomGenerator::ScaledVector2(float minLength, float maxLength)
    {
        // A separate statement fixes the draw order, direction before length; within one
        // expression the compiler could choose either.
        Vector2 direction = Vector2::Normalize(UnitVector2());
        return direction * Float(minLength, maxLength);
    }

    Vector3 RandomGenerator::UnitVector3()
    {
        while (true)
        {
            float x = 2.0f * Float() - 1.0f;
            float y = 2.0f * Float() - 1.0f;
            float d = x * x + y * y;
            if (!(d < 1.0f) || d == 0.0f || d < 0.0f)
                continue;
            float s = MathHelpers::Sqrt(1.0f - d);
            // Maps the disc onto the sphere: (0.6, 0) has d = 0.36 and s = 0.8, giving (0.96, 0,
            // 0.28), of length 1.
            return Vector3((2.0f * x) * s, (2.0f * y) * s, 1.0f - 2.0f * d);
        }
    }

    Vector3 RandomGenerator::ScaledVector3(float length)
    {
        return Vector3::Normalize(UnitVector3()) * length;
    }

    Vector3 RandomGenerator::ScaledVector3(float minLength, float maxLength)
    {
        Vector3 direction = Vector3::Normalize(UnitVector3());
        return direction * Float(minLength, maxLength);
    }
} // namespace Engine
