#pragma once

#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystemBase.h"

namespace Game
{
    class TerrainSubsystem;

    // The puff of smoke in which a dead creature vanishes, centred on its body and as wide as it. For
    // now it keeps where and how large it is and finishes at its first step without drawing: the
    // puffs' motion and drawing come with the particle effects.
    class CreatureDeathParticleSystem : public ParticleSystemBase
    {
    public:
        CreatureDeathParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, float size);

        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        const Engine::Vector3& Position() const { return position; }
        float Size() const { return size; }

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 position;
        float size;
    };
} // namespace Game
