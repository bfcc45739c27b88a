/*
 * Lets a surface layer rest on a cell whose block is opaque, or is a tinted cube even when
 * transparent.
 */
#include "game/subsystems/SurfaceLayerBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/TintedCubeBlock.h"

namespace Game
{
    bool SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        return !block->IsTransparent || dynamic_cast<const TintedCubeBlock*>(block) != nullptr;
    }
} // namespace Game
