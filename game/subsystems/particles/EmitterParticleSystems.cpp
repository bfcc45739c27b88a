/*
 * Runs four kinds of emitter over fixed pools with one common step: advance the clock, add rate
 * times dt to an accumulator, then walk the records once, ageing the active ones and using free
 * ones for the starts that are owed. A record that expires is free again from the next step on.
 * Simulate returns true only when emission has ended and the pass met no active record, so the
 * last expiry is reported one step later. The emitters differ in how they stop and in what becomes
 * of starts that find no free record.
 */
#include "game/subsystems/particles/EmitterParticleSystems.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "game/common/SimplexNoise.h"

namespace Game
{
    namespace
    {
        float Saturate(float x)
        {
            return Engine::MathHelpers::Saturate(x);
        }

        std::shared_ptr<Engine::Texture> LoadTexture(const char* name)
        {
            return Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(name);
        }

        // Successive jets get 0, 37, 74, 111 and so on, of which Simulate uses the last two
        // digits. As 37 shares no factor with 100, a hundred jets in a row get different offsets.
        // Relaxed order is enough, because only the number itself must be distinct.
        int NextFlickerSeed()
        {
            static std::atomic<int> next{0};
            return next.fetch_add(37, std::memory_order_relaxed);
        }

        // A puff emitter needs puffs to start (a pool of at least one) and a size to divide its rate by.
        int CheckedPuffCount(int count, float puffSize)
        {
            if (count < 1)
                throw Engine::ArgumentOutOfRangeException("A puff emitter needs at least one puff.");
            // Written as a negated comparison so that NaN is refused too.
            if (!(puffSize > 0.0f))
                throw Engine::ArgumentOutOfRangeException("A puff emitter's puff size must be above 0.");
            return count;
        }

        // Keeps only the part of a start still building up. The box and spray emitters end their
        // step with it and so forget starts the pool had no room for; the jet and the puff emitter
        // do not, and make up for them when records come free.
        float Fraction(float accumulator)
        {
            return Engine::MathHelpers::Remainder(accumulator, 1.0f);
        }
    } // namespace

    JetParticleSystem::JetParticleSystem(TerrainSubsystem* terrainSubsystem)
        : ParticleSystem(ParticlesCount), terrainSubsystem(terrainSubsystem), flickerSeed(NextFlickerSeed())
    {
        Texture(LoadTexture(TextureName));
        TextureSlotsCount(3);
    }

    bool JetParticleSystem::Simulate(float dt)
    {
        // Read again on every step because the creator may move the jet. Only particles started
        // now take the new tint; those in flight keep theirs.
        Engine::Color tint =
            TerrainParticles::LitColor(Engine::Color::White,
                                       TerrainParticles::StartingBrightness(terrainSubsystem, Position), 255);
        // A long frame counts as 0.1 s at most, for the particles as well as for the emission
        // clock below.
        dt = std::clamp(dt, 0.0f, 0.1f);
        float drag = std::pow(0.03f, dt);
        elapsedTime += dt;
        if (elapsedTime > EmissionTime)
            IsStopped = true;
        // Noise of about 0.23 or less gives 0, a pause in the jet. A value of e = 0.5 gives 15
        // particles a second, leaving at 1.75 units a second.
        float e = Saturate(1.3f * SimplexNoise::Noise1(3.0f * elapsedTime + static_cast<float>(flickerSeed % 100)) -
                           0.3f);
        emissionAccumulator += 30.0f * e * dt;
        bool active = false;
        for (JetParticle& particle : Particles())
        {
            if (particle.IsActive)
            {
                active = true;
                particle.TimeToLive -= dt;
                if (particle.TimeToLive <= 0.0f)
                {
                    particle.IsActive = false;
                    continue;
                }
                TerrainParticles::FlyAndBounce(terrainSubsystem, TerrainParticles::CollidablePredicate(), particle, dt,
                                               0.05f, -9.81f, drag);
                // The factor is 1 until the last second of life. From there each step scales the
                // colour already scaled by the steps before.
                particle.Color = particle.Color * Saturate(particle.TimeToLive);
                // Plays all nine frames in the first second and then holds the last: 2.5 s left
                // gives 4.495, frame 4. The factor just below 9 keeps the cast from reaching 9.
                particle.TextureSlot = static_cast<int>(8.99f * Saturate(3.0f - particle.TimeToLive));
            }
            else if (!IsStopped && emissionAccumulator >= 1.0f)
            {
                Engine::Vector3 v = Random.ScaledVector3(0.0f, 1.0f);
                particle.IsActive = true;
                particle.Position = Position + 0.05f * v;
                float shade = Random.Float(0.7f, 1.0f);
                particle.Color = TerrainParticles::LitColor(tint, shade, 255);
                float speed = 1.0f + 1.5f * e;
                // The scatter is added before normalizing, so it changes the direction but not the
                // speed. A longer Direction gives a narrower jet.
                particle.Velocity = speed * Engine::Vector3::Normalize(Direction + 0.25f * v);
                particle.TimeToLive = 3.0f;
                particle.TextureSlot = 0;
                particle.Size = Engine::Vector2(0.1f, 0.1f);
                particle.FlipX = Random.Bool();
                particle.FlipY = Random.Bool();
                emissionAccumulator -= 1.0f;
            }
        }
        // IsStopped also blocks new starts, so no particle can have begun in a pass that ends the
        // system.
        return !active && IsStopped;
    }

