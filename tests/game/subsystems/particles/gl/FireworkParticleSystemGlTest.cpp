// The firework burst: how many sparks each pattern throws and how they start, the step's fall, fade,
// flicker, frame changes and comet trails, the end of a burst, and a burst drawn over a night sky
// (saved as particles_firework.png in the working folder).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace FireworkParticleSystemGlTests
{
    using Engine::Color;
    using Engine::Vector3;
    using Game::FireworkParticleSystem;

    namespace
    {
        const Vector3 Origin(0.0f, 60.0f, 0.0f);

        // The shipped spark sheet is read through the content cache.
        class FireworkParticleSystemGlTest : public GameTests::WorldGlTest
        {
        protected:
            static int Active(const FireworkParticleSystem& system)
            {
                return static_cast<int>(std::count_if(system.Particles().begin(), system.Particles().end(),
                                                      [](const auto& p) { return p.IsActive; }));
            }
        };
    } // namespace

    TEST_F(FireworkParticleSystemGlTest, EachShapeThrowsItsOwnNumberOfSparks)
    {
        struct Case
        {
            int Shape;
            int Sparks;
        };
        // Balls of 100 and 200, a ring of 150, a disc and a sphere of 182, two kinds of comets in two
        // rings each (8 + 8 and 5 + 5), a ring of 13 comets; an unknown shape throws nothing.
        for (Case c : {Case{0, 100}, Case{1, 200}, Case{2, 150}, Case{3, 182}, Case{4, 182}, Case{5, 16}, Case{6, 10},
                       Case{7, 13}, Case{8, 0}, Case{-1, 0}})
        {
            FireworkParticleSystem burst(Origin, Color(255, 80, 40), c.Shape, 0.0f, 1.0f);
            EXPECT_EQ(burst.NextParticleIndex(), c.Sparks) << "shape " << c.Shape;
            EXPECT_EQ(Active(burst), c.Sparks) << "shape " << c.Shape;
            EXPECT_EQ(burst.Particles().size(), 300u);
            EXPECT_EQ(burst.TextureSlotsCount(), 2);
            for (int i = 0; i < c.Sparks; ++i)
            {
                const auto& spark = burst.Particles()[static_cast<std::size_t>(i)];
                EXPECT_EQ(spark.Position, Origin);
                EXPECT_GE(spark.TextureSlot, 0);
                EXPECT_LE(spark.TextureSlot, 3);
                EXPECT_EQ(spark.TrailRate > 0.0f, c.Shape >= 5);
                EXPECT_FALSE(spark.IsTrail);
            }
        }
        // Nothing to show: the burst ends in its first step.
        FireworkParticleSystem none(Origin, Color::White, 8, 0.0f, 1.0f);
        EXPECT_TRUE(none.Simulate(0.02f));
    }

    TEST_F(FireworkParticleSystemGlTest, RingSparksStartLevelAndFallUnderGravity)
    {
        FireworkParticleSystem ring(Origin, Color(40, 200, 255), 2, 0.0f, 1.1f);
        for (int i = 0; i < 150; ++i)
        {
            const auto& spark = ring.Particles()[static_cast<std::size_t>(i)];
            EXPECT_EQ(spark.Velocity.Y, 0.0f);
            // Speed 20 on a unit direction jittered by at most 0.1 on each horizontal axis.
            float speed = std::hypot(spark.Velocity.X, spark.Velocity.Z);
            EXPECT_GT(speed, 20.0f * (1.0f - 0.15f));
            EXPECT_LT(speed, 20.0f * (1.0f + 0.15f));
            EXPECT_FLOAT_EQ(spark.Size.X, 0.2f * 1.1f);
            EXPECT_GE(spark.TimeToLive, 1.0f);
            EXPECT_LE(spark.TimeToLive, 3.0f);
        }
        const Vector3 before = ring.Particles()[0].Velocity;
        EXPECT_FALSE(ring.Simulate(0.05f));
        const auto& spark = ring.Particles()[0];
        // Gravity, then the drag of 0.1 per second.
        const float drag = std::pow(0.1f, 0.05f);
        EXPECT_NEAR(spark.Velocity.Y, -9.81f * 0.05f * drag, 1e-5f);
        EXPECT_NEAR(spark.Velocity.X, before.X * drag, 1e-4f);
        EXPECT_NEAR(spark.Position.X, Origin.X + before.X * 0.05f, 1e-4f);
        // Steps longer than 0.1 s count as 0.1 s.
        const float ttl = ring.Particles()[1].TimeToLive;
        ring.Simulate(5.0f);
        EXPECT_NEAR(ring.Particles()[1].TimeToLive, ttl - 0.1f, 1e-5f);
    }

    TEST_F(FireworkParticleSystemGlTest, SparksFadeLateFlickerWhenAskedAndChangeFrames)
    {
        // No flicker: every living spark shows its colour; fading starts 1 / FadeRate before the end.
        FireworkParticleSystem steady(Origin, Color(255, 255, 255), 0, 0.0f, 1.0f);
        auto& spark = steady.Particles()[0];
        spark.FadeRate = 2.0f;
        spark.TimeToLive = 1.05f;
        spark.BaseColor = Color(200, 100, 50, 255);
        steady.Simulate(0.05f);
        EXPECT_EQ(spark.Color, Color(200, 100, 50, 255));
        spark.TimeToLive = 0.3f;
        steady.Simulate(0.05f);
        EXPECT_EQ(spark.Color, spark.BaseColor * 0.5f);
        for (const auto& p : steady.Particles())
            if (p.IsActive)
            {
                EXPECT_NE(p.Color.A(), 0);
            }

        // Certain flicker hides every spark in every step, while comet trails stay visible.
        FireworkParticleSystem flicker(Origin, Color(255, 255, 255), 7, 1.0f, 1.0f);
        for (int step = 0; step < 5; ++step)
            flicker.Simulate(0.05f);
        int trails = 0;
        for (const auto& p : flicker.Particles())
            if (p.IsActive)
            {
                if (p.IsTrail)
                {
                    ++trails;
                    EXPECT_NE(p.Color.A(), 0);
                }
                else
                    EXPECT_EQ(p.Color, Color(0, 0, 0, 0));
            }
        EXPECT_GT(trails, 0);

        // At 20 frame changes a second, a step of 0.05 s draws a new frame for every spark: over many
        // steps each spark shows more than one frame.
        FireworkParticleSystem frames(Origin, Color::White, 1, 0.0f, 1.0f);
        const int first = frames.Particles()[0].TextureSlot;
        bool changed = false;
        for (int step = 0; step < 10 && !changed; ++step)
        {
            frames.Simulate(0.05f);
            changed = frames.Particles()[0].TextureSlot != first;
        }
        EXPECT_TRUE(changed);
    }

    TEST_F(FireworkParticleSystemGlTest, CometsLeaveOneTrailSparkAStepUntilThePoolRunsOut)
    {
        FireworkParticleSystem comets(Origin, Color(255, 220, 60), 7, 0.0f, 1.0f);
        ASSERT_EQ(comets.NextParticleIndex(), 13);
        // About 62 trail sparks a second are owed at first, but a comet makes at most one a step.
        comets.Simulate(0.1f);
        EXPECT_EQ(comets.NextParticleIndex(), 26);
        for (int i = 13; i < 26; ++i)
        {
            const auto& trail = comets.Particles()[static_cast<std::size_t>(i)];
            EXPECT_TRUE(trail.IsTrail);
            EXPECT_FLOAT_EQ(trail.Size.X, 0.2f);
            // It starts at rest; gravity takes it in the same step.
            EXPECT_EQ(trail.Velocity.X, 0.0f);
            EXPECT_EQ(trail.Velocity.Z, 0.0f);
            EXPECT_LT(trail.Velocity.Y, 0.0f);
            EXPECT_EQ(trail.TrailRate, 0.0f);
        }
        // The pool of 300 records bounds the trails; the burst still ends when every spark has died.
        bool ended = false;
        for (int step = 0; step < 200 && !ended; ++step)
            ended = comets.Simulate(0.02f);
        EXPECT_LE(comets.NextParticleIndex(), 300);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Active(comets), 0);
    }

    TEST_F(FireworkParticleSystemGlTest, ABurstIsDrawnInItsColourAgainstTheNight)
    {
        OpenWorld("data:Worlds/Fireworks");
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
        constexpr int Width = 320;
        constexpr int Height = 240;
        const Color night(10, 12, 30, 255);
        sky->ViewFogColor(night);
        sky->FogYMultiplier(1.0f);
        sky->ViewHazeStart(1000.0f);
        sky->ViewHazeDensity(0.001f);
        sky->ViewFogDensity(0.0f);
        auto* red = new FireworkParticleSystem(Origin, Color(255, 40, 40), 4, 0.0f, 1.0f);
        auto* green =
            new FireworkParticleSystem(Origin + Vector3(-14.0f, -2.0f, 0.0f), Color(60, 255, 60), 7, 0.0f, 1.0f);
        particles->AddParticleSystem(std::unique_ptr<FireworkParticleSystem>(red));
        particles->AddParticleSystem(std::unique_ptr<FireworkParticleSystem>(green));
        for (int i = 0; i < 6; ++i)
        {
            red->Simulate(0.05f);
            green->Simulate(0.05f);
        }
        auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        GameTests::TestCamera camera(0, Origin + Vector3(-6.0f, -2.0f, 24.0f), Origin + Vector3(-6.0f, -2.0f, 0.0f),
                                     Vector3(0, 1, 0), 1.2f, static_cast<float>(Width) / Height);
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(night, 1.0f);
        particles->Draw(camera, 300);
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        {
            std::ofstream out("particles_firework.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        int reddish = 0, greenish = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                Color c = image->GetPixel(x, y);
                reddish += c.R() > 90 && c.R() > 2 * c.G();
                greenish += c.G() > 90 && c.G() > 2 * c.R();
            }
        // Both bursts show in their own colours, spread over part of the sky, not all of it.
        EXPECT_GT(reddish, 150);
        EXPECT_GT(greenish, 40);
        EXPECT_LT(reddish + greenish, Width * Height / 3);
        target->Dispose();
    }
} // namespace FireworkParticleSystemGlTests
