#pragma once

#include <optional>

#include "game/subsystems/BlockBehaviourSubsystem.h"

namespace Game
{
    class FluidLikeBlock;

    // The handler of one fluid. For now only its surface query, which the sky asks to know whether the
    // eye is inside a fluid; the flow and the other queries come with the fluids' handlers.
    class FluidBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        FluidBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources);

        FluidLikeBlock* FluidBlock() const { return fluidBlock; }
        bool GenerateSources() const { return generateSources; }

        // The height of the surface of the fluid in whose column of fluid cells the cell (x, y, z) lies,
        // and that fluid's block (either fluid, not only this handler's); none, and a null block, when
        // the cell holds no fluid, the column of fluid reaches the top of the world, y lies outside
        // 0..254 or the chunk is not loaded.
        std::optional<float> GetSurfaceHeight(int x, int y, int z, FluidLikeBlock*& surfaceFluidBlock) const;
        std::optional<float> GetSurfaceHeight(int x, int y, int z) const;

    private:
        FluidLikeBlock* fluidBlock;
        bool generateSources;
    };
} // namespace Game
