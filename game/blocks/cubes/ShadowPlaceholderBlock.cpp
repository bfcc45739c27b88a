/*
 * Makes a cell that has no boxes, drops or debris and hides no neighbour's face, yet reports a
 * shadow strength of its own. The strength travels inside the cell's data: SetShadowStrength packs
 * it and GetShadowStrength unpacks it, so both must agree on the 16-bit signed layout.
 */
#include "game/blocks/cubes/ShadowPlaceholderBlock.h"

#include <algorithm>
#include <cstdint>

#include "game/terrain/CellValue.h"

namespace Game
{
    ShadowPlaceholderBlock::ShadowPlaceholderBlock()
    {
        IsCollidable = false;
        IsPlaceable = false;
        IsFluidBlocker = false;
        IsTransparent = true;
        CatalogData = -1;
        DebrisSize = 0.0f;
        DropCount = 0.0f;
    }

    int ShadowPlaceholderBlock::SetShadowStrength(int data, int shadowStrength)
    {
        // Clamping comes first because a bare cast would wrap: 40000 is stored as 32767, not as a
        // negative number. The unsigned step keeps the sign from spreading into the upper bits, so
        // -5 becomes 0xFFFB.
        const auto bits =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(shadowStrength, -32768, 32767)));
        return (data & ~0xFFFF) | bits;
    }

    int ShadowPlaceholderBlock::GetShadowStrengthOfData(int data)
    {
        // The signed 16-bit cast restores the sign, so 0xFFFB reads back as -5 and not 65531.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(data & 0xFFFF));
    }

    bool ShadowPlaceholderBlock::GetIsCollidable(int) const
    {
        return false;
    }

    std::span<const Engine::BoundingBox> ShadowPlaceholderBlock::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return {};
    }

    std::span<const Engine::BoundingBox> ShadowPlaceholderBlock::GetInteractionBoxes(TerrainSubsystem*, int) const
    {
        return {};
    }

    void ShadowPlaceholderBlock::CollectDrops(TerrainSubsystem*, int, int, int, Engine::GrowableList<BlockDropEntry>&,
                                              bool& showDebris)
    {
        showDebris = false;
    }

    int ShadowPlaceholderBlock::GetShadowStrength(int value) const
    {
        return GetShadowStrengthOfData(CellValue::Data(value));
    }

    bool ShadowPlaceholderBlock::SeeThroughFace(TerrainMesher*, int, int) const
    {
        return true;
    }
} // namespace Game
