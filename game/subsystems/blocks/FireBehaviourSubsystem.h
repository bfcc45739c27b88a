#pragma once

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handler of fire (content 104). For now its query of whether a block burns; the spreading,
    // burning away and the fire's sounds come with the fire itself. A fire cell's data bits 0-3 say
    // which horizontal neighbours it clings to (bit k: across face k); all clear, it stands on the
    // block below.
    class FireBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int FireContent = 104;

        std::span<const int> HandledBlocks() const override;

        // True when a fire beside the cell clings to it or a fire stands on it.
        bool IsCellBurning(int x, int y, int z) const;
        // Lights fire in the free cells beside and above a flammable block (never below it); each fire
        // beside the block clings to it. True when a fire cell was written. The strength is kept for
        // the burning itself.
        bool SetCellOnFire(int x, int y, int z, float strength);
    };
} // namespace Game
