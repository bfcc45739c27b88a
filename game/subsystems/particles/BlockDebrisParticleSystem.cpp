/*
 * Throws textured fragments out of a point and moves them until their lives run out. The
 * constructor does all the random setup at once and activates every particle in the pool; Simulate
 * spawns none, so the effect ends when the last fragment has aged away. Light is sampled once and
 * shared, while position, speed, shade and life vary by fragment.
 */
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/particles/TerrainParticles.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    BlockDebrisParticleSystem::BlockDebrisParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                         const Engine::Vector3& position, float strength,
                                                         float debrisSize, Engine::Color color, int atlasSlot)
        : ParticleSystem(static_cast<int>(50.0f * strength)), terrainSubsystem(terrainSubsystem), position(position),
          strength(strength), debrisSize(debrisSize), color(color), atlasSlot(atlasSlot)
    {
        if (terrainSubsystem && terrainSubsystem->BlockTextures())
            Texture(terrainSubsystem->BlockTextures()->Texture());
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, position);
        TextureSlotsCount(32);
        Engine::Color c = TerrainParticles::LitColor(color, brightness, 255);
        // Size, life and speed grow with the root of the strength, but count and spread grow with
        // the strength itself. At 0.25 there are 12 fragments, each with half the size, life and
        // speed of a full break.
        float s = std::sqrt(strength);
        for (Particle& particle : Particles())
        {
            particle.IsActive = true;
            // One draw per line: the order of the draws is part of the effect.
            float dx = Random.Float(-1.0f, 1.0f);
            float dy = Random.Float(-1.0f, 1.0f);
            float dz = Random.Float(-1.0f, 1.0f);
            Engine::Vector3 d(dx, dy, dz);
            particle.Position = position + (0.45f * strength) * d;
            particle.Color = Engine::Color::MultiplyRgb(c, Random.Float(0.7f, 1.0f));
            float r = Random.Float(0.05f, 0.06f);
            particle.Size = (s * debrisSize) * Engine::Vector2(r, r);
            particle.TimeToLive = s * Random.Float(1.0f, 3.0f);
            float jitterX = Random.Float(-0.2f, 0.2f);
            float jitterZ = Random.Float(-0.2f, 0.2f);
            // The offset that placed the fragment also sets its direction, so fragments fly
            // outward from the centre. The 0.6 adds an upward push and the jitter keeps the paths
            // from being exactly radial.
            particle.Velocity = (2.0f * s) * (d + Engine::Vector3(jitterX, 0.6f, jitterZ));
            // Splits each tile of the 16-wide atlas into 2 x 2 quarters on a 32-wide grid. Slot 35
            // is column 3, row 2, so its quarters lie in columns 6 or 7 and rows 4 or 5, giving
            // slots 134, 135, 166 and 167.
            int column = (atlasSlot % 16) * 2 + Random.Int(0, 1);
            int row = (atlasSlot / 16) * 2 + Random.Int(0, 1);
            particle.TextureSlot = column + row * 32;
        }
    }

    bool BlockDebrisParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        // Raising to the power of dt makes the drag independent of the step length: two steps of
        // 0.05 s multiply to the same factor as one of 0.1 s.
        float drag = std::pow(0.1f, dt);
        // The result is inverted because a system reports true when it is finished.
        return !TerrainParticles::AgeParticles(Particles(), dt, [&](Particle& particle) {
            TerrainParticles::FlyAndBounce(terrainSubsystem, TerrainParticles::DebrisPredicate(), particle, dt, 0.25f,
                                           -9.81f, drag);
            // The factor is 1 until less than a second remains. The faded colour is stored back,
            // so later steps dim it further.
            particle.Color = particle.Color * Engine::MathHelpers::Saturate(particle.TimeToLive);
        });
    }
} // namespace Game
