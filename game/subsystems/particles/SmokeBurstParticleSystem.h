#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // 20 puffs of smoke that start all at once around a point, lit once by the light there, drift
    // apart and upwards, slow down and play the four frames of their sheet towards their end. Ends
    // when the last puff has gone (at most 3.5 s).
    class SmokeBurstParticleSystem : public ParticleSystem<FlyingParticle>
    {
    public:
        using Particle = FlyingParticle;

        static constexpr int Count = 20;
        // 2 x 2 frames of a puff, from a dense ball (frame 0) to a faint wisp (frame 3).
        static constexpr const char* TextureName = "Textures/Particles/SmokeBurst";

        // size scales the puffs, their spread and their speed.
        SmokeBurstParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, float size);

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;
    };
} // namespace Game
