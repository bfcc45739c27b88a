#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Game
{
    // The random source of the oldest noise terrain: a 48-bit linear congruential generator with its
    // own conversions. Worlds of that terrain must be extended with exactly their cells, so every
    // operation keeps its number and order of steps. Not safe for concurrent use.
    class LegacyRandom
    {
    public:
        // The seed of the next source made without one; starts at a clock value.
        static std::atomic<int32_t> Counter;
        // The low 32 bits of the clock: the first value of the counters.
        static int32_t ClockSeed();

        LegacyRandom();
        explicit LegacyRandom(int32_t seed) { Seed(seed); }

        // The seed, sign-extended, mixed with the multiplier; the upper bits go at the first step.
        void Seed(int32_t seed) { State = static_cast<int64_t>(seed) ^ Multiplier; }

        // One step: in 0..2^31 - 1.
        int32_t Next()
        {
            State =
                static_cast<int64_t>((static_cast<uint64_t>(State) * static_cast<uint64_t>(Multiplier) + 11u) & Mask);
            return static_cast<int32_t>(State >> 17);
        }
        // +1 when the step is odd, else -1.
        int32_t Sign() { return (Next() & 1) != 0 ? 1 : -1; }
        bool Bool() { return (Next() & 1) == 0; }
        bool Bool(float probability) { return static_cast<float>(Next()) / Divisor < probability; }
        // In [min, max], max included.
        int32_t Int(int32_t min, int32_t max)
        {
            int64_t range = static_cast<int32_t>(static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u);
            return static_cast<int32_t>(min + (static_cast<int64_t>(Next()) * range) / 2147483648LL);
        }
        // In [min, max) for min < max.
        float Float(float min, float max) { return min + (static_cast<float>(Next()) / Divisor) * (max - min); }
        // Normally distributed; one step.
        float Normal(float mean, float deviation);
        // The normal deviate that a uniform draw u in [0, 1) stands for.
        static float NormalFromUniform(float u, float mean, float deviation);
        // A vector of the given length; with inDisc the two draws are repeated until they fall in the
        // unit disc. The second form draws the length after the direction.
        Engine::Vector2 Vector2(float length, bool inDisc);
        Engine::Vector2 Vector2(float minLength, float maxLength, bool inDisc);
        Engine::Vector3 Vector3(float length, bool inBall);
        Engine::Vector3 Vector3(float minLength, float maxLength, bool inBall);

        int64_t State = 0;

    private:
        // Draws x, y (and z) in [-1, 1) until they fall in the unit disc (ball), or once.
        void DrawDirection(bool inDisc, float& x, float& y, float& lengthSquared);
        void DrawDirection(bool inBall, float& x, float& y, float& z, float& lengthSquared);

        static constexpr int64_t Multiplier = 0x5DEECE66DLL;
        static constexpr uint64_t Mask = 0xFFFFFFFFFFFFull;
        // The float just above 2^31, so that a step divided by it stays below 1.
        static constexpr float Divisor = 2147483904.0f;
    };
} // namespace Game
