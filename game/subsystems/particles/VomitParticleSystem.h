#pragma once

#include <memory>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    class TerrainSubsystem;

    // A jet of sick-green flecks thrown from Position along Direction for a few seconds; they fall
    // and land. The owner moves the jet with the head while it runs; IsFinished is set once the jet
    // has stopped and its last fleck has gone.
    class VomitParticleSystem : public ParticleSystem<FlyingParticle>
    {
    public:
        using Particle = FlyingParticle;
        static constexpr float Duration = 4.0f;

        explicit VomitParticleSystem(TerrainSubsystem* terrainSubsystem);

        bool Simulate(float dt) override;

        // Expires when the system is destroyed, so that its owner can tell whether it is still there.
        std::weak_ptr<const int> LifeToken() const { return lifeToken; }

        Engine::Vector3 Position;
        Engine::Vector3 Direction = Engine::Vector3(0.0f, 0.0f, -1.0f);
        bool IsFinished = false;
        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
        float time = 0.0f;
        float toEmit = 0.0f;
        std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
    };
} // namespace Game
