#pragma once

#include <memory>

#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"
#include "game/subsystems/particles/ProjectileTrail.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // Emitters that keep starting particles at a rate for a while, stop, and end once their last
    // particle is gone. The creator adds one to the particle subsystem, moves its emitter through the
    // properties while the effect runs and may stop it early with IsStopped; particles already out
    // live on. Births follow the frame time through a fractional accumulator, so a step allocates
    // nothing.

    // One particle of a jet.
    using JetParticle = FlyingParticle;

    // A flickering jet of small particles from a point along a direction, lit by the light around the
    // emitter, falling under gravity, strongly damped and stopped by solid cells. It stops emitting
    // by itself after 3.5 s.
    class JetParticleSystem : public ParticleSystem<JetParticle>
    {
    public:
        static constexpr const char* TextureName = "Textures/Particles/Jet";
        static constexpr int ParticlesCount = 80;
        static constexpr float EmissionTime = 3.5f;

        explicit JetParticleSystem(TerrainSubsystem* terrainSubsystem);

        Engine::Vector3 Position;
        Engine::Vector3 Direction;
        bool IsStopped = false;

        float ElapsedTime() const { return elapsedTime; }
        float EmissionAccumulator() const { return emissionAccumulator; }
        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
        float elapsedTime = 0.0f;
        float emissionAccumulator = 0.0f;
        // Decorrelates the flicker of jets that run at the same time.
        int flickerSeed;
    };

    class BoxEmitterParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float LifeTime = 0.0f;
        Engine::Vector3 Velocity;
    };

    // Unlit shimmers rising from random points of a box, the rate ramping up from nothing to 35 a
    // second over the first 2.33 s; it runs until its creator stops it.
    class BoxEmitterParticleSystem : public ParticleSystem<BoxEmitterParticle>
    {
    public:
        static constexpr const char* TextureName = "Textures/Particles/ShapeShift";
        static constexpr int ParticlesCount = 40;

        BoxEmitterParticleSystem();

        bool IsStopped = false;
        // Kept for the creator; the particles start inside Box.
        Engine::Vector3 Position;
        Engine::BoundingBox Box;

        float EmissionRate() const { return emissionRate; }
        float EmissionAccumulator() const { return emissionAccumulator; }
        bool Simulate(float dt) override;
        // Expires when the particle subsystem drops the finished system.
        std::weak_ptr<const int> LifeToken() const { return lifeToken; }

        Engine::RandomGenerator Random;

    private:
        float emissionRate = 0.0f;
        float emissionAccumulator = 0.0f;
        std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
    };

    class PuffEmitterParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float LifeTime = 0.0f;
        Engine::Vector3 Velocity;
    };

    // Growing, rising puffs of one colour from a point for a duration, at 10 to 40 a second (more for
    // smaller puffs). A count below 1 or a puff size that is not above 0 is an argument error.
    // A projectile carries one as its smoke (a fire arrow, a lit charge), emitting for as long as
    // it flies: the projectiles move it and stop it.
    class PuffEmitterParticleSystem : public ParticleSystem<PuffEmitterParticle>, public ProjectileTrail
    {
    public:
        static constexpr const char* TextureName = "Textures/Particles/Puff";

        // A duration of the largest float never ends by itself: the creator stops it.
        PuffEmitterParticleSystem(int count, float puffSize, float duration, Engine::Color color);

        Engine::Vector3 Position;
        bool IsStopped = false;

        // Puffs started per second.
        float Rate() const;
        float AnimationSpeed() const { return animationSpeed; }
        float SlotOffset() const { return slotOffset; }
        float ElapsedTime() const { return elapsedTime; }
        float PuffSize() const { return puffSize; }
        float Duration() const { return duration; }
        Engine::Color BaseColor() const { return baseColor; }
        bool Simulate(float dt) override;
        void OnRemoved() override;

        void SetPosition(const Engine::Vector3& position) override { Position = position; }
        void SetIsStopped(bool stopped) override { IsStopped = stopped; }
        ParticleSystemBase& TrailSystem() override { return *this; }

        Engine::RandomGenerator Random;

    private:
        float emissionAccumulator = 0.0f;
        float animationSpeed = 0.0f;
        float slotOffset = 0.0f;
        float elapsedTime = 0.0f;
        float puffSize;
        float duration;
        Engine::Color baseColor;
    };

    class SprayColumnParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float Age = 0.0f;
        float LifeTime = 0.0f;
    };

    // A column of light greenish-white drops thrown up from a point at 60 a second for a duration,
    // thrown higher as it runs; every drop drifts up and towards +Z as it flies.
    class SprayColumnParticleSystem : public ParticleSystem<SprayColumnParticle>
    {
    public:
        static constexpr const char* TextureName = "Textures/Particles/Splash";
        static constexpr int ParticlesCount = 100;

        SprayColumnParticleSystem(float puffSize, float duration);

        bool IsStopped = false;
        Engine::Vector3 Position;

        float ElapsedTime() const { return elapsedTime; }
        float Duration() const { return duration; }
        float PuffSize() const { return puffSize; }
        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;

    private:
        float elapsedTime = 0.0f;
        float duration;
        float puffSize;
        float emissionAccumulator = 0.0f;
    };
} // namespace Game
