#pragma once

#include "game/subsystems/particles/FluidSplashParticleSystem.h"

namespace Game
{
    // A burst of drops thrown out of the point where something enters water, falling back onto the
    // surface.
    class SplashBurstParticleSystem : public FluidSplashParticleSystem
    {
    public:
        using FluidSplashParticleSystem::FluidSplashParticleSystem;
    };
} // namespace Game
