/*
 * Builds a burst once and then lets it play out. The constructor takes records from the front of a
 * fixed pool through NewSpark, with one branch for each shape, and gives every spark its size,
 * lifetime and velocity. Simulate then moves, slows, fades and retires the sparks, and lets those
 * with a positive TrailRate claim further records. Both share nextParticleIndex, which only goes
 * up: a dead record is not used again, so what the pattern leaves free is the whole budget for
 * trails.
 */
#include "game/subsystems/particles/FireworkParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"

namespace Game
{
    namespace
    {
        constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
    } // namespace

    // Activates and places the record only; the caller fills in the rest. The patterns use the
    // result without a null test, so each has to fit the pool of 300 records: the largest, shape
    // 1, takes 200.
    FireworkParticleSystem::Particle* FireworkParticleSystem::NewSpark(const Engine::Vector3& position)
    {
        if (nextParticleIndex >= ParticlesCount)
            return nullptr;
        Particle& spark = Particles()[static_cast<std::size_t>(nextParticleIndex++)];
        spark.IsActive = true;
        spark.Position = position;
        return &spark;
    }

    FireworkParticleSystem::FireworkParticleSystem(const Engine::Vector3& position, Engine::Color color, int shape,
                                                   float flickerProbability, float particleSize)
        : ParticleSystem(ParticlesCount), Color(color), FlickerProbability(flickerProbability)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName));
        TextureSlotsCount(2);
        // What every spark of the pattern gets after its size, lifetime and velocity.
        auto finish = [&](Particle& spark)
        {
            spark.TextureSlot = Random.Int(0, 3);
            spark.FadeRate = Random.Float(1.0f, 3.0f);
            spark.BaseColor = Color * Random.Float(0.5f, 1.0f);
        };
        auto ball = [&](int count, float speed, float minLife, float maxLife)
        {
            for (int k = 0; k < count; ++k)
            {
                Particle* spark = NewSpark(position);
                spark->Size = Engine::Vector2(0.2f * particleSize, 0.2f * particleSize);
                spark->TimeToLive = Random.Float(minLife, maxLife);
                Engine::Vector3 v = Random.ScaledVector3(0.5f, 1.0f);
                // The launch speed grows with the cube of v's length, which spreads the sparks
                // through the depth of the ball: at speed 16, a v of length 0.5 leaves at 2 and
                // one of length 1 at 16.
                spark->Velocity = v * (speed * v.LengthSquared());
                finish(*spark);
                spark->RotationSpeed = 0.0f;
            }
        };
        // A flat spark going out in direction d at the speed.
        auto flat = [&](const Engine::Vector3& d, float speed)
        {
            Particle* spark = NewSpark(position);
            spark->Size = Engine::Vector2(0.2f * particleSize, 0.2f * particleSize);
            spark->TimeToLive = Random.Float(1.0f, 3.0f);
            spark->Velocity = d * speed;
            finish(*spark);
            spark->RotationSpeed = 0.0f;
        };
        if (shape == 0)
            ball(100, 16.0f, 0.5f, 2.0f);
        else if (shape == 1)
            ball(200, 26.0f, 1.0f, 3.0f);
        else if (shape >= 2 && shape <= 7)
        {
            // One random turn for the whole pattern: its rings keep their places relative to each
            // other, while two bursts of the same shape do not line up.
            float phi0 = Random.Float(0.0f, TwoPi);
            if (shape == 2)
                for (int k = 0; k < 150; ++k)
                {
                    // 150 sparks stand 2.4 degrees apart; the jitter of up to 0.1 on each axis
                    // keeps the ring from looking drawn with a compass.
                    float a = TwoPi * static_cast<float>(k) / 150.0f + phi0;
                    float jx = 0.1f * Random.Float(-1.0f, 1.0f);
                    float jz = 0.1f * Random.Float(-1.0f, 1.0f);
                    flat(Engine::Vector3(std::sin(a) + jx, 0.0f, std::cos(a) + jz), 20.0f);
                }
            else if (shape == 3)
                for (int i = 0; i <= 13; ++i)
                {
                    float f = static_cast<float>(i) / 13.0f;
                    // Ring i gets 2 * i sparks, in step with its radius f, so the spacing is even
                    // over the disc: none at the centre, 26 on the rim, 182 in all.
                    int n = static_cast<int>(std::nearbyint(f * 2.0f * 13.0f));
                    for (int k = 0; k < n; ++k)
                    {
                        float a = TwoPi * static_cast<float>(k) / static_cast<float>(n) + phi0;
                        float jx = 0.1f * Random.Float(-1.0f, 1.0f);
                        float jz = 0.1f * Random.Float(-1.0f, 1.0f);
                        flat(Engine::Vector3(f * std::sin(a) + jx, 0.0f, f * std::cos(a) + jz), 22.0f);
                    }
                }
            else if (shape == 4)
                for (int i = 0; i <= 12; ++i)
                {
                    float theta = std::numbers::pi_v<float> * static_cast<float>(i) / 12.0f;
                    // The rings run from pole to pole, and their counts follow their
                    // circumference: 0 at the poles, 6 next to them, 24 at the equator, 182 in
                    // all. A count of 0 skips the loop below, so the division by n never meets a
                    // zero.
                    int n = static_cast<int>(std::nearbyint(std::sin(theta) * 2.0f * 12.0f));
                    for (int k = 0; k < n; ++k)
                    {
                        float a = TwoPi * static_cast<float>(k) / static_cast<float>(n) + phi0;
                        flat(Engine::Vector3(std::sin(theta) * std::sin(a), std::cos(theta), std::sin(theta) * std::cos(a)),
                             20.0f);
                    }
                }
            else if (shape == 5)
                Comets(position, 3, 25.0f, 1.9f, phi0);
            else if (shape == 6)
                Comets(position, 2, 35.0f, 2.1f, phi0);
            else
                for (int k = 0; k < 13; ++k)
                {
                    float a = TwoPi * static_cast<float>(k) / 13.0f + phi0;
                    float jx = 0.1f * Random.Float(-1.0f, 1.0f);
                    float jz = 0.1f * Random.Float(-1.0f, 1.0f);
                    Particle* spark = NewSpark(position);
                    Engine::Vector3 d(std::sin(a) + jx, 0.0f, std::cos(a) + jz);
                    spark->Size = Engine::Vector2(0.25f, 0.25f);
                    spark->TimeToLive = Random.Float(0.5f, 2.5f);
                    spark->Velocity = d * 25.0f;
                    finish(*spark);
                    spark->RotationSpeed = Random.Float(-40.0f, 40.0f);
                    // A TrailRate above zero is what makes Simulate treat a spark as a comet; the
                    // flat and ball sparks keep the default of 0 and shed nothing.
                    spark->TrailRate = 2.5f;
                }
        }
    }

    // Two rings of comets (the rings at the poles have none): perRing * 3 * sin(theta) comets a ring.
    void FireworkParticleSystem::Comets(const Engine::Vector3& position, int perRing, float speed, float trailRate,
                                        float phi0)
    {
        for (int i = 0; i <= 3; ++i)
        {
            float theta = std::numbers::pi_v<float> * static_cast<float>(i) / 3.0f;
            // With sin(60 degrees) = 0.866, perRing 3 gives 7.79, rounded to 8 comets a ring and
            // 16 in all; perRing 2 gives 5.2, so 5 a ring and 10 in all.
            int n = static_cast<int>(std::nearbyint(std::sin(theta) * static_cast<float>(perRing) * 3.0f));
            for (int k = 0; k < n; ++k)
            {
                float a = TwoPi * static_cast<float>(k) / static_cast<float>(n) + phi0;
                float jx = 0.3f * Random.Float(-1.0f, 1.0f);
                float jy = 0.3f * Random.Float(-1.0f, 1.0f);
                float jz = 0.3f * Random.Float(-1.0f, 1.0f);
                // The two rings with comets lie at 60 and 120 degrees from the vertical, so before
                // the jitter one heads upwards (Y 0.5) and the other downwards (Y -0.5).
                Engine::Vector3 d(std::sin(theta) * std::sin(a) + jx, std::cos(theta) + jy,
                                  std::sin(theta) * std::cos(a) + jz);
                Particle* spark = NewSpark(position);
                spark->Size = Engine::Vector2(0.25f, 0.25f);
                spark->TimeToLive = Random.Float(0.5f, 2.5f);
                spark->Velocity = d * speed;
                spark->TextureSlot = Random.Int(0, 3);
                spark->FadeRate = Random.Float(1.0f, 3.0f);
                spark->BaseColor = Color * Random.Float(0.5f, 1.0f);
                spark->RotationSpeed = Random.Float(-40.0f, 40.0f);
                spark->TrailRate = trailRate;
            }
        }
    }

    bool FireworkParticleSystem::Simulate(float dt)
    {
        // A long frame counts as a tenth of a second at most, so that sparks don't leap ahead, and
        // a negative step counts as none.
        dt = std::clamp(dt, 0.0f, 0.1f);
        // Raising the factor to dt makes the slowing independent of the step length: over one
        // second a trail spark keeps 1% of its speed and any other spark 10%, however many steps
        // that second is cut into.
        float trailDrag = std::pow(0.01f, dt);
        float drag = std::pow(0.1f, dt);
        bool alive = false;
        // Records handed out as trail sparks during this pass are visited in it too.
        for (std::size_t i = 0; i < Particles().size(); ++i)
        {
            Particle& spark = Particles()[i];
            if (!spark.IsActive)
                continue;
            // Set before the lifetime test, so the step in which the last spark dies still reports
            // a running system; the end is reported by the next step.
            alive = true;
            spark.TimeToLive -= dt;
            if (spark.TimeToLive <= 0.0f)
            {
                spark.IsActive = false;
                continue;
            }
            spark.Position = spark.Position + spark.Velocity * dt;
            spark.Velocity.Y += -9.81f * dt;
            spark.Velocity = spark.Velocity * (spark.IsTrail ? trailDrag : drag);
            // Worked out afresh from BaseColor, so nothing adds up from step to step. With
            // FadeRate 2, a spark with 0.25 seconds left shows at half brightness.
            spark.Color = spark.BaseColor * std::min(spark.FadeRate * spark.TimeToLive, 1.0f);
            spark.Rotation += spark.RotationSpeed * dt;
            // Hides the spark for this step only, since the next one sets the colour again. This
            // has to come after the fade, which would otherwise overwrite it.
            if (!spark.IsTrail && Random.Float(0.0f, 1.0f) < FlickerProbability)
                spark.Color = Engine::Color(0, 0, 0, 0);
            // The chance scales with dt to give about 20 draws a second at any frame rate, as long
            // as the steps are shorter than 0.05 seconds; a draw may pick the frame already shown.
            if (Random.Float(0.0f, 1.0f) < 20.0f * dt)
                spark.TextureSlot = Random.Int(0, 3);
            if (spark.TrailRate > 0.0f)
            {
                // Counts distance, not time: at TrailRate 2.5 a trail spark falls due every 0.4
                // units of the path, so a slowing comet sheds fewer and fewer.
                spark.TrailAccumulator += spark.TrailRate * spark.Velocity.Length() * dt;
                // A comet sheds one trail spark a step at most and carries the surplus over to
                // later steps. Once the pool is used up the comets fly on without new trails.
                if (spark.TrailAccumulator > 1.0f && nextParticleIndex < ParticlesCount)
                {
                    spark.TrailAccumulator -= 1.0f;
                    Engine::Vector3 position = spark.Position;
                    Engine::Color baseColor = spark.BaseColor;
                    // The new record always lies behind the comet's own in the pool. It takes over
                    // the comet's place and colour but not its velocity.
                    Particle& trail = Particles()[static_cast<std::size_t>(nextParticleIndex++)];
                    trail.IsActive = true;
                    trail.Position = position;
                    trail.Size = Engine::Vector2(0.2f, 0.2f);
                    // One second at FadeRate 1 means that a trail spark dims steadily over its
                    // whole life, with no time at full brightness.
                    trail.TimeToLive = 1.0f;
                    trail.TextureSlot = Random.Int(0, 3);
                    trail.FadeRate = 1.0f;
                    trail.BaseColor = baseColor;
                    trail.IsTrail = true;
                    trail.RotationSpeed = 0.0f;
                }
            }
        }
        return !alive;
    }
} // namespace Game
