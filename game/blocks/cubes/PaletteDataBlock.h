#pragma once

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // The family of cubes that keep one of the 16 palette colours in data bits 0..3 and show it
    // (design faces and the mesher colour them by it).
    class PaletteDataBlock : public CubeBlock
    {
    public:
        static int PaletteIndex(int value) { return (value >> 14) & 15; }
    };
} // namespace Game