    BoxEmitterParticleSystem::BoxEmitterParticleSystem() : ParticleSystem(ParticlesCount)
    {
        Texture(LoadTexture(TextureName));
        TextureSlotsCount(3);
    }

    bool BoxEmitterParticleSystem::Simulate(float dt)
    {
        // The ramp takes 35 / 15 = 2.33 s. At full rate, with a mean life of 1.125 s, about 39
        // particles are owed at a time, close to the pool of 40.
        emissionRate = std::min(emissionRate + 15.0f * dt, 35.0f);
        emissionAccumulator += emissionRate * dt;
        bool active = false;
        for (BoxEmitterParticle& particle : Particles())
        {
            if (particle.IsActive)
            {
                active = true;
                particle.Age += dt;
                if (particle.Age <= particle.LifeTime)
                {
                    particle.Position += particle.Velocity * dt;
                    // Flipping at random on every step, not just at the start, makes the particle
                    // shimmer.
                    particle.FlipX = Random.Bool();
                    particle.FlipY = Random.Bool();
                    // Reaches frame 8 at about 81% of the life and holds it to the end.
                    particle.TextureSlot =
                        static_cast<int>(std::min(9.900001f * particle.Age / particle.LifeTime, 8.0f));
                }
                else
                    particle.IsActive = false;
            }
            else if (IsStopped)
                emissionAccumulator = 0.0f;
            else
            {
                // Every whole particle owed restarts this one record; only its last start stays.
                while (emissionAccumulator >= 1.0f)
                {
                    particle.IsActive = true;
                    float x = Random.Float(Box.Min.X, Box.Max.X);
                    float y = Random.Float(Box.Min.Y, Box.Max.Y);
                    float z = Random.Float(Box.Min.Z, Box.Max.Z);
                    particle.Position = Engine::Vector3(x, y, z);
                    particle.Velocity = Engine::Vector3(0.0f, Random.Float(0.5f, 1.5f), 0.0f);
                    particle.Color = Engine::Color::White;
                    particle.Size = Engine::Vector2(0.4f, 0.4f);
                    particle.Age = 0.0f;
                    particle.LifeTime = Random.Float(0.75f, 1.5f);
                    particle.TextureSlot = 0;
                    emissionAccumulator -= 1.0f;
                }
            }
        }
        // Whole starts are left here only if no record was free in this pass.
        emissionAccumulator = Fraction(emissionAccumulator);
        return IsStopped && !active;
    }

    PuffEmitterParticleSystem::PuffEmitterParticleSystem(int count, float puffSize, float duration,
                                                         Engine::Color color)
        : ParticleSystem(CheckedPuffCount(count, puffSize)), puffSize(puffSize), duration(duration)
    {
        Texture(LoadTexture(TextureName));
        TextureSlotsCount(3);
        // Drawn once per emitter, so its puffs share one animation pace while two emitters side by
        // side differ.
        animationSpeed = Random.Float(1.1f, 1.9f);
        // About a third of the emitters skip the first three frames.
        slotOffset = Random.Float(0.0f, 1.0f) < 0.33f ? 3.0f : 0.0f;
        baseColor = color;
    }

    float PuffEmitterParticleSystem::Rate() const
    {
        // A size of 2 gives 25 puffs a second; sizes up to 1.25 give 40, and sizes from 5 up give
        // 10. The constructor has refused sizes that would make the division meaningless.
        return std::clamp(50.0f / puffSize, 10.0f, 40.0f);
    }

    void PuffEmitterParticleSystem::OnRemoved()
    {
        // The callback is optional, and calling an empty one would throw.
        if (Released)
            Released();
    }

