/*
 * Finds the surface of a fluid by climbing from a cell to the topmost fluid cell above it and
 * adding the height of that cell's level to its y.
 */
#include "game/subsystems/FluidBehaviourSubsystem.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/FluidLikeBlock.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    FluidBehaviourSubsystem::FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources)
        : fluidBlock(fluidBlock), generateSources(generateSources)
    {
    }

    std::optional<float> FluidBehaviourSubsystem::GetSurfaceHeight(int x, int y, int z,
                                                                   FluidLikeBlock*& surfaceFluidBlock) const
    {
        surfaceFluidBlock = nullptr;
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        // Height 255 is refused as a start because the climb reads the cell at y + 1.
        if (y < 0 || y >= 255 || !terrain.ChunkAtCell(x, z))
            return std::nullopt;
        // With fluid in cells 60 to 62 and a start at 60, this stops at 62, whose level then
        // decides the height.
        while (y < 255 && BlockRegistry::Fluid(terrain.ReadCell(x, y + 1, z)))
            ++y;
        if (y >= 255)
            return std::nullopt;
        int value = terrain.ReadCell(x, y, z);
        auto* fluid = dynamic_cast<FluidLikeBlock*>(BlockRegistry::Fluid(value));
        if (!fluid)
            return std::nullopt;
        // Set only on success, so an empty result comes with a null block.
        surfaceFluidBlock = fluid;
        return static_cast<float>(y) + fluid->GetLevelHeight(FluidLikeBlock::GetLevel(CellValue::Data(value)));
    }

    std::optional<float> FluidBehaviourSubsystem::GetSurfaceHeight(int x, int y, int z) const
    {
        FluidLikeBlock* unused = nullptr;
        return GetSurfaceHeight(x, y, z, unused);
    }
} // namespace Game
