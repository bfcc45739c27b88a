#pragma once

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handler of the mounted two-state block (content 296): its circuit element asks it to flip
    // the block's look, passing whether the cell shows the second state (data bit 0) at that moment.
    class MountedTwoStateBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        std::span<const int> HandledBlocks() const override;

        // Writes the other state into the two-state block at the cell: bit 0 cleared when
        // secondState, set otherwise. Cells of any other content are left alone.
        void CellOperation(int x, int y, int z, bool secondState);
    };
} // namespace Game
