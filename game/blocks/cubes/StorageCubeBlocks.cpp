/*
 * Chooses the tiles of an interactive cube from its facing and sets that facing when the cube is
 * placed. GetPlacement writes the facing as the cell's data, and GetAtlasSlotOfFace later compares
 * its low two bits with the face.
 */
#include "game/blocks/cubes/StorageCubeBlocks.h"

#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    int StorageCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        // Faces 4 and up are tested first, since the facing only names side faces 0 to 3; top and
        // bottom share topSlot.
        if (face >= 4)
            return topSlot;
        return face == (CellValue::Data(value) & 3) ? frontSlot : sideSlot;
    }

    bool StorageCubeBlock::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }

    BlockPlacement StorageCubeBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                  const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // The value is built afresh from the block's index, so data on the held item is not
        // carried into the cell.
        placement.Value = CellValue::Make(index, 0, ModelBlockRecipe::HorizontalFacing(miner));
        placement.CellFace = hit.CellFace;
        return placement;
    }
} // namespace Game
