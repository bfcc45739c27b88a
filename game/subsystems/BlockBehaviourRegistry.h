#pragma once

#include <vector>

#include "entity/Subsystem.h"

namespace Game
{
    class BlockBehaviourSubsystem;

    // Which block handlers serve each content: first those the block's BehaviourNames list, in that
    // order, then those whose HandledBlocks name it, in the container's order. Built in Load, fixed
    // afterwards. Raisers index BlockBehaviorsByContent with value & 0x3FF.
    class BlockBehaviourRegistry : public Entities::Subsystem
    {
    public:
        void Load(Entities::ValueTree& values) override;

        // An index-out-of-range error outside the block table.
        const std::vector<BlockBehaviourSubsystem*>& GetBlockBehaviors(int content) const;
        const std::vector<BlockBehaviourSubsystem*>& AllBlockBehaviors() const { return allBlockBehaviors; }

        std::vector<std::vector<BlockBehaviourSubsystem*>> BlockBehaviorsByContent;

    private:
        std::vector<BlockBehaviourSubsystem*> allBlockBehaviors;
    };
}
