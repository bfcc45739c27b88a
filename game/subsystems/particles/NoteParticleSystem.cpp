/*
 * Sends up notes from a pool of four records used as a ring. AddNote starts a note in the next
 * slot, Simulate moves, grows and fades the live ones, and the base class draws them. Light is
 * sampled once, at construction, and shared by all notes.
 */
#include "game/subsystems/particles/NoteParticleSystem.h"

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"

namespace Game
{
    NoteParticleSystem::NoteParticleSystem(TerrainSubsystem* terrainSubsystem, const Engine::Vector3& position,
                                           const Engine::Vector3& direction)
        : ParticleSystem(4), brightness(TerrainParticles::StartingBrightness(terrainSubsystem, position)),
          position(position), direction(direction)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName));
        TextureSlotsCount(3);
    }

    void NoteParticleSystem::AddNote(Engine::Color color)
    {
        // The slot is taken whether or not it is active. As all notes live equally long, the next
        // slot in the ring holds the oldest one.
        Particle& particle = Particles()[static_cast<std::size_t>(next)];
        next = (next + 1) % static_cast<int>(Particles().size());
        particle.IsActive = true;
        particle.Position = position;
        particle.Velocity = 0.5f * direction + Engine::Vector3(0.0f, 0.8f, 0.0f);
        // The floor of 0.8 keeps notes bright in dark places.
        particle.Color = TerrainParticles::LitColor(color, std::max(brightness, 0.8f), 255);
        particle.Size = Engine::Vector2(0.1f, 0.1f);
        particle.TimeToLive = 1.5f;
        particle.TextureSlot = 0;
    }

    int NoteParticleSystem::ActiveCount() const
    {
        return static_cast<int>(
            std::count_if(Particles().begin(), Particles().end(), [](const Particle& p) { return p.IsActive; }));
    }

    bool NoteParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        return !TerrainParticles::AgeParticles(Particles(), dt, [&](Particle& particle) {
            particle.Position += dt * particle.Velocity;
            particle.Velocity = particle.Velocity * std::pow(0.5f, dt);
            // Derived from the remaining life, so nothing accumulates: 0.1 at the start, 0.175 at
            // the end.
            particle.Size = Engine::Vector2(0.1f, 0.1f) * (1.0f + 0.5f * (1.5f - particle.TimeToLive));
            // The factor stays 1 until 0.25 s remain, then drops towards 0.5.
            particle.Color = particle.Color * Engine::MathHelpers::Saturate(particle.TimeToLive / 0.5f + 0.5f);
        });
    }
}
