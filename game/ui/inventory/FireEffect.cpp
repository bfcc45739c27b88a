#include "game/ui/inventory/FireEffect.h"

#include <algorithm>
#include <limits>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/math/Rectangle.h"

namespace Game
{
    FireEffect::FireEffect(int particleCount) : emitter(particleCount, nullptr) {}

    void FireEffect::Update(float dt)
    {
        // The emitter's y grows downwards: flames start on the bottom edge (y = 1) and retire once
        // they are wholly above the top edge.
        emitter.EmissionRate = EmissionRate;
        emitter.Speed = RiseSpeed;
        // An endless life is kept finite so that the life drawn between the bounds is a number.
        emitter.MinLife = std::min(MinLife, std::numeric_limits<float>::max());
        emitter.MaxLife = std::min(MaxLife, std::numeric_limits<float>::max());
        emitter.ParticleSize = FlameSize;
        emitter.AnimationDuration = AnimationDuration;
        emitter.MaxStartAge = MaxStartAge;
        emitter.Position = Engine::Vector2(0.0f, 1.0f);
        emitter.Width = 1.0f;
        emitter.TopLimit = -0.5f * FlameSize;
        emitter.Update(dt);
    }

    void FireEffect::Draw(Engine::BatchRenderer2D& renderer, const Engine::Rectangle& destination,
                          const std::shared_ptr<Engine::Texture>& texture)
    {
        Engine::TexturedBatch2D* batch =
            renderer.GetTexturedBatch(texture, false, 0, nullptr, nullptr, nullptr, Engine::SamplerState::PointClamp());
        int start = batch->TriangleVertices.Count();
        for (SpriteParticle particle : emitter.Particles())
            if (particle.Active)
            {
                // Flames burn upwards: mirrored sideways only.
                particle.FlipY = false;
                SpriteParticleEmitter::DrawParticle(*batch, particle, 0.0f, Engine::Color(255, 255, 255, 255));
            }
        Engine::Matrix toDestination = Engine::Matrix::CreateScale(static_cast<float>(destination.Width),
                                                                   static_cast<float>(destination.Height), 1.0f) *
                                       Engine::Matrix::CreateTranslation(static_cast<float>(destination.Left),
                                                                         static_cast<float>(destination.Top), 0.0f);
        batch->TransformTriangles(toDestination, start);
    }
} // namespace Game
