/*
 * Drives a particle emitter with fixed time steps and checks how slots fill and retire, then
 * checks the quads drawn for single particles. Update turns elapsed time into pending spawns and
 * advances the animation, while DrawParticle is static and works on hand-made particles without an
 * emitter. Most tests use the fixture's blank texture, since only vertices and particle state
 * matter there. The last one loads the real atlas, renders it offscreen and reads the pixels back.
 */
#include "game/common/SpriteParticleEmitter.h"

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturedBatch2D.h"
#include "engine/media/ContentCache.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/support/ShippedContent.h"

#include <gtest/gtest.h>

namespace SpriteParticleEmitterGlTests
{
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
        // The life of 100 and the top limit of -1000 are far out of reach in this test, so the
        // one-second animation is what retires the particles.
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
        // 10 per second times 0.05 seconds leaves half a spawn pending, which is what Update
        // returns. The second step brings it to 1 and the first particle appears; steps three and
        // four produce the second one.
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
        // The emitter stands at x 0 with a width of 10, so a spawn falls in the range from 0 up to
        // 10. Y has dropped below the starting 100 because particles move towards smaller y.
        EXPECT_GE(p.Position.X, 0.0f);
        EXPECT_LT(p.Position.X, 10.0f);
        // The animation ends once the age reaches one second (the one pending spawn restarts a slot once).
        emitter.EmissionRate = 0;
        // 60 steps cover 3 seconds: enough for the running animations to end, and for the slot
        // restarted by the pending spawn to play its own full second.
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
        // Looks a corner up by position within the four vertices of one quad, so the checks don't
        // depend on the order in which corners are queued. A result of (-1, -1) means that no
        // vertex is at that position.
        auto find = [&](int first, float x, float y)
        {
            for (int i = first; i < first + 4; ++i)
                if (batch.TriangleVertices[i].Position.X == x && batch.TriangleVertices[i].Position.Y == y)
                    return batch.TriangleVertices[i].TextureCoordinate;
            return Engine::Vector2(-1, -1);
        };
        // Frame 5 is column 5 % 3 = 2 and row 5 / 3 = 1 of the 3 by 3 atlas, so u runs from 2/3 to
        // 1 and v from 1/3 to 2/3. The position is the centre: 10 with size 4 spans 8 to 12.
        EXPECT_EQ(find(0, 8, 8), Engine::Vector2(2 * k, k));
        EXPECT_EQ(find(0, 12, 12), Engine::Vector2(3 * k, 2 * k));
        // The second quad starts at vertex 4. Flipping swaps u between the left and right corners
        // and leaves v alone.
        EXPECT_EQ(find(4, 8, 8), Engine::Vector2(3 * k, k));
        EXPECT_EQ(find(4, 12, 12), Engine::Vector2(2 * k, 2 * k));
    }

    TEST_F(SpriteParticleEmitterGlTest, AZeroAnimationDurationRetiresParticlesInsteadOfOverflowing)
    {
        Game::SpriteParticleEmitter emitter(3, texture);
        emitter.EmissionRate = 100;
        emitter.Speed = 1;
        emitter.MinLife = emitter.MaxLife = 100;
        emitter.TopLimit = -1000;
        emitter.AnimationDuration = 0;
        // 100 per second times 0.01 seconds is exactly one spawn, which lands in slot 0.
        emitter.Update(0.01f);
        // The reference stays on the slot itself, so the checks after the next Update see its new
        // state.
        const auto& p = emitter.Particles()[0];
        ASSERT_TRUE(p.Active);
        emitter.Update(0.01f); // 9 * 0.01 / 0: past every frame
        EXPECT_FALSE(p.Active);
        EXPECT_GT(p.Frame, 8);

        // A negative duration gives a negative quotient, which counts as frame 0.
        Game::SpriteParticleEmitter backwards(1, texture);
        backwards.EmissionRate = 100;
        backwards.MinLife = backwards.MaxLife = 100;
        backwards.TopLimit = -1000;
        backwards.AnimationDuration = -1;
        backwards.Update(0.01f);
        // The first step spawns the particle and this one ages it: 9 * 0.01 / -1 is -0.09.
        backwards.Update(0.01f);
        EXPECT_TRUE(backwards.Particles()[0].Active);
        EXPECT_EQ(backwards.Particles()[0].Frame, 0);
    }

    // The game ships the emitter's texture: an emitter made from the content cache draws a picture for
    // each of its nine frames.
    TEST_F(SpriteParticleEmitterGlTest, AnEmitterLoadsTheShippedAtlasAndDrawsEveryFrame)
    {
        // The content has to be registered first, because the constructor without a texture
        // argument fetches the atlas from the content cache.
        Tests::AddShippedContent();
        ASSERT_NO_THROW(Game::SpriteParticleEmitter emitter(4));
        auto atlas =
            Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(Game::SpriteParticleEmitter::TextureName);
        ASSERT_TRUE(atlas);
        // Both sides must divide by 3 for the nine cells to cover whole texels.
        EXPECT_EQ(atlas->Width() % 3, 0);
        EXPECT_EQ(atlas->Height() % 3, 0);

        // Each frame drawn 20 pixels wide, side by side, over black.
        constexpr int Cell = 20;
        auto target = std::make_shared<Engine::RenderTarget>(9 * Cell, Cell, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::None);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255));
        Engine::TexturedBatch2D batch;
        batch.Texture = atlas;
        for (int frame = 0; frame < 9; ++frame)
        {
            Game::SpriteParticle p;
            // The centre of the frame's square: frame 2 sits at (50, 10) and covers x from 40 to
            // 60.
            p.Position = Engine::Vector2(frame * Cell + Cell / 2.0f, Cell / 2.0f);
            p.Size = Engine::Vector2(Cell, Cell);
            p.Frame = frame;
            Game::SpriteParticleEmitter::DrawParticle(batch, p, 0, Engine::Color::White);
        }
        batch.Flush(true);
        std::vector<Engine::Color> pixels(static_cast<size_t>(9 * Cell * Cell));
        target->GetData(pixels, 0, Engine::Rectangle(0, 0, 9 * Cell, Cell));
        // The target is unbound before it is disposed, and the pixels have already been copied out
        // by then.
        Engine::GraphicsDevice::RenderTarget(nullptr);
        target->Dispose();

        std::vector<std::vector<Engine::Color>> frames(9);
        for (int frame = 0; frame < 9; ++frame)
        {
            int lit = 0;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                {
                    // Rows of the strip are 180 pixels wide, so frame 2, x 3, y 1 is at 40 + 3 +
                    // 180 = 223.
                    Engine::Color c = pixels[static_cast<size_t>(frame * Cell + x + y * 9 * Cell)];
                    frames[static_cast<size_t>(frame)].push_back(c);
                    // The comparison binds last before the assignment, so this adds 1 for a pixel
                    // whose channels sum to more than 48, not the sum itself.
                    lit += c.R() + c.G() + c.B() > 48;
                }
            EXPECT_GT(lit, 4) << "frame " << frame << " shows something";
            EXPECT_LT(lit, Cell * Cell) << "frame " << frame << " is a sprite, not a filled square";
        }
        EXPECT_NE(frames.front(), frames.back()) << "the frames animate";
    }
} // namespace SpriteParticleEmitterGlTests
