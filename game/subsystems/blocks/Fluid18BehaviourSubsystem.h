#pragma once

#include "game/subsystems/blocks/FluidBehaviourSubsystem.h"

namespace Game
{
    // The handler of the water (content 18). For now only the shared surface query; the water's flow
    // and ambient sound come with the fluids' handlers.
    class Fluid18BehaviourSubsystem : public FluidBehaviourSubsystem
    {
    public:
        // The block table must be built: the handler takes the water's block from it.
        Fluid18BehaviourSubsystem();

        std::span<const int> HandledBlocks() const override;
    };
} // namespace Game
