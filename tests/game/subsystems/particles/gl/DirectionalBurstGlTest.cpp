// The bursts: the gush of smoke from a gun's muzzle (how fast it emits and launches its puffs as it
// ages, when it stops and ends, and a gush drawn against the sky, saved as
// particles_directional_burst.png in the working folder), and the smoke burst whose puffs all start
// at once and drift up (drawn beside a magma splash in particles_smoke_and_magma.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/subsystems/particles/DirectionalBurstParticleSystem.h"
#include "game/subsystems/particles/Fluid92SplashParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SmokeBurstParticleSystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace DirectionalBurstGlTests
{
    using Engine::Color;
    using Engine::Vector3;
    using Game::DirectionalBurstParticleSystem;

    namespace
    {
        const Vector3 Origin(0.0f, 60.0f, 0.0f);

        // The shipped puff sheet is read through the content cache; the burst is lit by the (empty)
        // world's light where it starts.
        class DirectionalBurstGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Bursts");
            }

            // The world's particles drawn over the sky through the camera, saved under the file name.
            std::shared_ptr<Engine::Image> Picture(const Vector3& eye, const Vector3& at, const char* fileName)
            {
                auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
                auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                     Engine::DepthFormat::Depth16);
                GameTests::TestCamera camera(0, eye, at, Vector3(0, 1, 0), 1.2f, static_cast<float>(Width) / Height);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Sky, 1.0f);
                particles->Draw(camera, 300);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                target->Dispose();
                std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
                Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
                return image;
            }

            static constexpr int Width = 320;
            static constexpr int Height = 240;
            static constexpr Color Sky{110, 160, 230, 255};

            static int Active(const DirectionalBurstParticleSystem& system)
            {
                return static_cast<int>(std::count_if(system.Particles().begin(), system.Particles().end(),
                                                      [](const auto& p) { return p.IsActive; }));
            }
        };
    } // namespace

    TEST_F(DirectionalBurstGlTest, AGushEmitsFastAtFirstSlowsDownAndEndsAfterItsPuffs)
    {
        DirectionalBurstParticleSystem burst(terrainSubsystem, Origin, Vector3(0.0f, 0.0f, 2.0f));
        EXPECT_EQ(burst.Particles().size(), 50u);
        EXPECT_NEAR(burst.Direction.Length(), 1.0f, 1e-6f);
        EXPECT_EQ(Active(burst), 0) << "nothing starts before the first step";

        // The first step of 0.02 s: 150 a second owe three puffs, launched at about 20 along the way.
        EXPECT_FALSE(burst.Simulate(0.02f));
        ASSERT_EQ(Active(burst), 2) << "2.8 owed at the rate of the step's end: two start, the rest waits";
        for (const auto& p : burst.Particles())
            if (p.IsActive)
            {
                EXPECT_EQ(p.Size.X, 0.0f) << "a new puff has no size until its first step";
                EXPECT_GT(p.Velocity.Z, 12.0f);
                EXPECT_LT(Vector3::Distance(p.Position, Origin), 0.3f + 1e-5f);
            }
        burst.Simulate(0.02f);
        for (const auto& p : burst.Particles())
            if (p.IsActive && p.Age > 0.0f)
            {
                EXPECT_EQ(p.Size.X, 0.3f);
            }

        // One step to an age of 0.125 s: the rate there is 85 a second (ten whole puffs owed) and the
        // launch speed 10.
        DirectionalBurstParticleSystem later(terrainSubsystem, Origin, Vector3(1.0f, 0.0f, 0.0f));
        later.Simulate(0.125f);
        ASSERT_EQ(Active(later), 10);
        for (const auto& p : later.Particles())
            if (p.IsActive)
            {
                // 10 along the direction, up to 1 across from the spread and 2.5 from the start's offset.
                EXPECT_GT(p.Velocity.X, 10.0f - 3.5f - 1e-4f);
                EXPECT_LT(p.Velocity.X, 10.0f + 3.5f + 1e-4f);
            }

        // From half a second on it emits nothing, and it ends once its last puff (at most 2 s) is gone.
        DirectionalBurstParticleSystem gush(terrainSubsystem, Origin, Vector3(0.0f, 0.0f, 1.0f));
        for (int i = 0; i < 25; ++i)
            gush.Simulate(0.02f);
        int emitted = Active(gush);
        EXPECT_GT(emitted, 20);
        gush.Simulate(0.02f);
        EXPECT_LE(Active(gush), emitted) << "no new puffs after half a second";
        bool ended = false;
        int steps = 0;
        for (; steps < 200 && !ended; ++steps)
            ended = gush.Simulate(0.02f);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Active(gush), 0);
        EXPECT_LE(steps, 2.0f / 0.02f + 2);
    }

    TEST_F(DirectionalBurstGlTest, AGushIsDrawnAsAGreyCloudAlongItsDirection)
    {
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        const Color sky = Sky;
        // Without a terrain to read the light from, the smoke is fully lit.
        auto* burst = new DirectionalBurstParticleSystem(nullptr, Origin, Vector3(1.0f, 0.0f, 0.0f));
        particles->AddParticleSystem(std::unique_ptr<DirectionalBurstParticleSystem>(burst));
        for (int i = 0; i < 12; ++i)
            burst->Simulate(1.0f / 30.0f);
        // The muzzle in the middle of the view.
        auto image = Picture(Origin + Vector3(0.0f, 0.5f, 8.0f), Origin + Vector3(0.0f, 0.5f, 0.0f),
                             "particles_directional_burst.png");
        // Light grey smoke covers part of the view, most of it on the side the gush blows to (right of
        // the muzzle).
        int left = 0, right = 0, grey = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Color c = image->GetPixel(x, y); c != sky)
                {
                    (x < Width / 2 ? left : right) += 1;
                    grey += std::abs(c.R() - c.B()) < 40 && c.R() > 120 ? 1 : 0;
                }
        EXPECT_GT(left + right, 500);
        EXPECT_LT(left + right, Width * Height / 2);
        EXPECT_GT(right, 2 * left);
        EXPECT_GT(grey, (left + right) / 4);
    }

    TEST_F(DirectionalBurstGlTest, ASmokeBurstStartsAllItsPuffsAroundThePointTheyRiseAndItEndsWithinItsLongestLife)
    {
        for (float size : {1.0f, 2.0f})
        {
            SCOPED_TRACE(size);
            Game::SmokeBurstParticleSystem smoke(terrainSubsystem, Origin, size);
            ASSERT_EQ(smoke.Particles().size(), 20u);
            EXPECT_EQ(smoke.TextureSlotsCount(), 2);
            for (const auto& p : smoke.Particles())
            {
                EXPECT_TRUE(p.IsActive);
                EXPECT_FLOAT_EQ(p.Size.X, 0.3f * size);
                for (float offset : {p.Position.X - Origin.X, p.Position.Y - Origin.Y, p.Position.Z - Origin.Z})
                    EXPECT_LE(std::abs(offset), 0.4f * size + 1e-4f);
                for (float v : {p.Velocity.X, p.Velocity.Y, p.Velocity.Z})
                    EXPECT_LE(std::abs(v), 1.2f * size + 1e-4f);
                EXPECT_GE(p.TimeToLive, 0.5f);
                EXPECT_LT(p.TimeToLive, 3.5f);
            }
        }

        // A puff with 1.5 s left shows frame 1; the frames run on to 3 in its last second; the upward
        // pull turns every puff upwards in time; a long step counts as 0.1 s.
        Game::SmokeBurstParticleSystem smoke(terrainSubsystem, Origin, 1.0f);
        auto& first = smoke.Particles()[0];
        first.TimeToLive = 1.6f;
        first.Velocity = Vector3(0.0f, -0.5f, 0.0f);
        EXPECT_FALSE(smoke.Simulate(5.0f));
        EXPECT_NEAR(first.TimeToLive, 1.5f, 1e-5f);
        EXPECT_EQ(first.TextureSlot, 1);
        for (int i = 0; i < 10; ++i)
            smoke.Simulate(0.1f);
        EXPECT_EQ(first.TextureSlot, 3);
        EXPECT_GT(first.Velocity.Y, 0.0f);
        bool ended = false;
        int steps = 11;
        for (; steps < 60 && !ended; ++steps)
            ended = smoke.Simulate(0.1f);
        EXPECT_TRUE(ended);
        EXPECT_LE(steps, 37) << "no puff outlives 3.5 s";
    }

    TEST_F(DirectionalBurstGlTest, ASmokeBurstIsAGreyCloudAndAMagmaSplashGlowsOrange)
    {
        auto* particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
        const Color sky = Sky;
        // Fully lit without a terrain; the smoke on the left, the splash on the right.
        auto* smoke = new Game::SmokeBurstParticleSystem(nullptr, Origin + Vector3(-1.5f, 0.0f, 0.0f), 1.5f);
        particles->AddParticleSystem(std::unique_ptr<Game::SmokeBurstParticleSystem>(smoke));
        auto* splash = new Game::Fluid92SplashParticleSystem(nullptr, Origin + Vector3(1.5f, -1.0f, 0.0f), true);
        particles->AddParticleSystem(std::unique_ptr<Game::Fluid92SplashParticleSystem>(splash));
        for (int i = 0; i < 6; ++i)
        {
            smoke->Simulate(1.0f / 30.0f);
            splash->Simulate(1.0f / 30.0f);
        }
        auto image = Picture(Origin + Vector3(0.0f, 0.5f, 8.0f), Origin, "particles_smoke_and_magma.png");
        int grey = 0, orange = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Color c = image->GetPixel(x, y); c != sky)
                {
                    if (x < Width / 2)
                        grey += std::abs(c.R() - c.B()) < 40 && c.R() > 120 ? 1 : 0;
                    else
                        orange += c.R() > c.G() + 30 && c.R() > c.B() + 60 ? 1 : 0;
                }
        EXPECT_GT(grey, 60) << "the smoke on the left";
        EXPECT_GT(orange, 30) << "the glowing drops on the right";
    }
} // namespace DirectionalBurstGlTests
