/*
 * Keeps a fixed set of tongues cycling. The constructor and Simulate both go through Start, the
 * first with staggered ages and the second with age 0 whenever a tongue is spent. Setting
 * isStopped only closes that second path, so the running tongues finish and Simulate then returns
 * true.
 */
#include "game/subsystems/particles/FlameParticleSystem.h"

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/view/Camera.h"

namespace Game
{
    FlameParticleSystem::FlameParticleSystem(const Engine::Vector3& position, float size, float visibilityRange)
        : ParticleSystem(TonguesCount), position(position), size(size), visibilityRange(visibilityRange)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName));
        TextureSlotsCount(3);
        // The tongues start at spread ages, so that the flame is whole from its first frame.
        int i = 0;
        // Five tongues start at 0, 0.2, 0.4, 0.6 and 0.8 of their lives.
        for (FlameParticle& particle : Particles())
            Start(particle, static_cast<float>(i++) / TonguesCount);
    }

    void FlameParticleSystem::Start(FlameParticle& particle, float age)
    {
        particle.IsActive = true;
        particle.Duration = random.Float(0.5f, 0.8f);
        // The age comes in as a fraction of the life and is stored in seconds, so Duration must be
        // drawn first. Position below needs both Age and Speed: at speed 2 and age 0.3 the tongue
        // starts 0.6 above the foot.
        particle.Age = age * particle.Duration;
        particle.Speed = random.Float(1.5f, 2.5f) * size;
        float spread = 0.25f * size;
        particle.Position = position + Engine::Vector3(random.Float(-spread, spread), 0.0f, random.Float(-spread, spread)) +
                            Engine::Vector3(0.0f, particle.Speed * particle.Age, 0.0f);
        particle.Size = Engine::Vector2(size, size);
        particle.Color = Engine::Color::White;
        particle.FlipX = random.Float(0.0f, 1.0f) < 0.5f;
        particle.TextureSlot = 0;
        particle.Billboarding = ParticleBillboarding::Upright;
    }

    bool FlameParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        bool any = false;
        for (FlameParticle& particle : Particles())
        {
            if (!particle.IsActive)
                continue;
            particle.Age += dt;
            if (particle.Age >= particle.Duration)
            {
                if (isStopped)
                {
                    particle.IsActive = false;
                    continue;
                }
                Start(particle, 0.0f);
            }
            particle.Position.Y += particle.Speed * dt;
            // A tongue of age 0.3 and duration 0.6 gives 4.5, so frame 4; the cap at 8 guards the
            // last frame against rounding.
            particle.TextureSlot = std::min(8, static_cast<int>(9.0f * particle.Age / particle.Duration));
            // Shrinks to half the size by the end of the life. The current size is read here,
            // while Speed keeps the one from the tongue's start.
            particle.Size = Engine::Vector2(size, size) * (1.0f - 0.5f * particle.Age / particle.Duration);
            any = true;
        }
        return !any;
    }

    void FlameParticleSystem::Draw(Camera& camera)
    {
        // Only the drawing stops out of range; Simulate does not look at the distance.
        if (Engine::Vector3::DistanceSquared(camera.ViewPosition(), position) > visibilityRange * visibilityRange)
            return;
        ParticleSystem::Draw(camera);
    }
} // namespace Game
