// The emitters that keep puffing from a point: the trail behind a moving point, the smoke column,
// the wisp and the puffs around a body; what they emit, how their puffs age, and that the three that
// save work run only after they were seen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/particles/TrailParticleSystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace PuffEmittersGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        class PuffEmittersGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                OpenWorld("data:Worlds/Puffs");
                particles = world->FindSubsystem<ParticleSubsystem>(true);
            }

            template <typename System> static int Active(const System& system)
            {
                return static_cast<int>(std::count_if(system.Particles().begin(), system.Particles().end(),
                                                      [](const auto& p) { return p.IsActive; }));
            }

            ParticleSubsystem* particles = nullptr;
        };
    } // namespace

    TEST_F(PuffEmittersGlTest, ATrailLaysItsPuffsAlongTheWayTheEmitterWent)
    {
        TrailParticleSystem trail;
        trail.Position = Vector3(0, 20, 0);
        EXPECT_FALSE(trail.Simulate(0.01f));
        EXPECT_EQ(Active(trail), 1) << "1.2 puffs owed: one starts, the fraction waits";
        // The emitter jumps 10 m in one step: the new puffs lie anywhere along those 10 m.
        trail.Position = Vector3(10, 20, 0);
        trail.Simulate(0.25f);
        float lowest = 100.0f, highest = -100.0f;
        for (const auto& p : trail.Particles())
            if (p.IsActive && p.Age < 1.0f)
            {
                lowest = std::min(lowest, p.Position.X);
                highest = std::max(highest, p.Position.X);
                EXPECT_NEAR(p.Position.Y, 20.0f, 1e-5f);
                EXPECT_GE(p.Size.X, 0.12f);
                EXPECT_LE(p.Size.X, 0.16f);
            }
        EXPECT_EQ(Active(trail), 31);
        EXPECT_LT(lowest, 3.0f);
        EXPECT_GT(highest, 7.0f);
        // Stopped, it starts nothing more and keeps its puffs until they are older than their second.
        trail.IsStopped = true;
        int before = Active(trail);
        EXPECT_FALSE(trail.Simulate(0.1f));
        EXPECT_LE(Active(trail), before);
        EXPECT_GT(Active(trail), 0);
        bool ended = false;
        for (int i = 0; i < 20 && !ended; ++i)
            ended = trail.Simulate(0.1f);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Active(trail), 0);
    }

    TEST_F(PuffEmittersGlTest, ASmokeColumnRunsOnlyInItsFirstSecondsOrWhenSeen)
    {
        auto owned = std::make_unique<SmokeColumnParticleSystem>(Vector3(0, 20, 5), 0.5f, 30.0f);
        SmokeColumnParticleSystem& column = *owned;
        // dt = 1: five puffs owed, five start.
        column.Simulate(1.0f);
        EXPECT_EQ(Active(column), 5);
        column.Simulate(1.0f);
        // Fifteen owed at once: ten records start, the rest is dropped.
        SmokeColumnParticleSystem burst(Vector3(0, 20, 5), 0.5f, 30.0f);
        burst.IsVisible = true;
        burst.Simulate(3.0f);
        EXPECT_EQ(Active(burst), 10);
        EXPECT_EQ(burst.EmissionAccumulator, 0.0f);
        // Three seconds old and not seen: nothing moves.
        std::vector<Vector3> positions;
        for (const auto& p : column.Particles())
            positions.push_back(p.Position);
        EXPECT_FALSE(column.Simulate(0.1f));
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(column.Particles()[i].Position.Y, positions[i].Y);
        // Seen by a camera looking at it, it runs in the next step and rises.
        particles->AddParticleSystem(std::move(owned));
        GameTests::TestCamera looking(0, Vector3(0, 20, 0), Vector3(0, 20, 5), Vector3(0, 1, 0));
        column.Draw(looking);
        EXPECT_TRUE(column.IsVisible);
        column.Simulate(0.1f);
        EXPECT_FALSE(column.IsVisible);
        bool rose = false;
        for (std::size_t i = 0; i < positions.size(); ++i)
            rose |= column.Particles()[i].IsActive && column.Particles()[i].Position.Y > positions[i].Y;
        EXPECT_TRUE(rose);
        // Behind the camera, or beyond its range, it is not drawn.
        GameTests::TestCamera away(0, Vector3(0, 20, 0), Vector3(0, 20, -5), Vector3(0, 1, 0));
        column.Draw(away);
        EXPECT_FALSE(column.IsVisible);
        GameTests::TestCamera far(0, Vector3(0, 20, -40), Vector3(0, 20, 5), Vector3(0, 1, 0));
        column.Draw(far);
        EXPECT_FALSE(column.IsVisible);
    }

    TEST_F(PuffEmittersGlTest, WispsGrowAndSlowToTheirLeastRiseSpeed)
    {
        WispParticleSystem wisp(Vector3(0, 20, 0));
        // Unseen, nothing starts.
        EXPECT_FALSE(wisp.Simulate(0.5f));
        EXPECT_EQ(Active(wisp), 0);
        wisp.IsVisible = true;
        wisp.Simulate(0.1f);
        ASSERT_EQ(Active(wisp), 1);
        auto& puff =
            *std::find_if(wisp.Particles().begin(), wisp.Particles().end(), [](const auto& p) { return p.IsActive; });
        EXPECT_GE(puff.MinRiseSpeed, 0.18f);
        EXPECT_LE(puff.MinRiseSpeed, 0.22f);
        puff.TimeToLive = 10.0f;
        for (int i = 0; i < 15; ++i)
        {
            wisp.IsVisible = true;
            wisp.Simulate(0.025f);
        }
        // Age 0.375 s: frame 4 and half-size 0.1225.
        EXPECT_NEAR(puff.Age, 0.375f, 1e-5f);
        EXPECT_EQ(puff.TextureSlot, 4);
        EXPECT_NEAR(puff.Size.X, 0.1225f, 1e-5f);
        for (int i = 0; i < 200; ++i)
        {
            wisp.IsVisible = true;
            wisp.Simulate(0.025f);
            if (puff.IsActive)
            {
                EXPECT_GE(puff.RiseSpeed, puff.MinRiseSpeed);
            }
        }
    }

    TEST_F(PuffEmittersGlTest, BodyPuffsRiseAroundTheBodyAndEndWhenStopped)
    {
        BodyPuffParticleSystem puffs;
        puffs.Position = Vector3(0, 20, 0);
        puffs.Size = 0.4f;
        puffs.IsVisible = true;
        puffs.Simulate(0.1f);
        ASSERT_EQ(Active(puffs), 2);
        for (const auto& p : puffs.Particles())
            if (p.IsActive)
            {
                EXPECT_LE(std::fabs(p.Position.X), 0.3f + 1e-5f);
                EXPECT_GE(p.Position.Y, 20.0f);
            }
        // A puff of life 1 shows the last frame from age 0.75 (0.75 x 9 x 1.2 = 8.1).
        auto& puff =
            *std::find_if(puffs.Particles().begin(), puffs.Particles().end(), [](const auto& p) { return p.IsActive; });
        puff.LifeTime = 1.0f;
        puff.Age = 0.65f;
        puffs.IsVisible = true;
        puffs.IsStopped = true;
        puffs.Simulate(0.1f);
        EXPECT_EQ(puff.TextureSlot, 8);
        // Stopped and not seen, it ends at once.
        EXPECT_TRUE(puffs.Simulate(0.1f));
    }
} // namespace PuffEmittersGlTests
