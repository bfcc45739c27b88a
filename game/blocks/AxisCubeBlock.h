#pragma once

#include "game/blocks/CubeBlock.h"

namespace Game
{
    // A cube with its own tile (the table's atlas slot) on the four faces along its axis and an end
    // tile, in the slot below it, on the two faces across which it runs; the axis is in data bits 0-1
    // (0 vertical, 1 along z, 2 or 3 along x), as WoodBlockData writes it.
    class AxisCubeBlock : public CubeBlock
    {
    public:
        // 4 for a vertical axis, 0 along z, 1 along x.
        static int GetAxisFace(int data);
        int GetAtlasSlotOfFace(int face, int value) const override;
    };

    // The wood of a tree kind.
    template <int ContentIndex> class WoodContentBlock final : public AxisCubeBlock
    {
    public:
        static constexpr int Index = ContentIndex;
    };
} // namespace Game
