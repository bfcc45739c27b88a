/*
 * Starts puffs through an accumulator that grows with the frame time, and ages the running ones in
 * the same pass over a fixed pool. The constructor fixes the starting point, the unit direction
 * and the lit colour, which Simulate gives to new puffs. Simulate also retires old puffs, and
 * returns true once emission is over and a pass meets no running puff.
 */
#include "game/subsystems/particles/DirectionalBurstParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"
#include "game/subsystems/particles/TerrainParticles.h"

namespace Game
{
    DirectionalBurstParticleSystem::DirectionalBurstParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                                   const Engine::Vector3& position,
                                                                   const Engine::Vector3& direction)
        : ParticleSystem(50), Position(position), Direction(Engine::Vector3::Normalize(direction))
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, position);
        Color = TerrainParticles::LitColor(Engine::Color::White, brightness, 255);
    }

    bool DirectionalBurstParticleSystem::Simulate(float dt)
    {
        ElapsedTime += dt;
        // Reaches 1 after 0.25 s and drives both rate and speed. A first step of 0.02 s gives t =
        // 0.08 and a rate of 139.6, so 2.79 puffs are owed: two start and 0.79 is carried over.
        float t = Engine::MathHelpers::Saturate(4.0f * ElapsedTime);
        float rate = 150.0f + (20.0f - 150.0f) * t;
        // As a power of dt, the damping does not depend on the step length: 1% of the speed is
        // left after a second, however it is divided.
        float drag = std::pow(0.01f, dt);
        float speed = 20.0f + (0.0f - 20.0f) * t;
        const Engine::Vector3 drift(2.0f, 2.0f, 1.0f);
        if (ElapsedTime >= EmissionTime)
            EmissionAccumulator = 0.0f;
        else
            EmissionAccumulator += rate * dt;
        bool alive = false;
        for (Particle& particle : Particles())
        {
            if (particle.IsActive)
            {
                alive = true;
                particle.Age += dt;
                if (particle.Age > particle.LifeTime)
                {
                    particle.IsActive = false;
                    continue;
                }
                particle.Position = particle.Position + particle.Velocity * dt;
                particle.Velocity = particle.Velocity * drag + drift * dt;
                particle.TextureSlot = static_cast<int>(std::min(9.0f * particle.Age / particle.LifeTime, 8.0f));
                particle.Size = Engine::Vector2(0.3f, 0.3f);
            }
            else if (EmissionAccumulator >= 1.0f)
            {
                particle.IsActive = true;
                Engine::Vector3 o = Random.ScaledVector3(0.0f, 1.0f);
                particle.Position = Position + 0.3f * o;
                particle.Color = Color;
                // The offset that places the puff also pushes it outward, so the cloud widens.
                // Once speed has fallen to 0, this push is all a new puff gets.
                particle.Velocity = speed * (Direction + Random.ScaledVector3(0.0f, 0.1f)) + 2.5f * o;
                // Zero size hides the puff until its next step sets the size and the frame.
                particle.Size = Engine::Vector2(0.0f, 0.0f);
                particle.Age = 0.0f;
                particle.LifeTime = Random.Float(0.5f, 2.0f);
                particle.FlipX = Random.Bool();
                particle.FlipY = Random.Bool();
                EmissionAccumulator -= 1.0f;
            }
        }
        // Starts that found no free record are dropped, not saved up: 2.4 left over becomes 0.4.
        EmissionAccumulator -= std::floor(EmissionAccumulator);
        return !alive && ElapsedTime >= EmissionTime;
    }
} // namespace Game
