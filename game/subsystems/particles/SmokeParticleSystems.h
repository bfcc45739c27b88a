#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // Three emitters of puffs that keep puffing from a point as long as their creator keeps them: an
    // emission account grows by the rate every step and each free record met while it holds a whole
    // puff starts one; what finds no free record is dropped. They use the puff sheet and, to save
    // work, run only while they were seen in the last frame.

    class SmokeColumnParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float TimeToLive = 0.0f;
        float RiseSpeed = 0.0f;
    };

    // Puffs rising from a smoking cell, 5 a second; stopped, it lets its puffs die and ends.
    class SmokeColumnParticleSystem : public ParticleSystem<SmokeColumnParticle>
    {
    public:
        using Particle = SmokeColumnParticle;

        SmokeColumnParticleSystem(const Engine::Vector3& position, float size, float visibilityRange);

        Engine::RandomGenerator Random;
        Engine::Vector3 Position;
        // The puffs' half-size; it also scales their spread and rise.
        float Size;
        float EmissionAccumulator = 0.0f;
        bool IsVisible = false;
        float VisibilityRange;
        float ElapsedTime = 0.0f;
        bool IsStopped = false;

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;
    };

    class WispParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float TimeToLive = 0.0f;
        float RiseSpeed = 0.0f;
        float MinRiseSpeed = 0.0f;
    };

    // Small growing wisps rising from a point, 15 a second; its creator removes it.
    class WispParticleSystem : public ParticleSystem<WispParticle>
    {
    public:
        using Particle = WispParticle;

        explicit WispParticleSystem(const Engine::Vector3& position);

        Engine::RandomGenerator Random;
        Engine::Vector3 Position;
        float EmissionAccumulator = 0.0f;
        bool IsVisible = false;

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;
    };

    class BodyPuffParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float LifeTime = 0.0f;
        Engine::Vector3 Velocity;
    };

    // Puffs rising around a moving body (its owner moves and sizes it every frame), 20 a second;
    // stopped, it ends once its puffs have died.
    class BodyPuffParticleSystem : public ParticleSystem<BodyPuffParticle>
    {
    public:
        using Particle = BodyPuffParticle;

        BodyPuffParticleSystem();

        Engine::RandomGenerator Random;
        float EmissionAccumulator = 0.0f;
        bool IsVisible = false;
        bool IsStopped = false;
        Engine::Vector3 Position;
        // The body's half-size.
        float Size = 0.0f;

        bool Simulate(float dt) override;
        void Draw(Camera& camera) override;
    };
} // namespace Game
