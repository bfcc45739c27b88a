/*
 * Maps the axis in a cell's data to one face and gives that face and its opposite the tile 16
 * slots on, the other four AtlasSlot.
 */
#include "game/blocks/AxisCubeBlock.h"

#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    int AxisCubeBlock::GetAxisFace(int data)
    {
        // Data 6 masks to 2 and gives face 1; higher bits do not matter.
        switch (data & 3)
        {
        case 0:
            return 4;
        case 1:
            return 0;
        default:
            return 1;
        }
    }

    int AxisCubeBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        int axis = GetAxisFace(CellValue::Data(value));
        return face == axis || face == CellFace::OppositeFace(axis) ? AtlasSlot + 16 : AtlasSlot;
    }
} // namespace Game
