#include "game/subsystems/BlockDebrisParticleSystem.h"

namespace Game
{
    BlockDebrisParticleSystem::BlockDebrisParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                         const Engine::Vector3& position, float strength,
                                                         float debrisSize, Engine::Color color, int atlasSlot)
        : terrainSubsystem(terrainSubsystem), position(position), strength(strength), debrisSize(debrisSize),
          color(color), atlasSlot(atlasSlot)
    {
    }

    bool BlockDebrisParticleSystem::Simulate(float)
    {
        // No fragments are simulated yet, so the system is done as soon as it is stepped.
        return true;
    }

    void BlockDebrisParticleSystem::Draw(Camera&)
    {
    }
}
