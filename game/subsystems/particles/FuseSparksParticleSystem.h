#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // A spark of a burning fuse: it jumps out of the fuse, falls and fades within a fraction of a second.
    class FuseSpark : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
    };

    // The sparks spitting from a burning fuse, small yellow-white dots that keep coming until the
    // fuse's owner removes the system (it never finishes by itself).
    class FuseSparksParticleSystem : public ParticleSystem<FuseSpark>
    {
    public:
        explicit FuseSparksParticleSystem(const Engine::Vector3& position);

        const Engine::Vector3& Position() const { return position; }
        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;

    private:
        Engine::Vector3 position;
        float toGenerate = 0.0f;
    };
} // namespace Game
