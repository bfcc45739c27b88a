/*
 * Picks the tile of a piston arm's face: data 24 is a head facing 3, so face 3 gets PlateSlot,
 * while data 28, a shaft piece, gets ShaftSlot everywhere.
 */
#include "game/blocks/cubes/PistonHeadBlock.h"

#include "game/terrain/CellValue.h"

namespace Game
{
    int PistonHeadBlock::GetAtlasSlotOfFace(int face, int value) const
    {
        const int data = CellValue::Data(value);
        return !GetIsShaft(data) && face == GetFacing(data) ? PlateSlot : ShaftSlot;
    }
} // namespace Game
