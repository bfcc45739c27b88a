#include "game/subsystems/Fluid92SplashParticleSystem.h"

namespace Game
{
    Fluid92SplashParticleSystem::Fluid92SplashParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large)
        : terrainSubsystem(terrainSubsystem), position(position), large(large)
    {
    }

    bool Fluid92SplashParticleSystem::Simulate(float)
    {
        // No drops are simulated yet, so the system is done as soon as it is stepped.
        return true;
    }

    void Fluid92SplashParticleSystem::Draw(Camera&) {}
} // namespace Game
