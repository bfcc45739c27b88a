/*
 * Runs three kinds of puff emitter, each on a fixed pool of records. Draw and Simulate are tied
 * together by IsVisible: Draw sets it when the emitter passes its range test, and Simulate works
 * only if it finds the flag set, then clears it, so an emitter that was not drawn since the last
 * step stands still. One pass over the records ages the active ones and starts puffs in free ones,
 * paid for from EmissionAccumulator. Simulate returns true when a stopped column or body emitter
 * met no active puff in the step; the wisps never return true.
 */
#include "game/subsystems/particles/SmokeParticleSystems.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/subsystems/particles/CellPuffParticleSystem.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        // A template because each system derives from its own instantiation of ParticleSystem.
        template <typename System>
        void UsePuffSheet(System& system)
        {
            system.Texture(
                Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(CellPuffParticleSystem::TextureName));
            // Three slots a side give frames 0 to 8, which is why the steps below cap TextureSlot
            // at 8.
            system.TextureSlotsCount(3);
        }

        // How far ahead of the camera the emitter lies.
        float Ahead(Camera& camera, const Engine::Vector3& position)
        {
            // Signed, so a point behind the camera gives a negative value. Sideways offset does
            // not count, hence the extra test of the straight distance in two of the Draw methods.
            return Engine::Vector3::Dot(position - camera.ViewPosition(), camera.ViewDirection());
        }

        float SmokeFraction(float accumulator)
        {
            // Keeps the part of a puff still owed and drops the whole ones that found no free
            // record: 2.3 becomes 0.3. Without it a full pool would build up a debt and release it
            // later as a burst.
            return std::fmod(accumulator, 1.0f);
        }
    } // namespace

    // Ten records are enough: 5 puffs a second that live at most 2 seconds make about 10 at a
    // time.
    SmokeColumnParticleSystem::SmokeColumnParticleSystem(const Engine::Vector3& position, float size,
                                                         float visibilityRange)
        : ParticleSystem(10), Position(position), Size(size), VisibilityRange(visibilityRange)
    {
        UsePuffSheet(*this);
    }

    bool SmokeColumnParticleSystem::Simulate(float dt)
    {
        ElapsedTime += dt;
        bool alive = false;
        // For its first two seconds the column runs without having been drawn, so it already has
        // puffs when it first comes into view.
        if (IsVisible || ElapsedTime < 2.0f)
        {
            // The account is below 1 after every step, so adding nothing is enough to keep a
            // stopped column from starting another puff.
            EmissionAccumulator += IsStopped ? 0.0f : 5.0f * dt;
            for (Particle& particle : Particles())
            {
                if (particle.IsActive)
                {
                    alive = true;
                    particle.Age += dt;
                    particle.TimeToLive -= dt;
                    if (particle.TimeToLive <= 0.0f)
                        particle.IsActive = false;
                    else
                    {
                        particle.Position.Y += particle.RiseSpeed * dt;
                        // The nine frames are spread over 1.25 seconds whatever the puff's
                        // lifetime: at age 0.5 the value is 3.6, so frame 3; from about 1.11
                        // seconds on it stays at 8. A short-lived puff vanishes before it reaches
                        // the last frames.
                        particle.TextureSlot = static_cast<int>(std::min(particle.Age * 9.0f / 1.25f, 8.0f));
                    }
                }
                else if (EmissionAccumulator >= 1.0f)
                {
                    particle.IsActive = true;
                    float x = Random.Float(-1.0f, 1.0f);
                    float z = Random.Float(-1.0f, 1.0f);
                    particle.Position = Position + (0.25f * Size) * Engine::Vector3(x, 0.0f, z);
                    particle.Color = Engine::Color::White;
                    particle.Size = Engine::Vector2(Size, Size);
                    // A column of Size 0.15 rises at 0.45 to 0.55 units a second, one of 0.3 twice
                    // as fast.
                    particle.RiseSpeed = Random.Float(0.45f, 0.55f) * Size / 0.15f;
                    particle.Age = 0.0f;
                    particle.TimeToLive = Random.Float(0.5f, 2.0f);
                    particle.FlipX = Random.Int(0, 1) == 0;
                    particle.FlipY = Random.Int(0, 1) == 0;
                    EmissionAccumulator -= 1.0f;
                }
            }
            EmissionAccumulator = SmokeFraction(EmissionAccumulator);
        }
        IsVisible = false;
        // In a step that was skipped alive is still false, so a column stopped out of view ends at
        // once, even with active puffs in its records.
        return IsStopped && !alive;
    }

    void SmokeColumnParticleSystem::Draw(Camera& camera)
    {
        float d = Ahead(camera, Position);
        // The half unit behind the camera lets a column beside the viewer still be drawn.
        // Comparing squares saves a square root.
        if (d > -0.5f && d <= VisibilityRange &&
            Engine::Vector3::DistanceSquared(Position, camera.ViewPosition()) <= VisibilityRange * VisibilityRange)
        {
            ParticleSystem::Draw(camera);
            IsVisible = true;
        }
    }

    WispParticleSystem::WispParticleSystem(const Engine::Vector3& position) : ParticleSystem(15), Position(position)
    {
        UsePuffSheet(*this);
    }

    bool WispParticleSystem::Simulate(float dt)
    {
        if (IsVisible)
        {
            EmissionAccumulator += 15.0f * dt;
            for (Particle& particle : Particles())
            {
                if (particle.IsActive)
                {
                    particle.Age += dt;
                    particle.TimeToLive -= dt;
                    if (particle.TimeToLive <= 0.0f)
                        particle.IsActive = false;
                    else
                    {
                        particle.Position.Y += particle.RiseSpeed * dt;
                        // Wisps shoot up at about 1.25 units a second and lose 1.5 a second until
                        // they reach their own slow speed of about 0.2, after roughly 0.7 seconds.
                        particle.RiseSpeed = std::max(particle.RiseSpeed - 1.5f * dt, particle.MinRiseSpeed);
                        particle.TextureSlot = static_cast<int>(std::min(particle.Age * 9.0f / 0.75f, 8.0f));
                        // Size follows from age alone: 0.07 at birth, 0.14 at half a second, 0.21
                        // at one second.
                        float size = (2.0f * particle.Age + 1.0f) * 0.07f;
                        particle.Size = Engine::Vector2(size, size);
                    }
                }
                else if (EmissionAccumulator >= 1.0f)
                {
                    particle.IsActive = true;
                    particle.Position = Position + Engine::Vector3(0.0f, 0.02f * Random.Float(-1.0f, 1.0f), 0.0f);
                    particle.Color = Engine::Color::White;
                    particle.MinRiseSpeed = Random.Float(0.45f, 0.55f) * 0.4f;
                    particle.RiseSpeed = Random.Float(0.45f, 0.55f) * 2.5f;
                    particle.Age = 0.0f;
                    // Size stays zero until the next step works it out from the age, so a new wisp
                    // does not show in the frame it starts in.
                    particle.Size = Engine::Vector2(0.0f, 0.0f);
                    particle.TimeToLive = Random.Float(0.3f, 1.0f);
                    particle.FlipX = Random.Int(0, 1) == 0;
                    particle.FlipY = Random.Int(0, 1) == 0;
                    EmissionAccumulator -= 1.0f;
                }
            }
            EmissionAccumulator = SmokeFraction(EmissionAccumulator);
        }
        IsVisible = false;
        return false;
    }

    void WispParticleSystem::Draw(Camera& camera)
    {
        float d = Ahead(camera, Position);
        // 2304 is 48 squared, the same limit as for the distance ahead.
        if (d > -0.5f && d <= 48.0f && Engine::Vector3::DistanceSquared(Position, camera.ViewPosition()) <= 2304.0f)
        {
            ParticleSystem::Draw(camera);
            IsVisible = true;
        }
    }

    BodyPuffParticleSystem::BodyPuffParticleSystem() : ParticleSystem(25)
    {
        UsePuffSheet(*this);
    }

    bool BodyPuffParticleSystem::Simulate(float dt)
    {
        bool alive = false;
        if (IsVisible)
        {
            EmissionAccumulator += 20.0f * dt;
            // Raising to the power dt makes the slowing independent of the step length: drag alone
            // leaves 2 percent of the speed after one second.
            float drag = std::pow(0.02f, dt);
            for (Particle& particle : Particles())
            {
                if (!particle.IsActive)
                {
                    // Emptying the account here means that no puff is owed if the emitter is
                    // started again.
                    if (IsStopped)
                        EmissionAccumulator = 0.0f;
                    else if (EmissionAccumulator >= 1.0f)
                    {
                        float x = Random.Float(-1.0f, 1.0f);
                        float y = Random.Float(0.0f, 1.0f);
                        float z = Random.Float(-1.0f, 1.0f);
                        // y is never negative, so puffs start level with Position or above it and
                        // first move outwards and up.
                        Engine::Vector3 dir(x, y, z);
                        particle.IsActive = true;
                        particle.Position = Position + (0.75f * Size) * dir;
                        particle.Color = Engine::Color::White;
                        particle.Velocity = 1.5f * dir;
                        particle.Size = Engine::Vector2(0.5f, 0.5f);
                        particle.Age = 0.0f;
                        particle.LifeTime = Random.Float(0.5f, 1.5f);
                        particle.FlipX = Random.Bool();
                        particle.FlipY = Random.Bool();
                        EmissionAccumulator -= 1.0f;
                    }
                }
                else
                {
                    alive = true;
                    particle.Age += dt;
                    if (particle.Age > particle.LifeTime)
                        particle.IsActive = false;
                    else
                    {
                        particle.Position += particle.Velocity * dt;
                        particle.Velocity = particle.Velocity * drag;
                        // The upward pull works against the drag, so puffs lose their sideways
                        // motion and settle at a rise of about 2.6 units a second.
                        particle.Velocity.Y += 10.0f * dt;
                        // The factor 1.2 runs the frames faster than the life: the last one is
                        // reached at about 74 percent of LifeTime and held until the puff dies.
                        particle.TextureSlot =
                            static_cast<int>(std::min(particle.Age * 9.0f / particle.LifeTime * 1.2f, 8.0f));
                    }
                }
            }
            EmissionAccumulator = SmokeFraction(EmissionAccumulator);
        }
        IsVisible = false;
        return IsStopped && !alive;
    }

    void BodyPuffParticleSystem::Draw(Camera& camera)
    {
        float d = Ahead(camera, Position);
        // The wider margin of 5 behind the camera keeps puffs running around a body close to the
        // viewer. There is no test of the straight distance here.
        if (d > -5.0f && d <= 48.0f)
        {
            ParticleSystem::Draw(camera);
            IsVisible = true;
        }
    }
} // namespace Game
