#pragma once

#include "game/blocks/BlockType.h"

namespace Game
{
    // The family of the blocks that bodies climb: a block is a ladder exactly when its class derives
    // from this one. A ladder's facing is in data bits 0 and 1; the ladders themselves come with the
    // model blocks that draw them.
    class LadderBlock : public BlockType
    {
    public:
        LadderBlock() { ShowsTargetBox = true; }
        // The side the ladder leans against: 0 to 3.
        static int GetFace(int value) { return (value >> 14) & 3; }
    };
} // namespace Game
