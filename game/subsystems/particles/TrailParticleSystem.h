#pragma once

#include <optional>

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"
#include "game/subsystems/particles/ProjectileTrail.h"

namespace Game
{
    class TrailParticle : public Particle
    {
    public:
        float Age = 0.0f;
        float LifeTime = 0.0f;
    };

    // A dense trail of puffs behind a moving point (a rocket): every step new puffs
    // are scattered along the segment the emitter travelled, each starting at a random age so that
    // the trail begins partly grown; the puffs stay where they were laid and play the puff sheet's
    // frames as they age. Its owner moves it every frame and stops it; a stopped trail lets its
    // puffs die and ends.
    class TrailParticleSystem : public ParticleSystem<TrailParticle>, public ProjectileTrail
    {
    public:
        using Particle = TrailParticle;

        // 60 white puffs of half-size 0.12..0.16.
        TrailParticleSystem();

        Engine::Vector3 Position;
        bool IsStopped = false;
        Engine::RandomGenerator Random;
        float EmissionAccumulator = 0.0f;
        std::optional<Engine::Vector3> LastPosition;

        bool Simulate(float dt) override;
        void OnRemoved() override;

        void SetPosition(const Engine::Vector3& position) override { Position = position; }
        void SetIsStopped(bool stopped) override { IsStopped = stopped; }
        ParticleSystemBase& TrailSystem() override { return *this; }
    };
} // namespace Game
