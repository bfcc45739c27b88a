#include "game/subsystems/SplashBurstParticleSystem.h"

namespace Game
{
    SplashBurstParticleSystem::SplashBurstParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large)
        : terrainSubsystem(terrainSubsystem), position(position), large(large)
    {
    }

    bool SplashBurstParticleSystem::Simulate(float)
    {
        // No drops are simulated yet, so the system is done as soon as it is stepped.
        return true;
    }

    void SplashBurstParticleSystem::Draw(Camera&) {}
} // namespace Game
