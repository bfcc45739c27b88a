#pragma once

#include "game/subsystems/particles/FluidSplashParticleSystem.h"

namespace Game
{
    // Heavy drops thrown up where something enters the second fluid, floating on its surface.
    class Fluid92SplashParticleSystem : public FluidSplashParticleSystem
    {
    public:
        using FluidSplashParticleSystem::FluidSplashParticleSystem;
    };
} // namespace Game
