/*
 * Keeps a single text record that the constructor activates and fills. Simulate ages and moves it
 * through TerrainParticles::AgeParticles and reports the system finished once the record has died.
 * Draw replaces the quad drawing of the base class: it queues the string into a text batch of the
 * owner's renderer, which the subsystem flushes after all systems have drawn. Two fades multiply
 * there, one by remaining life and one by distance.
 */
#include "game/subsystems/particles/FloatingTextParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/serialization/TextForms.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/TerrainParticles.h"
#include "game/view/Camera.h"

namespace Game
{
    FloatingTextParticleSystem::FloatingTextParticleSystem(const Engine::Vector3& position,
                                                           const Engine::Vector3& velocity, Engine::Color color,
                                                           std::string text)
        : ParticleSystem(1)
    {
        Engine::RandomGenerator random;
        Engine::Vector3 sideways = random.ScaledVector3(0.75f);
        // Flattening the random part keeps the climb predictable: vertical speed is the caller's
        // plus 0.5.
        sideways.Y = 0.0f;
        Particle& particle = Particles().front();
        particle.IsActive = true;
        particle.Position = position;
        particle.TimeToLive = 0.9f;
        particle.Velocity = velocity + sideways + 0.5f * Engine::Vector3::UnitY;
        particle.BaseColor = color;
        particle.Color = color;
        particle.Text = std::move(text);
    }

    bool FloatingTextParticleSystem::Simulate(float dt)
    {
        dt = Engine::MathHelpers::Clamp(dt, 0.0f, 0.1f);
        // Raising to the power dt makes the drag independent of the frame rate: a tenth of the
        // speed is left after a second, whether in one step or ten of 0.1 s (0.794 each).
        float drag = std::pow(0.1f, dt);
        bool alive = TerrainParticles::AgeParticles(Particles(), dt,
                                                    [drag, dt](Particle& particle)
                                                    {
                                                        particle.Velocity += Engine::Vector3(0.0f, 0.5f, 0.0f) * dt;
                                                        particle.Velocity = particle.Velocity * drag;
                                                        particle.Position += particle.Velocity * dt;
                                                        // Computed from BaseColor, since scaling Color
                                                        // itself would compound from step to step. The text
                                                        // is at full strength until 0.5 s remain, then fades
                                                        // linearly: half at 0.25 s.
                                                        particle.Color = particle.BaseColor *
                                                                         Engine::MathHelpers::Saturate(2.0f * particle.TimeToLive);
                                                    });
        // AgeParticles tells whether a record still lives, while Simulate returns true for
        // finished, hence the negation.
        return !alive;
    }

    float FloatingTextParticleSystem::DistanceFade(float distance)
    {
        // Fades in from 0.2 to about 0.53 and out from 15 to 20; at 17.5 the result is 0.5.
        return Engine::MathHelpers::Saturate((distance - 0.2f) * 3.0f) *
               Engine::MathHelpers::Saturate((20.0f - distance) * 0.2f);
    }

    float FloatingTextParticleSystem::GlyphScale(float distance)
    {
        // The root lets far text shrink on screen, but slowly: from 4 to 16 the scale goes from
        // 0.012 to 0.024, so it looks half as big, not a quarter.
        return 0.006f * std::sqrt(distance);
    }

    void FloatingTextParticleSystem::Draw(Camera& camera)
    {
        if (!Owner)
            throw Engine::InvalidOperationException("The particle system is drawn without a particle subsystem.");
        if (!textBatch)
            textBatch = Owner->BatchRenderer().GetTextBatch(
                Engine::ContentCache::Get<std::shared_ptr<Engine::GlyphFont>>(FontName), 0,
                Engine::DepthStencilState::ReadOnly());
        Engine::Vector3 d = camera.ViewDirection();
        // Looking along -Z, this gives right = +X and down = -Y.
        Engine::Vector3 right = Engine::Vector3::Normalize(Engine::Vector3::Cross(d, Engine::Vector3::UnitY));
        Engine::Vector3 down = -Engine::Vector3::Normalize(Engine::Vector3::Cross(right, d));
        for (const Particle& particle : Particles())
        {
            if (!particle.IsActive)
                continue;
            float distance = Engine::Vector3::Distance(camera.ViewPosition(), particle.Position);
            float a = DistanceFade(distance);
            if (a <= 0.0f)
                continue;
            float s = GlyphScale(distance);
            textBatch->QueueText(Engine::TextForms::Utf8ToUtf16(particle.Text), particle.Position, right * s, down * s,
                                 particle.Color * a,
                                 Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::VerticalCenter);
        }
    }
} // namespace Game
