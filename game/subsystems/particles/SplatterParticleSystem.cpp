/*
 * Throws all its flecks at once in the constructor and starts no more, so the system ends in the
 * first step that finds none active. Each step casts a ray along a fleck's path; a hit stops it
 * and makes it sticky, after which a much stronger drag holds it. Without a terrain the flecks get
 * no texture here and fly without hitting anything.
 */
#include "game/subsystems/particles/SplatterParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/particles/TerrainParticles.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    SplatterParticleSystem::SplatterParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                                                   const Engine::Vector3& normal, Engine::Color color)
        : ParticleSystem(20), terrainSubsystem(terrainSubsystem)
    {
        if (terrainSubsystem && terrainSubsystem->BlockTextures())
            Texture(terrainSubsystem->BlockTextures()->Texture());
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, position);
        TextureSlotsCount(16);
        BaseColor = TerrainParticles::LitColor(color, brightness, color.A());
        // Crossing the normal with a slanted vector gives a direction lying in the surface; v
        // completes the pair. The slanted vector is parallel to no axis, so the product is not
        // zero for any block face: a normal of (0, 1, 0) gives (0.17, 0, -0.37) before
        // normalizing.
        Engine::Vector3 u =
            Engine::Vector3::Normalize(Engine::Vector3::Cross(normal, Engine::Vector3(0.37f, 0.15f, 0.17f)));
        Engine::Vector3 v = Engine::Vector3::Normalize(Engine::Vector3::Cross(normal, u));
        for (Particle& particle : Particles())
        {
            particle.IsActive = true;
            float a = Random.Float(-1.0f, 1.0f);
            float b = Random.Float(-1.0f, 1.0f);
            particle.Position = position + 0.4f * (a * u + b * v) + 0.03f * normal;
            particle.Color = BaseColor;
            float r = Random.Float(0.025f, 0.035f);
            particle.Size = Engine::Vector2(r, r);
            particle.TimeToLive = Random.Float(0.5f, 1.5f);
            // Most of the range points into the surface, so most flecks strike it right away and
            // stay, while a few fly off.
            particle.Velocity = (a * u + b * v) + Random.Float(-3.0f, 0.5f) * normal;
            particle.TextureSlot = 15;
            particle.FadeRate = Random.Float(0.3f, 0.6f);
        }
    }

    bool SplatterParticleSystem::Simulate(float dt)
    {
        // The cap limits how far a fleck can jump after a long frame.
        dt = std::clamp(dt, 0.0f, 0.1f);
        float freeDrag = std::pow(0.2f, dt);
        // Far stronger than the free drag: a step of 0.1 seconds leaves a fifth of the speed,
        // where freeDrag leaves about 85 percent.
        float stuckDrag = std::pow(0.0000001f, dt);
        return !TerrainParticles::AgeParticles(Particles(), dt, [&](Particle& particle) {
            Engine::Vector3 p1 = particle.Position + particle.Velocity * dt;
            std::optional<TerrainRaycastHit> hit;
            if (terrainSubsystem)
                hit = terrainSubsystem->Raycast(particle.Position, p1, false, true,
                                                TerrainParticles::CollidablePredicate());
            if (!hit)
                particle.Position = p1;
            else
            {
                // The fleck sticks just off the face it came to.
                particle.Velocity = Engine::Vector3(0.0f, 0.0f, 0.0f);
                particle.Position = hit->HitPoint(0.03f);
                // Once above zero it is not reset, so a fleck that slides past the lower edge of a
                // wall keeps the strong drag.
                particle.Stickiness = Random.Float(0.5f, 1.0f);
                if (hit->CellFace.Face == 4 || hit->CellFace.Face == 5)
                    particle.IsOnHorizontalFace = true;
            }
            // Flecks on a wall still get gravity, and the strong drag turns it into a slow creep.
            if (!particle.IsOnHorizontalFace)
                particle.Velocity.Y += -9.81f * dt;
            particle.Velocity =
                particle.Velocity * (particle.Stickiness > 0.0f ? stuckDrag * particle.Stickiness : freeDrag);
            // Worked out from BaseColor each time, so the fade does not compound: 1 second left at
            // a FadeRate of 0.5 gives 0.75.
            particle.Color =
                BaseColor * Engine::MathHelpers::Saturate(particle.TimeToLive * 1.5f * particle.FadeRate);
        });
    }
} // namespace Game
