#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    // The handler of blocks that hang on one neighbouring block (the face they hang on is in their
    // data). For now only the carrying rule, which the terrain generators share when they place
    // attached growths.
    class AttachedBlockBehaviourSubsystem : public Entities::Subsystem
    {
    public:
        // Whether a cell of carrierValue can carry a block attached at face attachmentFace of the
        // attached block, the carrier lying across the opposite face: the carrier must stop bodies and
        // must not let its face towards the attached block show through.
        bool IsCarriedBy(int carrierValue, int attachmentFace) const;
    };
} // namespace Game
