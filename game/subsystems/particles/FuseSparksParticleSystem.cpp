/*
 * Emits sparks at a steady rate from a fixed point, using a pool of 24 records. Each Simulate adds
 * to a fractional count of sparks due, moves the live records and turns free ones into new sparks
 * while at least one is due. Drawing is left to the base class, with the texture set in the
 * constructor.
 */
#include "game/subsystems/particles/FuseSparksParticleSystem.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"

namespace Game
{
    FuseSparksParticleSystem::FuseSparksParticleSystem(const Engine::Vector3& position)
        : ParticleSystem(24), position(position)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
    }

    bool FuseSparksParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        // About forty sparks a second.
        toGenerate += 40.0f * dt;
        for (FuseSpark& spark : Particles())
        {
            if (spark.IsActive)
            {
                spark.TimeToLive -= dt;
                if (spark.TimeToLive <= 0.0f)
                {
                    spark.IsActive = false;
                    continue;
                }
                spark.Velocity.Y -= 10.0f * dt;
                spark.Position = spark.Position + spark.Velocity * dt;
                // Full until 0.3 s remain, then falling to 0. At 0.15 s fade is 0.5, giving green
                // 227, blue 60 and alpha 127, so the spark reddens as it vanishes.
                float fade = Engine::MathHelpers::Saturate(spark.TimeToLive / 0.3f);
                spark.Color = Engine::Color(uint8_t{255}, static_cast<uint8_t>(200.0f + 55.0f * fade),
                                            static_cast<uint8_t>(120.0f * fade), static_cast<uint8_t>(255.0f * fade));
            }
            else if (toGenerate >= 1.0f)
            {
                // The fraction carries over: steps of 0.016 s add 0.64, so the second step reaches
                // 1.28, emits one spark and keeps 0.28.
                toGenerate -= 1.0f;
                spark.IsActive = true;
                spark.Position = position;
                spark.Velocity = Random.ScaledVector3(1.5f, 3.0f) + Engine::Vector3(0.0f, 1.5f, 0.0f);
                spark.TimeToLive = Random.Float(0.2f, 0.45f);
                float size = Random.Float(0.03f, 0.06f);
                spark.Size = Engine::Vector2(size, size);
                spark.TextureSlot = 0;
                spark.Color = Engine::Color(uint8_t{255}, uint8_t{255}, uint8_t{160}, uint8_t{255});
            }
        }
        // Sparks that found no free record are dropped here, otherwise the backlog would burst out
        // later.
        toGenerate = std::min(toGenerate, 1.0f);
        return false;
    }
} // namespace Game
