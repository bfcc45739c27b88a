/*
 * Destroys the layer as soon as the cell below fails the carrying rule. The rule is static and
 * needs nothing but a cell value, so it can be asked before any layer exists.
 */
#include "game/subsystems/blocks/support/SurfaceLayerBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    bool SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        return !block->IsTransparent || dynamic_cast<const TintedCubeBlock*>(block) != nullptr;
    }

    void SurfaceLayerBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        if (!CanCarrySurfaceLayer(TerrainSubsystem()->Terrain()->ReadCell(x, y - 1, z)))
            TerrainSubsystem()->DestroyCell(0, x, y, z, 0, false, false);
    }
} // namespace Game
