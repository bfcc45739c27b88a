/*
 * Keeps a cube's facing in its data and reads it back to pick the tile of each face. Placement
 * builds a fresh value from the miner's view, and the mesher later asks for slots with that same
 * value, so both sides must agree on the face numbers: 0 to 3 run round the sides, 4 is the top
 * and 5 the bottom. The six-facing cube also joins the circuits, where its facing plays no part.
 */
#include "game/blocks/cubes/FacingCubeBlocks.h"

#include <algorithm>
#include <array>

#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    int FourFacingCubeBlockBase::GetAtlasSlotOfFace(int face, int value) const
    {
        // Top and bottom share one tile and ignore the facing.
        if (face >= 4)
            return TopSlot;
        const int front = std::min(CellValue::Data(value), 3);
        if (face == front)
            return FrontSlot;
        // Opposite sides are two numbers apart, wrapping at 4: with front 3 the back is (3 + 2) %
        // 4 = 1, and faces 0 and 2 get the side tile.
        if (face == (front + 2) % 4)
            return BackSlot;
        return SideSlot;
    }

    BlockPlacement FourFacingCubeBlockBase::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                         const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // The value passed in is ignored, so data on the held item does not reach the placed cell.
        placement.Value = CellValue::Make(placedContent, 0, ModelBlockRecipe::HorizontalFacing(miner));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    bool FourFacingCubeBlock::IsInteractive(TerrainSubsystem*, int) const
    {
        return true;
    }

    int SixFacingCubeBlock::FacingTowardsViewer(const Engine::Vector3& f)
    {
        // Each score is the view direction's dot product with a face's outward normal, in face
        // order. Looking straight down, (0, -1, 0), gives -1 for face 4, so the front is on top.
        const std::array<float, 6> scores{f.Z, f.X, -f.Z, -f.X, f.Y, -f.Y};
        const float smallest = *std::min_element(scores.begin(), scores.end());
        for (std::size_t i = 0; i < scores.size(); ++i)
            if (scores[i] == smallest)
                return static_cast<int>(i);
        // Only a direction with a NaN gets here.
        return 0;
    }

    int SixFacingCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        return face == GetFacing(CellValue::Data(value)) ? FrontSlot : OtherSlot;
    }

    BlockPlacement SixFacingCubeBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                                    const TerrainRaycastHit& hit) const
    {
        BlockPlacement placement;
        // Starting from data 0 leaves both flags clear in a new cell.
        placement.Value = CellValue::Make(Index, 0, SetFacing(0, FacingTowardsViewer(ModelBlockRecipe::ViewDirection(miner))));
        placement.CellFace = hit.CellFace;
        return placement;
    }

    std::unique_ptr<CircuitElement> SixFacingCubeBlock::CreateCircuitElement(CircuitSubsystem& subsystem, int, int x,
                                                                             int y, int z) const
    {
        return std::make_unique<BlockEntityTriggerElement>(subsystem, Engine::Point3(x, y, z));
    }

    std::optional<CircuitConnectorType> SixFacingCubeBlock::GetConnectorType(TerrainSubsystem*, int, int, int, int, int,
                                                                             int) const
    {
        return CircuitConnectorType::Input;
    }

    int SixFacingCubeBlock::GetConnectionMask(int) const
    {
        return 0x7FFFFFFF;
    }
} // namespace Game
