/*
 * Packs the loaded arrow and the wear counter into an item's bits; SetAttachment takes the data
 * alone, while the counter methods take the whole cell value.
 */
#include "game/blocks/items/LoadedItemBlockBase.h"

#include <algorithm>

#include "engine/core/Exceptions.h"

namespace Game
{
    namespace
    {
        // Data bits 8-15 are bits 22-29 of the value, below the sign bit, so shifting down brings
        // in no sign.
        constexpr int CounterShift = 22;
        constexpr int CounterMask = 0xFF << CounterShift;
    } // namespace

    int LoadedItemBlockBase::SetAttachment(int data, std::optional<int> attachment)
    {
        if (attachment && (*attachment < 0 || *attachment > MaxAttachment))
            throw Engine::ArgumentOutOfRangeException("An arrow number must lie in 0..14.");
        // Arrow 2 on data 0x05 is stored as 3 and gives 0x35; nullopt clears the field.
        return (data & ~0xF0) | (((attachment ? *attachment + 1 : 0) & 0xF) << 4);
    }

    void LoadedItemBlockBase::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    int LoadedItemBlockBase::GetDataCounter(int value) const
    {
        return (value & CounterMask) >> CounterShift;
    }

    int LoadedItemBlockBase::SetDataCounter(int value, int n) const
    {
        return (value & ~CounterMask) | (std::clamp(n, 0, 0xFF) << CounterShift);
    }
} // namespace Game
