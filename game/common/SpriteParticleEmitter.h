#pragma once

#include "game/common/GameRandom.h"

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <vector>

namespace Engine
{
    class BatchRenderer2D;
    class Texture;
    class TexturedBatch2D;
} // namespace Engine

namespace Game
{
    // One slot of the emitter's pool.
    struct SpriteParticle
    {
        bool Active = false;
        Engine::Vector2 Position;
        Engine::Vector2 Size;
        float VelocityY = 0.0f; // negative: rising (Y grows downward)
        int32_t Frame = 0;      // 0..8 while alive
        bool FlipX = false;
        bool FlipY = false;
        float Age = 0.0f;
        float Life = 0.0f;
    };

    // A small 2-D effect: a fixed pool of particles rising from a horizontal strip, each playing the
    // 9 tiles of a 3 x 3 sprite atlas, randomly mirrored, retired when its life, animation or
    // height runs out.
    class SpriteParticleEmitter
    {
    public:
        static constexpr const char* TextureName = "Textures/Gui/SpriteParticles";

        // The texture comes from the content cache.
        explicit SpriteParticleEmitter(int32_t particleCount);
        SpriteParticleEmitter(int32_t particleCount, std::shared_ptr<Engine::Texture> texture);

        // Spawns, moves and retires particles; returns the new Pending.
        float Update(float dt);
        void Draw(Engine::BatchRenderer2D& renderer, const Engine::Matrix& transform, Engine::Color color, float depth);
        static void DrawParticle(Engine::TexturedBatch2D& batch, const SpriteParticle& particle, float depth,
                                 Engine::Color color);

        const std::vector<SpriteParticle>& Particles() const { return particles; }
        GameRandom& Random() { return random; }

        float Pending = 0.0f;
        float EmissionRate = 0.0f;
        float Speed = 0.0f;
        float MinLife = 0.0f;
        float MaxLife = 0.0f;
        float ParticleSize = 0.0f;
        float AnimationDuration = 1.0f;
        float MaxStartAge = 0.0f;
        Engine::Vector2 Position;
        float Width = 0.0f;
        float TopLimit = 0.0f;

    private:
        std::vector<SpriteParticle> particles;
        GameRandom random;
        std::shared_ptr<Engine::Texture> texture;
    };
} // namespace Game
