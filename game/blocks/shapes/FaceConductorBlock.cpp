#include "game/blocks/shapes/FaceConductorBlock.h"

#include "game/terrain/CellValue.h"

namespace Game
{
    const Engine::Color FaceConductorBlock::UnpaintedColour(79, 36, 21, 255);

    int FaceConductorBlock::GetFaceMask(int value)
    {
        return CellValue::Content(value) == Index ? CellValue::Data(value) & 0x3F : 0;
    }

    int FaceConductorBlock::SetFaceMask(int value, int mask)
    {
        const int data = (CellValue::Data(value) & ~0x3F) | (mask & 0x3F);
        return CellValue::WithData((value & CellValue::LightMask) | Index, data);
    }

    std::optional<int> FaceConductorBlock::GetColour(int data)
    {
        if ((data & 0x40) == 0)
            return std::nullopt;
        return (data >> 7) & 15;
    }

    int FaceConductorBlock::SetColour(int data, std::optional<int> colour)
    {
        data &= ~0x7C0;
        if (colour)
            data |= 0x40 | ((*colour & 15) << 7);
        return data;
    }
}
