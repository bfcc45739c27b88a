#include "game/common/SpriteParticleEmitter.h"

#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"

#include <gtest/gtest.h>

namespace
{
    // The shared GL context and device states, and a texture to draw with.
    class SpriteParticleEmitterGlTest : public GraphicsTests::GraphicsGlTest
    {
    protected:
        void SetUp() override
        {
            GraphicsGlTest::SetUp();
            texture = std::make_shared<Engine::Texture>(48, 48, 1, Engine::TextureFormat::Rgba8888);
        }

        std::shared_ptr<Engine::Texture> texture;
    };
} // namespace

TEST_F(SpriteParticleEmitterGlTest, SpawnsAtTheEmissionRateAndRetires)
{
    Game::SpriteParticleEmitter emitter(2, texture);
    emitter.EmissionRate = 10;
    emitter.Speed = 10;
    emitter.MinLife = emitter.MaxLife = 100;
    emitter.ParticleSize = 4;
    emitter.AnimationDuration = 1;
    emitter.Width = 10;
    emitter.Position = Engine::Vector2(0, 100);
    emitter.TopLimit = -1000;
    auto active = [&]
    {
        int n = 0;
        for (const auto& p : emitter.Particles())
            n += p.Active;
        return n;
    };
    EXPECT_FLOAT_EQ(emitter.Update(0.05f), 0.5f);
    EXPECT_EQ(active(), 0);
    emitter.Update(0.05f);
    EXPECT_EQ(active(), 1);
    emitter.Update(0.05f);
    emitter.Update(0.05f);
    EXPECT_EQ(active(), 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(emitter.Update(0.05f), 1.0f); // all slots busy: pending capped at 1
    const auto& p = emitter.Particles()[0];
    EXPECT_LT(p.Position.Y, 100.0f);
    EXPECT_GE(p.Position.X, 0.0f);
    EXPECT_LT(p.Position.X, 10.0f);
    // The animation ends once the age reaches one second (the one pending spawn restarts a slot once).
    emitter.EmissionRate = 0;
    for (int i = 0; i < 60; ++i)
        emitter.Update(0.05f);
    EXPECT_EQ(active(), 0);
}

TEST_F(SpriteParticleEmitterGlTest, DrawsTheFramesAtlasCell)
{
    Engine::TexturedBatch2D batch;
    batch.Texture = texture;
    Game::SpriteParticle p;
    p.Active = true;
    p.Position = Engine::Vector2(10, 10);
    p.Size = Engine::Vector2(4, 4);
    p.Frame = 5;
    Game::SpriteParticleEmitter::DrawParticle(batch, p, 0, Engine::Color::White);
    p.FlipX = true;
    Game::SpriteParticleEmitter::DrawParticle(batch, p, 0, Engine::Color::White);
    ASSERT_EQ(batch.TriangleVertices.Count(), 8);
    const float k = 0.33333334f;
    auto find = [&](int first, float x, float y)
    {
        for (int i = first; i < first + 4; ++i)
            if (batch.TriangleVertices[i].Position.X == x && batch.TriangleVertices[i].Position.Y == y)
                return batch.TriangleVertices[i].TextureCoordinate;
        return Engine::Vector2(-1, -1);
    };
    EXPECT_EQ(find(0, 8, 8), Engine::Vector2(2 * k, k));
    EXPECT_EQ(find(0, 12, 12), Engine::Vector2(3 * k, 2 * k));
    EXPECT_EQ(find(4, 8, 8), Engine::Vector2(3 * k, k));
    EXPECT_EQ(find(4, 12, 12), Engine::Vector2(2 * k, 2 * k));
}
