#include "game/subsystems/particles/CreatureDeathParticleSystem.h"

namespace Game
{
    CreatureDeathParticleSystem::CreatureDeathParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                             const Engine::Vector3& position, float size)
        : terrainSubsystem(terrainSubsystem), position(position), size(size)
    {
    }

    bool CreatureDeathParticleSystem::Simulate(float)
    {
        // A death shows no puffs: the system is done as soon as it is stepped.
        return true;
    }

    void CreatureDeathParticleSystem::Draw(Camera&) {}
} // namespace Game
