#pragma once

#include "engine/math/Color.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class TerrainSubsystem;

    // One fleck of a splatter.
    class SplatterParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
        // 0 while flying; set when the fleck hits a surface.
        float Stickiness = 0.0f;
        // Landed on a floor or ceiling: gravity no longer pulls it.
        bool IsOnHorizontalFace = false;
        float FadeRate = 0.0f;
    };

    // 20 tiny flecks of a colour thrown off a surface: they stick where they hit, creep slowly down
    // walls and rest on floors while they fade.
    class SplatterParticleSystem : public ParticleSystem<SplatterParticle>
    {
    public:
        using Particle = SplatterParticle;

        // position: the point of impact; normal: the unit normal of the surface there.
        SplatterParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                               const Engine::Vector3& normal, Engine::Color color);

        bool Simulate(float dt) override;

        Engine::RandomGenerator Random;
        // The creator's colour, lit, with its alpha.
        Engine::Color BaseColor;

    private:
        TerrainSubsystem* terrainSubsystem;
    };
} // namespace Game
