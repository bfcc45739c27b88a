#pragma once

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class TerrainSubsystem;

    // One puff of a directional burst.
    class DirectionalBurstParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float Age = 0.0f;
        float LifeTime = 0.0f;
    };

    // A gush of smoke blown out of a point along a direction (the muzzle of a fired gun): 150 puffs a
    // second at first, falling to 20 a second within a quarter second and ending after half a second;
    // the puffs slow down, drift and play the frames of the puff sheet, lit once where the gush starts.
    class DirectionalBurstParticleSystem : public ParticleSystem<DirectionalBurstParticle>
    {
    public:
        using Particle = DirectionalBurstParticle;

        static constexpr float EmissionTime = 0.5f;

        DirectionalBurstParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                                       const Engine::Vector3& direction);

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;
        float ElapsedTime = 0.0f;
        float EmissionAccumulator = 0.0f;
        Engine::Vector3 Position;
        Engine::Vector3 Direction;
        Engine::Color Color;
    };
} // namespace Game
