#include "game/subsystems/particles/FluidSplashParticleSystem.h"

namespace Game
{
    FluidSplashParticleSystem::FluidSplashParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                         const Engine::Vector3& position, bool large)
        : terrainSubsystem(terrainSubsystem), position(position), large(large)
    {
    }

    bool FluidSplashParticleSystem::Simulate(float)
    {
        // No drops are simulated yet, so the system is done as soon as it is stepped.
        return true;
    }

    void FluidSplashParticleSystem::Draw(Camera&) {}
} // namespace Game
