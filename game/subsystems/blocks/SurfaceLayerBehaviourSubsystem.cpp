/*
 * Decides from the block type alone, with no terrain lookup and no state, whether a cell value can
 * bear the surface layer.
 */
#include "game/subsystems/blocks/SurfaceLayerBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"

namespace Game
{
    bool SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        return !block->IsTransparent || dynamic_cast<const TintedCubeBlock*>(block) != nullptr;
    }
} // namespace Game
