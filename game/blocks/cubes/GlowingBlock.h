#pragma once

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // The family of blocks that glow: their faces are drawn at full brightness (emissive) and, in
    // designs, with the glowing tile of atlas slot 31.
    class GlowingBlock : public CubeBlock
    {
    public:
        static constexpr int GlowSlot = 31;
    };
} // namespace Game
