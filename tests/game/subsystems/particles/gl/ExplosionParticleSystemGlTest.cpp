// The smoke of explosions: one puff per cell, refreshed in place, fading and rising by its strength,
// and a fixed pool that the strongest puffs win when it runs out.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/subsystems/particles/ExplosionParticleSystem.h"
#include "tests/game/support/WorldGlTest.h"

namespace ExplosionParticleSystemGlTests
{
    using namespace Game;
    using Engine::Point3;

    namespace
    {
        class ExplosionParticleSystemGlTest : public GameTests::WorldGlTest
        {
        protected:
            ExplosionParticle* PuffAt(ExplosionParticleSystem& smoke, const Point3& cell)
            {
                for (ExplosionParticle& p : smoke.Particles())
                    if (p.IsActive && std::abs(p.Position.X - (static_cast<float>(cell.X) + 0.5f)) <= 0.2f &&
                        std::abs(p.Position.Y - (static_cast<float>(cell.Y) + 0.5f)) <= 0.2f &&
                        std::abs(p.Position.Z - (static_cast<float>(cell.Z) + 0.5f)) <= 0.2f)
                        return &p;
                return nullptr;
            }
        };
    } // namespace

    TEST_F(ExplosionParticleSystemGlTest, ACellHasOnePuffThatASecondBlastRefreshes)
    {
        ExplosionParticleSystem smoke;
        EXPECT_EQ(smoke.FreeCount(), 2000u);
        smoke.AddParticle(Point3(3, 4, 5), 0.4f);
        ExplosionParticle* first = PuffAt(smoke, Point3(3, 4, 5));
        ASSERT_NE(first, nullptr);
        smoke.AddParticle(Point3(3, 4, 5), 0.9f);
        EXPECT_EQ(smoke.ActiveCount(), 1);
        EXPECT_EQ(smoke.FreeCount(), 1999u);
        EXPECT_EQ(PuffAt(smoke, Point3(3, 4, 5)), first);
        EXPECT_FLOAT_EQ(first->Strength, 0.9f);
        EXPECT_GE(first->Size.X, 0.6f);
        EXPECT_LT(first->Size.X, 0.9f);
        EXPECT_EQ(first->Size.X, first->Size.Y);
    }

    TEST_F(ExplosionParticleSystemGlTest, APuffFadesRisesAndComesBackForItsCell)
    {
        ExplosionParticleSystem smoke;
        smoke.AddParticle(Point3(0, 10, 0), 0.5f);
        ExplosionParticle* puff = PuffAt(smoke, Point3(0, 10, 0));
        ASSERT_NE(puff, nullptr);
        // Half strength: frame 2 (0.5 * 5.4 = 2.7), rising at 2 * 0.25 = 0.5 cells per second.
        float y = puff->Position.Y;
        smoke.Simulate(0.0f);
        EXPECT_EQ(puff->TextureSlot, 2);
        smoke.Simulate(0.01f);
        EXPECT_NEAR(puff->Position.Y - y, 0.5f * 0.01f, 1e-4f);
        // It lives strength * 2.5 seconds and then goes back to the pool, leaving the system idle.
        for (int i = 0; i < 130; ++i)
            smoke.Simulate(0.01f);
        EXPECT_FALSE(puff->IsActive);
        EXPECT_EQ(smoke.FreeCount(), 2000u);
        smoke.Simulate(0.01f);
        EXPECT_TRUE(smoke.IsEmpty());
        // The same cell gets the same record again.
        smoke.AddParticle(Point3(0, 10, 0), 1.0f);
        EXPECT_TRUE(puff->IsActive);
        EXPECT_FALSE(smoke.IsEmpty());
        EXPECT_EQ(smoke.FreeCount(), 1999u);
    }

    TEST_F(ExplosionParticleSystemGlTest, AFullPoolGivesWayOnlyToStrongerPuffs)
    {
        ExplosionParticleSystem smoke;
        for (int i = 0; i < 2000; ++i)
            smoke.AddParticle(Point3(i % 50, i / 50, 0), 0.5f);
        EXPECT_EQ(smoke.FreeCount(), 0u);
        EXPECT_EQ(smoke.ActiveCount(), 2000);
        // A weaker puff finds nobody to replace.
        smoke.AddParticle(Point3(100, 100, 100), 0.3f);
        EXPECT_EQ(PuffAt(smoke, Point3(100, 100, 100)), nullptr);
        // A stronger one takes over one of five random records.
        smoke.AddParticle(Point3(100, 100, 100), 0.9f);
        EXPECT_NE(PuffAt(smoke, Point3(100, 100, 100)), nullptr);
        EXPECT_EQ(smoke.ActiveCount(), 2000);
        // Every record keeps its place in or out of the free list as puffs die.
        for (int i = 0; i < 300; ++i)
            smoke.Simulate(0.01f);
        EXPECT_EQ(smoke.ActiveCount(), 0);
        EXPECT_EQ(smoke.FreeCount(), 2000u);
        for (int i = 0; i < 2000; ++i)
            smoke.AddParticle(Point3(i % 50, i / 50, 7), 1.0f);
        EXPECT_EQ(smoke.ActiveCount(), 2000);
        EXPECT_EQ(smoke.FreeCount(), 0u);
    }
} // namespace ExplosionParticleSystemGlTests
