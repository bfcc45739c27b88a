#pragma once

#include "game/blocks/FusedBlocks.h"
#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // Content 480: a keg of blasting powder. Its fuse, on the lid, burns six to seven seconds once
    // lit, spitting sparks; then the keg blows up. Wooden staves on the sides, boards on the lid.
    class PowderKegBlock final : public CubeBlock, public SlowFuseBlock
    {
    public:
        static constexpr int Index = 480;
        static constexpr int SideSlot = 144;
        static constexpr int LidSlot = 4;

        PowderKegBlock();
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // Content 481: a packed charge on a short fuse that goes off about a second after it is lit.
    class BlastChargeBlock final : public CubeBlock, public QuickFuseBlock
    {
    public:
        static constexpr int Index = 481;

        BlastChargeBlock();
    };
} // namespace Game
