#pragma once

#include "game/blocks/Contents.h"
#include "game/blocks/FusedBlocks.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 480: a keg of blasting powder. Its fuse, on the lid, burns six to seven seconds once
    // lit, spitting sparks; then the keg blows up. Dark spruce staves all round, so that it stands
    // out from planks and bricks.
    class PowderKegBlock final : public CubeBlock, public SlowFuseBlock
    {
    public:
        static constexpr int Index = Contents::PowderKeg;

        PowderKegBlock();
    };

    // Content 481: a packed charge on a short fuse that goes off about a second after it is lit.
    class BlastChargeBlock final : public CubeBlock, public QuickFuseBlock
    {
    public:
        static constexpr int Index = Contents::BlastCharge;

        BlastChargeBlock();
    };
} // namespace Game
