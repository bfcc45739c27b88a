/*
 * Throws flecks from a fixed pool of particles and moves them until the last one has died. Each
 * step adds to a fractional debt of flecks, pays it by waking inactive particles at the jet's
 * present place, then ages and moves the pool through the shared terrain helpers. Simulate's
 * result and IsFinished stay false while the jet runs, even in a step in which no fleck is alive.
 */
#include "game/subsystems/particles/VomitParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"

namespace Game
{
    namespace
    {
        // Size of the pool, and so the most flecks alive at once. At 40 a second, each living 1 to
        // 2 s, about 60 are in use, which leaves room for the stronger start of a spurt.
        constexpr int Count = 80;
        // Flecks a second while the jet runs (in spurts).
        constexpr float Rate = 40.0f;
    } // namespace

    VomitParticleSystem::VomitParticleSystem(TerrainSubsystem* terrainSubsystem)
        : ParticleSystem(Count), terrainSubsystem(terrainSubsystem)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
    }

    bool VomitParticleSystem::Simulate(float dt)
    {
        // A long frame counts as 0.1 s at most, so it neither throws a burst nor carries a fleck
        // far in one move; a negative step counts as none.
        dt = std::clamp(dt, 0.0f, 0.1f);
        time += dt;
        bool emitting = time < Duration;
        if (emitting)
        {
            // Three spurts, each stronger at its start.
            float spurt = std::fmod(time, Duration / 3.0f) / (Duration / 3.0f);
            // The factor falls from 1.5 to 0.5 over a spurt of 4/3 s and averages 1, which keeps
            // the mean at Rate. With dt 0.05 a spurt's first step adds about 3 flecks and its last
            // about 1.
            toEmit += Rate * dt * (1.5f - spurt);
            float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, Position);
            Engine::Vector3 direction = Engine::Vector3::Normalize(Direction);
            for (Particle& particle : Particles())
            {
                if (toEmit < 1.0f)
                    break;
                if (particle.IsActive)
                    continue;
                toEmit -= 1.0f;
                particle.IsActive = true;
                particle.Position = Position;
                particle.Velocity = direction * Random.Float(2.5f, 4.0f) + 0.4f * Random.UnitVector3();
                int shade = Random.Int(0, 40);
                particle.Color =
                    TerrainParticles::LitColor(Engine::Color(140 + shade, 160 + shade, 60), brightness, 255);
                float s = 0.06f * Random.Float(0.7f, 1.3f);
                particle.Size = Engine::Vector2(s, s);
                particle.TimeToLive = Random.Float(1.0f, 2.0f);
                particle.TextureSlot = Random.Int(0, 2);
            }
            // While the pool is full the debt would pile up and burst out later; at most one fleck
            // is carried over.
            toEmit = std::min(toEmit, 1.0f);
        }
        bool alive = TerrainParticles::AgeParticles(Particles(), dt,
                                                    [&](Particle& particle)
                                                    {
                                                        TerrainParticles::FlyAndBounce(
                                                            terrainSubsystem, TerrainParticles::CollidablePredicate(),
                                                            particle, dt, 0.0f, -10.0f, 1.0f);
                                                    });
        IsFinished = !emitting && !alive;
        return IsFinished;
    }
} // namespace Game
