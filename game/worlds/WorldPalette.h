#pragma once

#include <array>

#include "engine/math/Color.h"

namespace Game
{
    // The 16 named paint colours of a world. For now the default colours, which every world starts
    // with and which painted blocks show where no world palette is at hand.
    class WorldPalette
    {
    public:
        static const std::array<Engine::Color, 16> DefaultColors;
    };
}
