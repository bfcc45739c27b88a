/*
 * Fills a pool of smoke puffs once, in the constructor, and then only ages it, so no records are
 * reused. Simulate passes the per-puff motion to TerrainParticles::AgeParticles and turns its
 * answer round, because true has to mean finished here.
 */
#include "game/subsystems/particles/SmokeBurstParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"

namespace Game
{
    SmokeBurstParticleSystem::SmokeBurstParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                       const Engine::Vector3& position, float size)
        : ParticleSystem(Count)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName));
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, position);
        TextureSlotsCount(2);
        Engine::Color color = TerrainParticles::LitColor(Engine::Color(255, 255, 255, 255), brightness, 255);
        // The components are drawn in separate statements because C++ leaves the evaluation order
        // of function arguments open; this fixes which draw goes to which axis.
        auto jitter = [this]
        {
            float x = Random.Float(-1.0f, 1.0f);
            float y = Random.Float(-1.0f, 1.0f);
            float z = Random.Float(-1.0f, 1.0f);
            return Engine::Vector3(x, y, z);
        };
        for (Particle& puff : Particles())
        {
            puff.IsActive = true;
            puff.Position = position + (0.4f * size) * jitter();
            puff.Color = color;
            puff.Size = Engine::Vector2(0.3f * size, 0.3f * size);
            puff.TimeToLive = Random.Float(0.5f, 3.5f);
            // A second, independent jitter, so a puff may also drift across the centre; with size
            // 2 it reaches 2.4 units per second per axis.
            puff.Velocity = (1.2f * size) * jitter();
            puff.FlipX = Random.Bool();
            puff.FlipY = Random.Bool();
        }
    }

    bool SmokeBurstParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        float drag = std::pow(0.1f, dt);
        bool alive = TerrainParticles::AgeParticles(Particles(), dt,
                                                    [dt, drag](Particle& puff)
                                                    {
                                                        puff.Position += puff.Velocity * dt;
                                                        puff.Velocity.Y += 1.0f * dt;
                                                        puff.Velocity *= drag;
                                                        // The frame follows the remaining life: 0 down to 2
                                                        // s, 1 at 1.5 s and 3 from 1 s on. The factor 3.99
                                                        // keeps the truncated result from reaching 4, and a
                                                        // puff born with less than 2 s starts partway
                                                        // through.
                                                        puff.TextureSlot = static_cast<int>(
                                                            3.99f * std::clamp(2.0f - puff.TimeToLive, 0.0f, 1.0f));
                                                    });
        return !alive;
    }
} // namespace Game
