/*
 * Lays puffs between the emitter's last position and its present one, so that a fast mover leaves
 * no gaps. Position is to be moved before each Simulate, which remembers it at its end as the
 * start of the next segment. A stopped trail starts no puffs and returns true in the first step
 * that finds none active.
 */
#include "game/subsystems/particles/TrailParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"

namespace Game
{
    namespace
    {
        // Puffs per second while the emitter runs.
        constexpr float EmissionRate = 120.0f;
    }

    TrailParticleSystem::TrailParticleSystem() : ParticleSystem(60)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
        TextureSlotsCount(3);
    }

    void TrailParticleSystem::OnRemoved()
    {
        // An empty Released is skipped.
        if (Released)
            Released();
    }

    bool TrailParticleSystem::Simulate(float dt)
    {
        EmissionAccumulator += EmissionRate * dt;
        // On the first step the segment has no length, so the first puffs start at Position
        // itself.
        if (!LastPosition)
            LastPosition = Position;
        bool alive = false;
        for (Particle& particle : Particles())
        {
            if (particle.IsActive)
            {
                alive = true;
                particle.Age += dt;
                if (particle.Age > particle.LifeTime)
                    particle.IsActive = false;
                else
                    particle.TextureSlot =
                        static_cast<int>(std::min(particle.Age * 9.0f / particle.LifeTime, 8.0f));
            }
            else if (!IsStopped && EmissionAccumulator >= 1.0f)
            {
                particle.IsActive = true;
                // A random point of the segment: from x 2 to x 5, a fraction of 0.5 gives 3.5.
                particle.Position = Engine::Vector3::Lerp(*LastPosition, Position, Random.Float(0.0f, 1.0f));
                particle.Color = Engine::Color::White;
                // With LifeTime at 1 this leaves a puff 0.25 to 1 second to live.
                particle.Age = Random.Float(0.0f, 0.75f);
                float r = Random.Float(0.12f, 0.16f);
                particle.Size = Engine::Vector2(r, r);
                particle.LifeTime = 1.0f;
                particle.FlipX = Random.Bool();
                particle.FlipY = Random.Bool();
                EmissionAccumulator -= 1.0f;
            }
        }
        // The account grows while stopped too; dropping whole puffs in each step keeps it below 1.
        EmissionAccumulator = std::fmod(EmissionAccumulator, 1.0f);
        LastPosition = Position;
        return IsStopped && !alive;
    }
} // namespace Game
