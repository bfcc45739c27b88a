#pragma once

#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // One drop of a spout.
    using SpoutParticle = FlyingParticle;

    // The spout a surfacing whale blows: about a hundred drops and puffs of spray thrown up from
    // Position while the spout runs and is not stopped; they rise, spread, slow and fall. It has
    // finished once its time is up (or it was stopped) and its last drop has gone.
    class SpoutParticleSystem : public ParticleSystem<SpoutParticle>
    {
    public:
        using Particle = SpoutParticle;

        SpoutParticleSystem(TerrainSubsystem* terrainSubsystem, float size, float duration);

        bool Simulate(float dt) override;

        // Expires when the system is destroyed: who keeps a pointer to it can tell whether it is
        // still there without touching it.
        std::weak_ptr<const int> LifeToken() const { return lifeToken; }

        Engine::Vector3 Position;
        bool Stopped = false;
        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
        float size;
        float duration;
        float time = 0.0f;
        float toEmit = 0.0f;
        std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
    };
} // namespace Game
