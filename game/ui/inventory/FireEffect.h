#pragma once

#include <memory>

#include "game/common/SpriteParticleEmitter.h"

namespace Engine
{
    class BatchRenderer2D;
    class Texture;
    struct Rectangle;
} // namespace Engine

namespace Game
{
    // Animated flames painted into a rectangle: flame sprites (the nine frames of a 3 x 3 sheet) rise
    // from the rectangle's bottom edge, each randomly placed and mirrored. Positions and sizes are in
    // units of the rectangle, so one effect paints alike into rectangles of any size. Flames that
    // stick out of the rectangle are the painter's to clip.
    class FireEffect
    {
    public:
        explicit FireEffect(int particleCount);

        // The seven parameters, in this order.
        // Flames started per second.
        float EmissionRate = 0.0f;
        // Rectangle heights per second (each flame 0.75 to 1.25 times this).
        float RiseSpeed = 0.0f;
        // A flame's life in seconds, random between the two; infinity: it lives until it has risen
        // out of the rectangle or played its frames.
        float MinLife = 0.0f;
        float MaxLife = 0.0f;
        // Width and height of a flame, in rectangle widths.
        float FlameSize = 1.0f;
        // Seconds for a flame's nine frames.
        float AnimationDuration = 1.0f;
        // A new flame starts at a random age up to this, so that not every flame starts at frame 0.
        float MaxStartAge = 0.0f;

        // Moves, starts and retires flames.
        void Update(float dt);
        // Queues the live flames into the renderer's batch of the sheet texture, mapped into the
        // destination rectangle (pixels of the renderer's target).
        void Draw(Engine::BatchRenderer2D& renderer, const Engine::Rectangle& destination,
                  const std::shared_ptr<Engine::Texture>& texture);

        const std::vector<SpriteParticle>& Particles() const { return emitter.Particles(); }

    private:
        SpriteParticleEmitter emitter;
    };
} // namespace Game
