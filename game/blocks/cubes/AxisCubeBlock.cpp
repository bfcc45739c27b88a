/*
 * Gives a cube one of three axes, held in the low two data bits, and shows its end tile on the two
 * faces the axis crosses. GetAxisFace reduces the data to a face, 4, 0 or 1, on which both the
 * mesh and the tile choice depend. Placing and dropping write the bits through SetAxisFace, so the
 * encoding stays in WoodBlockData.
 */
#include "game/blocks/cubes/AxisCubeBlock.h"

#include "engine/math/Vector3.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/blocks/WoodBlockData.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    AxisCubeBlock::AxisCubeBlock(int endAtlasSlot, int sideAtlasSlot)
        : EndAtlasSlot(endAtlasSlot), SideAtlasSlot(sideAtlasSlot)
    {
    }

    int AxisCubeBlock::GetAxisFace(int data)
    {
        switch (data & 3)
        {
        case 0:
            return 4;
        case 1:
            return 0;
        // Data 2 and 3 mean the same axis, so equal axes do not imply equal data.
        default:
            return 1;
        }
    }

    int AxisCubeBlock::SetAxisFace(int data, int face)
    {
        return WoodBlockData::WithAxisFace(data, face);
    }

    void AxisCubeBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                     Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Resetting the axis makes logs that lay in different directions drop with the same axis
        // bits; the other data bits carry over.
        drops.Add(BlockDropEntry{CellValue::Make(BlockIndex, 0, SetAxisFace(CellValue::Data(oldValue), 4)), 1});
        showDebris = true;
    }

    BlockPlacement AxisCubeBlock::GetPlacement(TerrainSubsystem*, MinerComponent* miner, int,
                                               const TerrainRaycastHit& hit) const
    {
        const Engine::Vector3 look = Engine::Vector3::Normalize(ModelBlockRecipe::ViewDirection(miner));
        // The face nearest to the line of sight sets the axis. The clicked face decides only where
        // the block goes.
        const int face = CellFace::Vector3ToFace(look);
        return BlockPlacement{CellValue::Make(BlockIndex, 0, SetAxisFace(0, face)), hit.CellFace};
    }

    void AxisCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                            int y, int z) const
    {
        const Engine::Color white = Engine::Color::White;
        switch (GetAxisFace(CellValue::Data(value)))
        {
        case 4:
            generator.GenerateCubeVertices(*this, value, x, y, z, white, geometry.OpaqueSubsetsByFace);
            break;
        case 0:
            generator.GenerateRotatedCubeVertices(*this, value, x, y, z, 1, 0, 0, white, geometry.OpaqueSubsetsByFace);
            break;
        default:
            generator.GenerateRotatedCubeVertices(*this, value, x, y, z, 0, 1, 1, white, geometry.OpaqueSubsetsByFace);
            break;
        }
    }

    int AxisCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        // Face numbers outside 0..5 get the side tile before any opposite face is sought.
        if (face < 0 || face > 5)
            return SideAtlasSlot;
        const int axis = GetAxisFace(CellValue::Data(value));
        // With data 1 the axis face is 0, so faces 0 and 2 get the end tile.
        return face == axis || face == CellFace::OppositeFace(axis) ? EndAtlasSlot : SideAtlasSlot;
    }
} // namespace Game
