#include "game/common/GameRandom.h"

#include "engine/math/MathHelpers.h"

#include <chrono>
#include <cmath>

namespace Game
{
    namespace
    {
        int32_t InitialSeed()
        {
            // The high-resolution timestamp plus the wall clock, both as 64-bit tick counts.
            int64_t stamp = static_cast<int64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            int64_t wall = static_cast<int64_t>(std::chrono::system_clock::now().time_since_epoch().count()) &
                           0x3FFFFFFFFFFFFFFFLL;
            return static_cast<int32_t>(
                static_cast<uint32_t>(static_cast<uint64_t>(stamp) + static_cast<uint64_t>(wall)));
        }
    } // namespace

    std::atomic<int32_t> GameRandom::SeedCounter{InitialSeed()};

    void GameRandom::Seed()
    {
        // Atomic, so generators made at the same moment on two threads get different seeds.
        Seed(SeedCounter.fetch_add(1, std::memory_order_relaxed));
    }

    void GameRandom::Seed(int32_t seed)
    {
        S0 = Engine::MathHelpers::Hash(static_cast<uint32_t>(seed));
        S1 = Engine::MathHelpers::Hash(static_cast<uint32_t>(seed) + 1u);
    }

    float GameRandom::NormalDeviate(float mean, float deviation)
    {
        // A draw of exactly 0 would take the logarithm of 0; draw again instead.
        float u;
        do
            u = Float();
        while (u == 0.0f);
        float t = u < 0.5f ? std::sqrt(-2.0f * std::log(u)) : std::sqrt(-2.0f * std::log(1.0f - u));
        float p = 0.3222324f + t * (1.0f + t * (0.3422421f + t * (0.02042312f + t * 0.00004536422f)));
        float q = 0.09934846f + t * (0.5885816f + t * (0.5311035f + t * (0.1035378f + t * 0.003856070f)));
        float z = p / q - t;
        return u < 0.5f ? mean + deviation * z : mean - deviation * z;
    }

    Engine::Vector2 GameRandom::UnitVector2()
    {
        // Rejection with angle doubling; the exact centre (w = 0) is rejected as well, so the
        // division below never divides by zero.
        float x, y, w;
        do
        {
            x = 2.0f * Float() - 1.0f;
            y = 2.0f * Float() - 1.0f;
            w = x * x + y * y;
        } while (!(w < 1.0f) || w == 0.0f);
        float inv = 1.0f / w;
        return Engine::Vector2((x * x - y * y) * inv, 2.0f * x * y * inv);
    }

    Engine::Vector2 GameRandom::Vector2(float length)
    {
        return Engine::Vector2::Normalize(UnitVector2()) * length;
    }

    Engine::Vector2 GameRandom::Vector2(float min, float max)
    {
        Engine::Vector2 direction = Engine::Vector2::Normalize(UnitVector2());
        return direction * Float(min, max);
    }

    Engine::Vector3 GameRandom::UnitVector3()
    {
        // Marsaglia's method.
        float x, y, w;
        do
        {
            x = 2.0f * Float() - 1.0f;
            y = 2.0f * Float() - 1.0f;
            w = x * x + y * y;
        } while (!(w < 1.0f));
        float r = std::sqrt(1.0f - w);
        return Engine::Vector3(2.0f * x * r, 2.0f * y * r, 1.0f - 2.0f * w);
    }

    Engine::Vector3 GameRandom::Vector3(float length)
    {
        return Engine::Vector3::Normalize(UnitVector3()) * length;
    }

    Engine::Vector3 GameRandom::Vector3(float min, float max)
    {
        Engine::Vector3 direction = Engine::Vector3::Normalize(UnitVector3());
        return direction * Float(min, max);
    }
} // namespace Game
