#pragma once

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    // One splash of a raindrop.
    class RainSplashParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float Duration = 0.0f;
        float TimeLeft = 0.0f;
        Engine::Color BaseColor;
        float StartSize = 0.0f;
        float EndSize = 0.0f;
        float Gravity = 0.0f;
        float FadeRate = 0.0f;
    };

    // The splashes of the raindrops of a world, one pool of 150 fed by the rain where its drops land:
    // a growing ripple on water, a droplet thrown up from a solid block, now and then a flat spray
    // elsewhere. A full pool drops new splashes. It never ends by itself.
    class RainSplashParticleSystem : public ParticleSystem<RainSplashParticle>
    {
    public:
        using Particle = RainSplashParticle;

        static constexpr int Count = 150;
        static constexpr const char* TextureName = "Textures/Particles/RainSplash";

        RainSplashParticleSystem();

        // A drop landed at the position in a cell of that value.
        void AddSplash(int cellValue, Engine::Color color, const Engine::Vector3& position);
        bool Simulate(float dt) override;
        bool HasActiveParticles() const { return hasActiveParticles; }

        Engine::RandomGenerator Random;

    private:
        bool hasActiveParticles = false;
    };

    // One landed snowflake.
    class SnowSplashParticle : public Particle
    {
    public:
        float TimeLeft = 0.0f;
        Engine::Color BaseColor;
        float FadeRate = 0.0f;
    };

    // The snowflakes of a world that have landed, one pool of 100 fed by the snow: a flake lies flat
    // where it fell and fades, quickly on water and more slowly on solid ground or a layer of snow.
    // It never ends by itself.
    class SnowSplashParticleSystem : public ParticleSystem<SnowSplashParticle>
    {
    public:
        using Particle = SnowSplashParticle;

        static constexpr int Count = 100;
        // The snowflake sheet, 4 x 4 cells.
        static constexpr const char* TextureName = "Textures/Particles/Snowflakes";

        SnowSplashParticleSystem();

        void AddFlake(int cellValue, Engine::Color color, int textureSlot, const Engine::Vector3& position,
                      const Engine::Vector2& size);
        bool Simulate(float dt) override;
        bool HasActiveParticles() const { return hasActiveParticles; }

        Engine::RandomGenerator Random;

    private:
        bool hasActiveParticles = false;
    };

    // One particle of a buoyant pool.
    class BuoyantParticle : public Particle
    {
    public:
        float TimeToLive = 0.0f;
        Engine::Vector3 Velocity;
        Engine::Color BaseColor;
    };

    // A small pool of 15 upright particles that rise from Position along Direction and slow down; its
    // owner (a tone generator, whose notes they are) feeds it one at a time, and a full pool drops a
    // new one. It ends at the first step that finds none alive.
    class BuoyantParticleSystem : public ParticleSystem<BuoyantParticle>
    {
    public:
        using Particle = BuoyantParticle;

        static constexpr int Count = 15;
        // The sheet of four musical notes, 2 x 2 cells.
        static constexpr const char* TextureName = "Textures/Particles/Notes";

        BuoyantParticleSystem(const Engine::Vector3& position, const Engine::Vector3& direction);

        // One more particle of the colour (white until its first step); nothing when the pool is full.
        void AddParticle(Engine::Color color);
        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;
        Engine::Vector3 Position;
        Engine::Vector3 Direction;
    };
} // namespace Game
