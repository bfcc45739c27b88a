/*
 * Runs a fixed pool of particles on a spawn credit that grows with time. Update walks the pool
 * once: an active slot ages and may retire, while an idle slot takes one unit of credit and
 * becomes a new particle. Draw queues a quad for each active slot into the batch of the emitter's
 * texture, then transforms them together.
 */
#include "game/common/SpriteParticleEmitter.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/IntArithmetic.h"
#include "engine/media/ContentCache.h"

#include <algorithm>

namespace Game
{
    SpriteParticleEmitter::SpriteParticleEmitter(int32_t particleCount)
        : SpriteParticleEmitter(particleCount, Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName))
    {
    }

    SpriteParticleEmitter::SpriteParticleEmitter(int32_t particleCount, std::shared_ptr<Engine::Texture> texture)
        : texture(std::move(texture))
    {
        // The pool does not grow later, so this caps the particles alive at once; a negative count
        // gives an empty pool.
        particles.resize(static_cast<size_t>(std::max(particleCount, 0)));
    }

    float SpriteParticleEmitter::Update(float dt)
    {
        Pending += EmissionRate * dt;
        for (SpriteParticle& p : particles)
        {
            if (p.Active)
            {
                p.Position.Y += p.VelocityY * dt;
                p.Age += dt;
                p.Life -= dt;
                // Saturated: a zero duration makes the quotient infinite (or NaN at age 0), which
                // retires the particle (or keeps it at its first frame) instead of being undefined.
                p.Frame = Engine::IntArithmetic::SaturatingToInt(std::max(9.0f * p.Age / AnimationDuration, 0.0f));
                // The ninth tile ends when Age reaches AnimationDuration, which makes Frame 9. At
                // age 0.5 and duration 1.5, Frame is 3. Height runs out above TopLimit, at a
                // smaller Y.
                if (!(p.Life > 0.0f && p.Frame <= 8 && !(p.Position.Y < TopLimit)))
                    p.Active = false;
            }
            else if (Pending >= 1.0f)
            {
                p.Active = true;
                p.Position.X = random.Float(Position.X, Position.X + Width);
                p.Position.Y = Position.Y;
                p.Size = Engine::Vector2(ParticleSize, ParticleSize);
                p.VelocityY = -random.Float(0.75f, 1.25f) * Speed;
                // A random head start on the animation keeps particles spawned together out of
                // step. Life is drawn separately and is not shortened by it.
                p.Age = random.Float(0.0f, MaxStartAge);
                p.Life = MinLife + (MaxLife - MinLife) * random.Float(0.0f, 1.0f);
                p.FlipX = random.Int(0, 1) == 0;
                p.FlipY = random.Int(0, 1) == 0;
                Pending -= 1.0f;
            }
        }
        // Credit left over by a full pool is dropped down to one spawn, so no burst follows when
        // slots free up: 5.2 with two idle slots spawns two and leaves 1, not 3.2.
        Pending = std::min(Pending, 1.0f);
        return Pending;
    }

    void SpriteParticleEmitter::Draw(Engine::BatchRenderer2D& renderer, const Engine::Matrix& transform,
                                     Engine::Color color, float depth)
    {
        Engine::TexturedBatch2D* batch = renderer.GetTexturedBatch(texture);
        // Marks where this emitter's vertices begin, so those already in the batch are not
        // transformed again.
        int start = batch->TriangleVertices.Count();
        for (const SpriteParticle& p : particles)
            if (p.Active)
                DrawParticle(*batch, p, depth, color);
        batch->TransformTriangles(transform, start);
    }

    void SpriteParticleEmitter::DrawParticle(Engine::TexturedBatch2D& batch, const SpriteParticle& p, float depth,
                                             Engine::Color color)
    {
        Engine::Vector2 topLeft = p.Position - p.Size / 2.0f;
        Engine::Vector2 bottomRight = p.Position + p.Size / 2.0f;
        // Tiles run row by row: frame 5 is column 2, row 1, so u spans 2/3 to 1 and v 1/3 to 2/3.
        // Mirroring swaps the two ends of a span.
        float column = static_cast<float>(p.Frame % 3), row = static_cast<float>(p.Frame / 3);
        float ul = p.FlipX ? 1.0f : 0.0f, ur = p.FlipX ? 0.0f : 1.0f;
        float vt = p.FlipY ? 1.0f : 0.0f, vb = p.FlipY ? 0.0f : 1.0f;
        constexpr float k = 0.33333334f;
        batch.QueueQuad(topLeft, bottomRight, depth, Engine::Vector2((column + ul) * k, (row + vt) * k),
                        Engine::Vector2((column + ur) * k, (row + vb) * k), color);
    }
} // namespace Game
