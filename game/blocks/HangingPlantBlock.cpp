/*
 * Stops growth where the hash of a cell's coordinates divides by 5; unsigned arithmetic lets
 * negative coordinates wrap with a defined result.
 */
#include "game/blocks/HangingPlantBlock.h"

#include <cstdint>

#include "engine/math/MathHelpers.h"

namespace Game
{
    bool HangingPlantBlock::StopsGrowth(int x, int y, int z)
    {
        std::uint32_t key = static_cast<std::uint32_t>(x) + 451u * static_cast<std::uint32_t>(y) +
                            77437u * static_cast<std::uint32_t>(z);
        return Engine::MathHelpers::Hash(key) % 5u == 0u;
    }
} // namespace Game