    bool PuffEmitterParticleSystem::Simulate(float dt)
    {
        elapsedTime += dt;
        // Sets the same flag the creator uses, so past the duration clearing it has no effect: the
        // next step sets it again.
        if (elapsedTime > duration)
            IsStopped = true;
        float rate = Rate();
        emissionAccumulator += rate * dt;
        float drag = std::pow(0.1f, dt);
        bool active = false;
        for (PuffEmitterParticle& particle : Particles())
        {
            if (particle.IsActive)
            {
                active = true;
                particle.Age += dt;
                if (particle.Age <= particle.LifeTime)
                {
                    float f = particle.Age / particle.LifeTime;
                    particle.Position += particle.Velocity * dt;
                    particle.Velocity *= drag;
                    // Against the drag above, this lift lets the rise settle near 10 / ln 10,
                    // about 4.3 units a second.
                    particle.Velocity.Y += 10.0f * dt;
                    particle.TextureSlot = static_cast<int>(std::min(9.0f * f * animationSpeed + slotOffset, 8.0f));
                    // Grows from 0.15 to 0.95 of puffSize. New puffs are given the same 0.15
                    // below, so the size does not jump on their first step.
                    float s = puffSize * (0.15f + 0.8f * f);
                    particle.Size = Engine::Vector2(s, s);
                }
                else
                    particle.IsActive = false;
            }
            else if (!IsStopped && emissionAccumulator >= 1.0f)
            {
                float rx = Random.Float(-1.0f, 1.0f);
                float ry = Random.Float(-1.0f, 1.0f);
                float rz = Random.Float(-1.0f, 1.0f);
                Engine::Vector3 r(rx, ry, rz);
                particle.IsActive = true;
                particle.Position = Position + 0.025f * r;
                particle.Color = baseColor;
                particle.Velocity = 0.2f * r;
                particle.Age = 0.0f;
                particle.Size = Engine::Vector2(0.15f * puffSize, 0.15f * puffSize);
                // Pool size over rate is the time needed to start every record once, so lives near
                // it keep most of the pool busy without starving emission. For example, 50 records
                // at 25 a second give 2 s, varied from 1.6 to 2.1 s.
                particle.LifeTime = (static_cast<float>(Particles().size()) / rate) * Random.Float(0.8f, 1.05f);
                particle.TextureSlot = static_cast<int>(slotOffset);
                particle.FlipX = Random.Bool();
                particle.FlipY = Random.Bool();
                emissionAccumulator -= 1.0f;
            }
        }
        return !active && IsStopped;
    }

    SprayColumnParticleSystem::SprayColumnParticleSystem(float puffSize, float duration)
        : ParticleSystem(ParticlesCount), duration(duration), puffSize(puffSize)
    {
        Texture(LoadTexture(TextureName));
        TextureSlotsCount(2);
    }

    bool SprayColumnParticleSystem::Simulate(float dt)
    {
        elapsedTime += dt;
        // Emptying the accumulator is what stops the starts here, so the branch that starts drops
        // needs no test of IsStopped.
        if (elapsedTime < duration && !IsStopped)
            emissionAccumulator += 60.0f * dt;
        else
            emissionAccumulator = 0.0f;
        // Very strong damping: about half the speed is lost every tenth of a second, so a drop's
        // throw is soon spent and the steady acceleration takes over.
        float drag = std::pow(0.001f, dt);
        // Climbs from 4 to 10 over the first half of the duration: 1 s into a 4 s column it is 7.
        float lift = 4.0f + 6.0f * Saturate(2.0f * elapsedTime / duration);
        const Engine::Vector3 acceleration(0.0f, 1.0f, 2.0f);
        bool active = false;
        for (SprayColumnParticle& particle : Particles())
        {
            if (particle.IsActive)
            {
                active = true;
                particle.Age += dt;
                if (particle.Age > particle.LifeTime)
                {
                    particle.IsActive = false;
                    continue;
                }
                float f = particle.Age / particle.LifeTime;
                particle.Position += particle.Velocity * dt;
                particle.Velocity *= drag;
                particle.Velocity += acceleration * dt;
                // This sheet has four frames, and the last one is reached at 62.5% of the life.
                particle.TextureSlot = static_cast<int>(std::min(4.0f * f * 1.2f, 3.0f));
                float s = puffSize * (0.1f + 0.1f * f);
                particle.Size = Engine::Vector2(s, s);
            }
            else if (emissionAccumulator >= 1.0f)
            {
                float ox = Random.Float(-1.0f, 1.0f);
                float oy = Random.Float(0.0f, 2.0f);
                float oz = Random.Float(-1.0f, 1.0f);
                particle.IsActive = true;
                // The height offset is never negative, so drops start at or above the emitter.
                // Offset, throw and drop size all scale with puffSize.
                particle.Position = Position + 0.1f * puffSize * Engine::Vector3(ox, oy, oz);
                particle.Color = Engine::Color(200, 220, 210, 255);
                float vx = Random.Float(-1.0f, 1.0f);
                float vy = lift * Random.Float(0.3f, 1.0f);
                float vz = Random.Float(-1.0f, 1.0f);
                particle.Velocity = puffSize * Engine::Vector3(vx, vy, vz);
                particle.Size = Engine::Vector2(0.0f, 0.0f);
                particle.Age = 0.0f;
                particle.LifeTime = Random.Float(1.0f, 3.0f);
                particle.TextureSlot = 0;
                particle.FlipX = Random.Bool();
                particle.FlipY = Random.Bool();
                emissionAccumulator -= 1.0f;
            }
        }
        // At 60 a second and a mean life of 2 s, about 120 drops would be alive, more than the
        // pool of 100. The starts that do not fit are dropped here.
        emissionAccumulator = Fraction(emissionAccumulator);
        return !active && (elapsedTime >= duration || IsStopped);
    }
} // namespace Game
