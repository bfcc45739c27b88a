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
        // The handlers of a content; none for a content beyond the block table (only stored data from
        // elsewhere holds such cells).
        const std::vector<BlockBehaviourSubsystem*>& HandlersOf(int content) const
        {
            static const std::vector<BlockBehaviourSubsystem*> none;
            auto index = static_cast<std::size_t>(content);
            return index < BlockBehaviorsByContent.size() ? BlockBehaviorsByContent[index] : none;
        }
        const std::vector<BlockBehaviourSubsystem*>& AllBlockBehaviors() const { return allBlockBehaviors; }

        std::vector<std::vector<BlockBehaviourSubsystem*>> BlockBehaviorsByContent;

    private:
        std::vector<BlockBehaviourSubsystem*> allBlockBehaviors;
    };
}
