/*
 * Holds the longer operations of the generator: seeding without a given seed, normal deviates and
 * vectors of a wanted length. Sources made without a seed take theirs from one shared atomic
 * counter, while each source keeps its own state. All vector forms draw a direction through
 * DrawDirection and then scale it.
 */
#include "game/generation/LegacyRandom.h"

#include <chrono>

#include "engine/math/MathHelpers.h"

namespace Game
{
    int32_t LegacyRandom::ClockSeed()
    {
        auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
        // Going through unsigned types keeps just the low 32 bits of the tick count.
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
    }

    std::atomic<int32_t> LegacyRandom::Counter{ClockSeed()};

    LegacyRandom::LegacyRandom()
    {
        // Every source gets its own counter value even when several threads create them; relaxed
        // order is enough because no other data depends on the counter.
        int32_t s = Counter.fetch_add(1, std::memory_order_relaxed);
        // The unsigned product wraps instead of overflowing. As 997 is odd, different counter
        // values still give different seeds.
        Seed(static_cast<int32_t>(static_cast<uint32_t>(s) * 997u));
    }

    float LegacyRandom::Normal(float mean, float deviation)
    {
        return NormalFromUniform(Float(0.0f, 1.0f), mean, deviation);
    }

    float LegacyRandom::NormalFromUniform(float u, float mean, float deviation)
    {
        using Engine::MathHelpers;
        // The rational approximation of the normal quantile by Odeh and Evans. A draw of 0 is not
        // guarded: the terrain of old worlds depends on these values as they are.
        bool lower = static_cast<double>(u) < 0.5;
        // Both halves use the distance to the nearer end, so results mirror around the mean: with
        // mean 0 and deviation 1, u = 0.1 gives about -1.28 and u = 0.9 about 1.28.
        float t = lower ? MathHelpers::Sqrt(-2.0f * MathHelpers::Log(u))
                        : MathHelpers::Sqrt(-2.0f * MathHelpers::Log(1.0f - u));
        float p = 0.32223243f + t * (1.0f + t * (0.3422421f + t * (0.020423122f + t * 0.00004536422f)));
        float q = 0.09934846f + t * (0.58858156f + t * (0.5311035f + t * (0.10353775f + t * 0.00385607f)));
        float d = deviation * (p / q - t);
        return lower ? mean + d : mean - d;
    }

    // Without inDisc there is exactly one round of two steps, and points in the corners of the
    // square stay, so diagonal directions come up more often.
    void LegacyRandom::DrawDirection(bool inDisc, float& x, float& y, float& lengthSquared)
    {
        do
        {
            x = Float(-1.0f, 1.0f);
            y = Float(-1.0f, 1.0f);
            lengthSquared = x * x + y * y;
        } while (inDisc && lengthSquared > 1.0f);
    }

    void LegacyRandom::DrawDirection(bool inBall, float& x, float& y, float& z, float& lengthSquared)
    {
        do
        {
            x = Float(-1.0f, 1.0f);
            y = Float(-1.0f, 1.0f);
            z = Float(-1.0f, 1.0f);
            lengthSquared = x * x + y * y + z * z;
        } while (inBall && lengthSquared > 1.0f);
    }

    Engine::Vector2 LegacyRandom::Vector2(float length, bool inDisc)
    {
        float x, y, lengthSquared;
        DrawDirection(inDisc, x, y, lengthSquared);
        // Dividing by the drawn length leaves the direction: (0.3, 0.4) has length 0.5, so a
        // wanted length of 2 gives scale 4 and (1.2, 1.6).
        float scale = length / Engine::MathHelpers::Sqrt(lengthSquared);
        return Engine::Vector2(x * scale, y * scale);
    }

    Engine::Vector2 LegacyRandom::Vector2(float minLength, float maxLength, bool inDisc)
    {
        float x, y, lengthSquared;
        DrawDirection(inDisc, x, y, lengthSquared);
        float scale = Float(minLength, maxLength) / Engine::MathHelpers::Sqrt(lengthSquared);
        return Engine::Vector2(x * scale, y * scale);
    }

    Engine::Vector3 LegacyRandom::Vector3(float length, bool inBall)
    {
        float x, y, z, lengthSquared;
        DrawDirection(inBall, x, y, z, lengthSquared);
        float scale = length / Engine::MathHelpers::Sqrt(lengthSquared);
        return Engine::Vector3(x * scale, y * scale, z * scale);
    }

    Engine::Vector3 LegacyRandom::Vector3(float minLength, float maxLength, bool inBall)
    {
        float x, y, z, lengthSquared;
        DrawDirection(inBall, x, y, z, lengthSquared);
        // The length costs one more step after the three of each direction round.
        float scale = Float(minLength, maxLength) / Engine::MathHelpers::Sqrt(lengthSquared);
        return Engine::Vector3(x * scale, y * scale, z * scale);
    }
} // namespace Game
