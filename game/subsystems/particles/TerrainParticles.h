#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/particles/ParticleSystem.h"

namespace Game
{
    class TerrainSubsystem;

    // A particle that flies under gravity for a while: debris fragments and puffs.
    class FlyingParticle : public Particle
    {
    public:
        Engine::Vector3 Velocity;
        float TimeToLive = 0.0f;
    };

    // What the particle systems that fly through the terrain share: the light they are lit by, taken
    // once where they start, the cell tests of their rays and their steps.
    namespace TerrainParticles
    {
        // The brightness of the brightest of the six cells beside the one holding position (the cell
        // itself is not read); full brightness without a terrain.
        float StartingBrightness(const TerrainSubsystem* terrain, const Engine::Vector3& position);
        // color's red, green and blue times brightness, with the given alpha.
        Engine::Color LitColor(Engine::Color color, float brightness, std::uint8_t alpha);

        // Ray tests: every collidable cell, or the collidable cells but foliage (debris falls through
        // leaves). Made once, so that a step allocates nothing.
        const std::function<bool(int, float)>& CollidablePredicate();
        const std::function<bool(int, float)>& DebrisPredicate();

        // One step of every active record: its time to live falls by dt; one whose time is up goes
        // inactive, every other one gets step(record). True when a record was active at the start, so
        // that a system ends in the first step that finds none.
        template <typename TParticle, typename TStep>
        bool AgeParticles(std::vector<TParticle>& particles, float dt, TStep&& step)
        {
            bool alive = false;
            for (TParticle& particle : particles)
            {
                if (!particle.IsActive)
                    continue;
                alive = true;
                particle.TimeToLive -= dt;
                if (particle.TimeToLive <= 0.0f)
                    particle.IsActive = false;
                else
                    step(particle);
            }
            return alive;
        }

        // Moves a flying particle by its velocity over dt, unless the ray to its new place meets a
        // cell the predicate accepts: then it stays where it is in this step and its velocity is
        // reversed across the face it met and scaled by bounce. Then gravity and drag act on it.
        void FlyAndBounce(const TerrainSubsystem* terrain, const std::function<bool(int, float)>& predicate,
                          FlyingParticle& particle, float dt, float bounce, float gravity, float drag);
    }
} // namespace Game
