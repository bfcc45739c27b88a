#pragma once

#include <array>

#include "engine/math/Color.h"

namespace Game
{
    // A 16 x 16 table of colours by temperature and humidity (each 0..15), filled from the colours of
    // its four corners: cold and dry, warm and dry, cold and humid, warm and humid. Climate-tinted
    // blocks and the view inside a fluid take their colour from it. For now only the fluids' map;
    // the plants' maps come with the climate-tinted blocks.
    class BlockTintMap
    {
    public:
        // The map of the transparent fluid.
        static const BlockTintMap FluidTintMap;

        BlockTintMap(Engine::Color coldDry, Engine::Color warmDry, Engine::Color coldHumid, Engine::Color warmHumid);

        // The colour of the climate, each index clamped to 0..15.
        Engine::Color Lookup(int temperature, int humidity) const;

        // Entry t + 16 h is the colour of temperature t and humidity h.
        std::array<Engine::Color, 256> Colors;
    };
} // namespace Game
