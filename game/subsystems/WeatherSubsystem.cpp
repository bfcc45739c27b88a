/*
 * Works out climate from height and column alone, without touching the subsystem's stored weather
 * values.
 */
#include "game/subsystems/WeatherSubsystem.h"

#include <cstdint>

#include "engine/math/MathHelpers.h"

namespace Game
{
    int WeatherSubsystem::HeightTemperatureOffset(int y)
    {
        if (y <= 64)
            return static_cast<int>(Engine::MathHelpers::Round(0.1f * static_cast<float>(64 - int64_t(y))));
        // 64-bit, so squaring cannot overflow: y 164 rises 100, giving -8.
        int64_t rise = int64_t(y) - 64;
        return static_cast<int>(Engine::MathHelpers::Round(-0.0008f * static_cast<float>(rise * rise)));
    }

    bool WeatherSubsystem::IsPlaceFrozen(int temperature, int y)
    {
        return temperature + HeightTemperatureOffset(y) <= 0;
    }

    bool WeatherSubsystem::ShouldCoverIceWithSnow(int x, int z)
    {
        uint32_t key = (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(z) << 16);
        // The limit is a tenth of the 32-bit range, so larger hashes pass.
        return Engine::MathHelpers::Hash(key) > 429496729u;
    }
} // namespace Game
