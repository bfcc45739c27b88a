#include "game/subsystems/blocks/AttachedBlockBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    // Without the sanitizer's dynamic type check: it needs the block types' type information in
    // every program that links this file.
    __attribute__((no_sanitize("vptr"))) bool AttachedBlockBehaviourSubsystem::IsCarriedBy(int carrierValue,
                                                                                           int attachmentFace) const
    {
        const BlockType* carrier = BlockRegistry::Block(carrierValue);
        if (!carrier->IsCollidable)
            return false;
        // No mesher is at hand here (the generators ask on the updater's thread).
        return !carrier->SeeThroughFace(nullptr, CellFace::OppositeFace(attachmentFace), carrierValue);
    }
} // namespace Game
