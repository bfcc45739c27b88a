#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class TerrainSubsystem;

    // One drop of a splash burst.
    class SplashBurstParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
        float Duration = 0.0f;
    };

    // A burst of 60 drops thrown out of the point where something enters water, lit by the light
    // there, falling back; drops that come down on the water's surface float on it, bob in rings that
    // run outwards from the start point, shrink and vanish. Ends when the last drop has gone.
    class SplashBurstParticleSystem : public ParticleSystem<SplashBurstParticle>
    {
    public:
        using Particle = SplashBurstParticle;

        static constexpr int Count = 60;
        // The drop sheet: 2 x 2 cells of a drop from round and full (cell 3) to a faint speck (cell 0).
        static constexpr const char* TextureName = "Textures/Particles/Splash";

        // A large burst has bigger, faster drops.
        SplashBurstParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position, bool large);

        bool Simulate(float dt) override;

        const Engine::Vector3& Origin() const { return origin; }

        Engine::RandomGenerator Random;

    private:
        TerrainSubsystem* terrainSubsystem;
        Engine::Vector3 origin;
        float elapsedTime = 0.0f;
    };
} // namespace Game
