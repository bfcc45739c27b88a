/*
 * Blows drops upwards for a set time, then lets them fall. Each step first starts the drops that
 * are due at Position and then moves every active one, new ones included. The system ends only
 * when it has ceased to emit and a step finds no active drop.
 */
#include "game/subsystems/particles/SpoutParticleSystem.h"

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
        // At 90 drops a second living 1.3 seconds on average, about 117 records would be in use,
        // so in a long spout the free records limit the rate too.
        constexpr int Count = 100;
        // Drops a second while the spout runs.
        constexpr float Rate = 90.0f;
    } // namespace

    // Position is not passed in: it must be set before the first Simulate, which reads the light
    // and starts drops there.
    SpoutParticleSystem::SpoutParticleSystem(TerrainSubsystem* terrainSubsystem, float size, float duration)
        : ParticleSystem(Count), terrainSubsystem(terrainSubsystem), size(size), duration(duration)
    {
        // The spray is drawn with the puff sheet, whitish and half clear.
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
    }

    bool SpoutParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        time += dt;
        // time has already been advanced, so a duration of zero emits nothing.
        bool emitting = !Stopped && time < duration;
        if (emitting)
        {
            toEmit += Rate * dt;
            // Read again in each emitting step because Position may have moved; a drop keeps the
            // light of its start.
            float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, Position);
            for (Particle& particle : Particles())
            {
                if (toEmit < 1.0f)
                    break;
                if (particle.IsActive)
                    continue;
                toEmit -= 1.0f;
                particle.IsActive = true;
                particle.Position =
                    Position +
                    0.1f * size * Engine::Vector3(Random.Float(-1.0f, 1.0f), 0.0f, Random.Float(-1.0f, 1.0f));
                Engine::Vector2 spread = Random.ScaledVector2(0.0f, 1.5f * size);
                particle.Velocity = Engine::Vector3(spread.X, Random.Float(8.0f, 10.0f) * size, spread.Y);
                int grey = Random.Int(215, 255);
                particle.Color = TerrainParticles::LitColor(Engine::Color(grey, grey, 255), brightness, 220);
                float s = 0.4f * size * Random.Float(0.8f, 1.2f);
                particle.Size = Engine::Vector2(s, s);
                particle.TimeToLive = Random.Float(1.0f, 1.6f);
                particle.TextureSlot = Random.Int(0, 2);
            }
            // When the records run out, at most one drop stays owed: 3.4 becomes 1.
            toEmit = std::min(toEmit, 1.0f);
        }
        float drag = std::pow(0.6f, dt);
        bool alive = TerrainParticles::AgeParticles(
            Particles(), dt,
            [&](Particle& particle)
            {
                // With a bounce of 0 a drop that hits something loses all its speed and then only
                // gravity moves it.
                TerrainParticles::FlyAndBounce(terrainSubsystem, TerrainParticles::CollidablePredicate(), particle, dt,
                                               0.0f, -10.0f, drag);
                // The drops grow into mist as they fall, and fade.
                particle.Size = particle.Size * (1.0f + 0.8f * dt);
                // The factor is 1 until half a second is left, then it sinks towards 0.
                particle.Color = particle.Color * Engine::MathHelpers::Saturate(2.0f * particle.TimeToLive);
            });
        return !emitting && !alive;
    }
} // namespace Game
