#pragma once

#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystemBase.h"

namespace Game
{
    class TerrainSubsystem;

    // What the splashes of bodies entering the two fluids share: the point where it happened and
    // whether the body was large. For now a splash records them and finishes at its first step without
    // drawing: the drops' motion and drawing come with the particle systems.
    class FluidSplashParticleSystem : public ParticleSystemBase
    {
    public:
        FluidSplashParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large);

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
