#pragma once

#include "game/blocks/cubes/CubeBlock.h"

namespace Game
{
    // The family of the fluid blocks: a block is a fluid exactly when its class derives from this
    // one, and the registry's fluid table lists such blocks.
    class FluidBlock : public CubeBlock
    {
    public:
        // Digging and placing reach through a fluid to the cells beyond it.
        FluidBlock()
        {
            RayPassFlag0 = true;
            RayTestFlag1 = true;
            // A shadow falls through the surface and is lost in the fluid.
            AreaEffectStrength = 0.0f;
        }
    };
} // namespace Game
