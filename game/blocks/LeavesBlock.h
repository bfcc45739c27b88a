#pragma once

#include "game/blocks/CubeBlock.h"

namespace Game
{
    // The leaves of a tree: an alpha-tested cube that snow may lie on although it is see-through.
    class LeavesBlock : public CutoutCubeBlock
    {
    };

    template <int ContentIndex> class LeavesContentBlock final : public LeavesBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };
} // namespace Game
