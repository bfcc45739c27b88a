#pragma once

#include "game/blocks/CrossSpriteBlock.h"

namespace Game
{
    // Content 197: a strand that hangs from the side of a wall; data bits 0-1 hold the face that
    // points back to the wall.
    class HangingPlantBlock final : public CrossSpriteBlock
    {
    public:
        static constexpr int Index = 197;

        // Where a strand stops growing: about one cell in five, fixed per cell.
        static bool StopsGrowth(int x, int y, int z);
    };
} // namespace Game
