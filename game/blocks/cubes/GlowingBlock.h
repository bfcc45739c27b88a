#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // The family of blocks that glow: a design draws their cells at full brightness (emissive) with
    // the glowing tile of atlas slot 31. Its two members are the light cell and the torch; each
    // block class of the family derives from its own block base and from this one.
    class GlowingBlock
    {
    public:
        static constexpr int GlowSlot = 31;

        virtual ~GlowingBlock() = default;
    };

    // Content 17: a cube of glowing amber that lights what is around it.
    class LightCellBlock final : public CubeBlock, public GlowingBlock
    {
    public:
        static constexpr int Index = Contents::LightCell;
    };
} // namespace Game
