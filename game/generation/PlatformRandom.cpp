#include "game/generation/PlatformRandom.h"

#include "engine/core/Exceptions.h"
#include "game/generation/LegacyRandom.h"

namespace Game
{
    std::atomic<int32_t> PlatformRandom::Counter{LegacyRandom::ClockSeed()};

    PlatformRandom::PlatformRandom()
        : Source(static_cast<int32_t>(static_cast<uint32_t>(Counter.fetch_add(1, std::memory_order_relaxed)) * 997u))
    {
    }

    double PlatformRandom::NextDouble()
    {
        uint32_t high = Source.Next() >> 5; // 27 bits
        uint32_t low = Source.Next() >> 6;  // 26 bits
        return (static_cast<double>(high) * 67108864.0 + static_cast<double>(low)) / 9007199254740992.0;
    }

    int32_t PlatformRandom::Int(int32_t min, int32_t max)
    {
        if (max < min)
            throw Engine::ArgumentOutOfRangeException("The upper bound of a random range is below its lower bound.");
        int64_t range = static_cast<int64_t>(max) - min + 1;
        int64_t offset = static_cast<int64_t>(NextDouble() * static_cast<double>(range));
        // The product can round up to the range itself.
        if (offset >= range)
            offset = range - 1;
        return static_cast<int32_t>(min + offset);
    }

    float PlatformRandom::Normal(float mean, float deviation)
    {
        return LegacyRandom::NormalFromUniform(Float(0.0f, 1.0f), mean, deviation);
    }

    Engine::Vector2 PlatformRandom::Direction2()
    {
        float x = Float(-1.0f, 1.0f);
        float y = Float(-1.0f, 1.0f);
        return Engine::Vector2::Normalize(Engine::Vector2(x, y));
    }

    Engine::Vector3 PlatformRandom::Direction3()
    {
        float x = Float(-1.0f, 1.0f);
        float y = Float(-1.0f, 1.0f);
        float z = Float(-1.0f, 1.0f);
        return Engine::Vector3::Normalize(Engine::Vector3(x, y, z));
    }

    Engine::Vector2 PlatformRandom::Vector2(float length)
    {
        return Direction2() * length;
    }

    Engine::Vector2 PlatformRandom::Vector2(float minLength, float maxLength)
    {
        Engine::Vector2 direction = Direction2();
        return direction * Float(minLength, maxLength);
    }

    Engine::Vector3 PlatformRandom::Vector3(float length)
    {
        return Direction3() * length;
    }

    Engine::Vector3 PlatformRandom::Vector3(float minLength, float maxLength)
    {
        Engine::Vector3 direction = Direction3();
        return direction * Float(minLength, maxLength);
    }
} // namespace Game
