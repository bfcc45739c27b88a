#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Game
{
    // The other random source of the oldest noise terrain, over a general seeded generator (the
    // engine's). Its vectors are the normalised first draws, never redrawn. Not safe for concurrent
    // use.
    class PlatformRandom
    {
    public:
        // The seed of the next source made without one; starts at a clock value.
        static std::atomic<int32_t> Counter;

        PlatformRandom();
        explicit PlatformRandom(int32_t seed) : Source(seed) {}

        int32_t Sign() { return (NextNonNegative() & 1) != 0 ? 1 : -1; }
        bool Bool() { return (NextNonNegative() & 1) == 0; }
        // In [min, max], max included; an argument-out-of-range error when max < min.
        int32_t Int(int32_t min, int32_t max);
        float Float(float min, float max) { return static_cast<float>(NextDouble()) * (max - min) + min; }
        float Normal(float mean, float deviation);
        Engine::Vector2 Vector2(float length);
        Engine::Vector2 Vector2(float minLength, float maxLength);
        Engine::Vector3 Vector3(float length);
        Engine::Vector3 Vector3(float minLength, float maxLength);

        Engine::RandomGenerator Source;

    private:
        // In 0..2^31 - 1.
        int32_t NextNonNegative() { return Source.Int(); }
        // In [0, 1), 53 random bits.
        double NextDouble();
        Engine::Vector2 Direction2();
        Engine::Vector3 Direction3();
    };
} // namespace Game
