#include "game/blocks/BlockTintMap.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"

namespace Game
{
    const BlockTintMap BlockTintMap::FluidTintMap(Engine::Color(0, 0, 120), Engine::Color(0, 80, 100),
                                                  Engine::Color(0, 40, 85), Engine::Color(0, 113, 97));

    BlockTintMap::BlockTintMap(Engine::Color coldDry, Engine::Color warmDry, Engine::Color coldHumid,
                               Engine::Color warmHumid)
    {
        // Warmth is complete at temperature 8, humidity runs from 4 to 14; the second blend works on
        // the truncated colours of the first.
        for (int t = 0; t < 16; ++t)
            for (int h = 0; h < 16; ++h)
            {
                float f = Engine::MathHelpers::Saturate(static_cast<float>(t) / 8.0f);
                float g = Engine::MathHelpers::Saturate(static_cast<float>(h - 4) / 10.0f);
                Engine::Color dry = Engine::Color::Lerp(coldDry, warmDry, f);
                Engine::Color humid = Engine::Color::Lerp(coldHumid, warmHumid, f);
                Colors[static_cast<std::size_t>(t + 16 * h)] = Engine::Color::Lerp(dry, humid, g);
            }
    }

    Engine::Color BlockTintMap::Lookup(int temperature, int humidity) const
    {
        int t = std::clamp(temperature, 0, 15);
        int h = std::clamp(humidity, 0, 15);
        return Colors[static_cast<std::size_t>(t + 16 * h)];
    }
} // namespace Game
