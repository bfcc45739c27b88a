/*
 * Fills a fixed pool of puffs around a point and animates them until they expire. The cell
 * constructor only finds the centre and hands over to the point constructor, which loads the sheet
 * and sets every puff's start. Simulate then moves the puffs, fades them and derives the frame
 * from the life that remains, so no separate animation clock is kept.
 */
#include "game/subsystems/particles/CellPuffParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/TerrainParticles.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    CellPuffParticleSystem::CellPuffParticleSystem(TerrainSubsystem* terrainSubsystem, int x, int y, int z)
        : CellPuffParticleSystem(terrainSubsystem, Engine::Vector3(static_cast<float>(x) + 0.5f,
                                                                   static_cast<float>(y) + 0.5f,
                                                                   static_cast<float>(z) + 0.5f))
    {
    }

    CellPuffParticleSystem::CellPuffParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position)
        : ParticleSystem(15), terrainSubsystem(terrainSubsystem)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName));
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, position);
        TextureSlotsCount(3);
        Engine::Color c = TerrainParticles::LitColor(Engine::Color::White, brightness, 255);
        for (Particle& particle : Particles())
        {
            particle.IsActive = true;
            // Each draw has its own statement because C++ does not fix the order in which function
            // arguments are evaluated; drawing inside the Vector3 call could swap the axes between
            // builds.
            float dx = Random.Float(-1.0f, 1.0f);
            float dy = Random.Float(-1.0f, 1.0f);
            float dz = Random.Float(-1.0f, 1.0f);
            particle.Position = position + 0.5f * Engine::Vector3(dx, dy, dz);
            particle.Color = c;
            particle.Size = Engine::Vector2(0.5f, 0.5f);
            particle.TimeToLive = Random.Float(0.75f, 2.0f);
            // The velocity is drawn apart from the starting offset, so puffs may cross the centre.
            // The smaller vertical factor makes the burst wider than it is tall.
            float vx = 3.0f * Random.Float(-1.0f, 1.0f);
            float vy = 2.0f * Random.Float(-1.0f, 1.0f);
            float vz = 3.0f * Random.Float(-1.0f, 1.0f);
            particle.Velocity = Engine::Vector3(vx, vy, vz);
            // Slots 0 to 8 cover the 3 x 3 sheet. This last frame holds only until Simulate picks
            // one by age.
            particle.TextureSlot = 8;
        }
    }

    bool CellPuffParticleSystem::Simulate(float dt)
    {
        // A long frame counts as at most 0.1 s, which limits how far a puff moves in one step; the
        // rest of that time is dropped and not caught up.
        dt = std::clamp(dt, 0.0f, 0.1f);
        float drag = std::pow(0.04f, dt);
        return !TerrainParticles::AgeParticles(Particles(), dt, [&](Particle& particle) {
            TerrainParticles::FlyAndBounce(terrainSubsystem, TerrainParticles::CollidablePredicate(), particle, dt, 0.1f,
                                           -10.0f, drag);
            // Puffs that start with less than a second to live begin to fade at their first step.
            particle.Color = particle.Color * Engine::MathHelpers::Saturate(particle.TimeToLive);
            // The frames play as the puff ages and hold on the last one for its final second.
            particle.TextureSlot =
                static_cast<int>(8.99f * Engine::MathHelpers::Saturate(2.0f - particle.TimeToLive));
        });
    }
} // namespace Game
