#pragma once

#include "engine/math/Vector3.h"
#include "game/subsystems/ParticleSystemBase.h"

namespace Game
{
    class TerrainSubsystem;

    // Heavy drops thrown up where something enters the second fluid. For now it records where and how
    // large it is and finishes at its first step without drawing: the drops' motion and drawing come
    // with the particle systems.
    class Fluid92SplashParticleSystem : public ParticleSystemBase
    {
    public:
        Fluid92SplashParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large);

        TerrainSubsystem* GetTerrainSubsystem() const { return terrainSubsystem; }
        const Engine::Vector3& Position() const { return position; }
        bool IsLarge() const { return large; }

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 position;
        bool large;
    };
} // namespace Game
