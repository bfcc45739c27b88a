// The splash particles, over water cells written on a granite floor (the terrain needs a GL
// context): the burst where something enters water (60 drops at once, large bursts bigger and
// faster; drops that come down on the water float on its surface and the burst ends when the last
// has gone), and the pools that rain, snow and bubbling owners feed one particle at a time.

#include <gtest/gtest.h>

#include <cmath>

#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/particles/SplashBurstParticleSystem.h"
#include "tests/game/components/BodyTestWorld.h"

using Game::CellValue;
using Game::SplashBurstParticleSystem;

namespace
{
    class SplashParticlesGlTest : public GameTests::BodyWorldTest
    {
    };
} // namespace

TEST_F(SplashParticlesGlTest, AllDropsStartAtOnceAndALargeBurstIsBiggerAndFaster)
{
    for (bool large : {false, true})
    {
        SCOPED_TRACE(large);
        SplashBurstParticleSystem burst(terrainSubsystem, Engine::Vector3(0.5f, 8.0f, 0.5f), large);
        float scale = large ? 1.5f : 1.0f;
        ASSERT_EQ(burst.Particles().size(), 60u);
        EXPECT_EQ(burst.TextureSlotsCount(), 2);
        for (const auto& drop : burst.Particles())
        {
            EXPECT_TRUE(drop.IsActive);
            EXPECT_FLOAT_EQ(drop.Size.X, 0.14f * scale);
            EXPECT_GE(drop.Duration, 0.5f);
            EXPECT_LT(drop.Duration, 2.5f);
            float horizontal = std::hypot(drop.Velocity.X, drop.Velocity.Z);
            EXPECT_LE(horizontal, 1.5f * scale + 1e-4f);
            EXPECT_GE(drop.Velocity.Y, 0.0f);
            EXPECT_LE(drop.Velocity.Y, 5.0f * scale + 1e-4f);
        }
    }
}

TEST_F(SplashParticlesGlTest, DropsThatComeDownOnWaterFloatOnItsSurfaceAndTheBurstEnds)
{
    const float surface = 5.0f + 0.875f; // a water source's height in the cell at y 5
    Fill(-8, 5, -8, 8, 5, 8, CellValue::Make(GameTests::Water, 0, 0));
    SplashBurstParticleSystem burst(terrainSubsystem, Engine::Vector3(0.5f, surface, 0.5f), false);
    int floating = 0;
    int steps = 0;
    bool ended = false;
    for (; steps < 40 && !ended; ++steps)
    {
        ended = burst.Simulate(0.1f);
        for (const auto& drop : burst.Particles())
            if (drop.IsActive && drop.Velocity.Y == 0.0f)
            {
                ++floating;
                EXPECT_NEAR(drop.Position.Y, surface, 0.021f);
            }
    }
    EXPECT_GT(floating, 0);
    EXPECT_TRUE(ended);
    // Every drop lives at most 2.5 s: the step after the last one goes reports the end.
    EXPECT_LE(steps, 27);
}

TEST_F(SplashParticlesGlTest, ARaindropOnWaterMakesAGrowingRippleAndElsewhereSometimesASpray)
{
    Game::RainSplashParticleSystem rain;
    Engine::Color blue(200, 220, 255, 255);
    rain.AddSplash(CellValue::Make(GameTests::Water, 0, 0), blue, Engine::Vector3(1.0f, 5.8f, 1.0f));
    const auto& ripple = rain.Particles()[0];
    ASSERT_TRUE(ripple.IsActive);
    EXPECT_FLOAT_EQ(ripple.Position.Y, 5.85f);
    EXPECT_EQ(ripple.Billboarding, Game::ParticleBillboarding::Horizontal);
    EXPECT_EQ(ripple.Velocity, Engine::Vector3(0.0f, 0.0f, 0.0f));
    rain.Simulate(0.0f);
    EXPECT_FLOAT_EQ(ripple.Size.X, 0.02f);
    float first = ripple.Size.X;
    rain.Simulate(0.1f);
    rain.Simulate(0.1f);
    EXPECT_GT(ripple.Size.X, first);
    EXPECT_LE(ripple.Size.X, 0.09f);

    // On a solid block a droplet jumps up; in a cell of neither kind a spray about a third of the time.
    rain.AddSplash(CellValue::Make(GameTests::Granite, 0, 0), blue, Engine::Vector3(3.0f, 5.0f, 3.0f));
    EXPECT_GT(rain.Particles()[1].Velocity.Y, 0.6f);
    Game::RainSplashParticleSystem air;
    for (int i = 0; i < 150; ++i)
        air.AddSplash(0, blue, Engine::Vector3(0.0f, 9.0f, 0.0f));
    int sprays = 0;
    for (const auto& splash : air.Particles())
        sprays += splash.IsActive ? 1 : 0;
    EXPECT_GT(sprays, 20);
    EXPECT_LT(sprays, 80);
}

TEST_F(SplashParticlesGlTest, AFullRainPoolDropsTheNextSplashAndAllEndInTime)
{
    Game::RainSplashParticleSystem rain;
    for (int i = 0; i < 151; ++i)
        rain.AddSplash(CellValue::Make(GameTests::Granite, 0, 0), Engine::Color(255, 255, 255, 255),
                       Engine::Vector3(0.0f, 5.0f, static_cast<float>(i)));
    int active = 0;
    for (const auto& splash : rain.Particles())
        active += splash.IsActive ? 1 : 0;
    EXPECT_EQ(active, 150);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(rain.Simulate(0.1f));
    EXPECT_FALSE(rain.HasActiveParticles());
}

TEST_F(SplashParticlesGlTest, ASnowflakeStaysLongerOnGroundThanOnWaterAndNotAtAllOnAFlower)
{
    Game::SnowSplashParticleSystem snow;
    Engine::Vector2 size(0.05f, 0.05f);
    snow.AddFlake(CellValue::Make(20, 0, 0), Engine::Color(255, 255, 255, 255), 3, Engine::Vector3(0, 6, 0), size);
    EXPECT_FALSE(snow.Particles()[0].IsActive);
    snow.AddFlake(CellValue::Make(GameTests::Water, 0, 0), Engine::Color(255, 255, 255, 255), 3,
                  Engine::Vector3(0, 6, 0), size);
    snow.AddFlake(CellValue::Make(GameTests::Granite, 0, 0), Engine::Color(255, 255, 255, 255), 5,
                  Engine::Vector3(1, 5, 0), size);
    EXPECT_TRUE(snow.Particles()[0].IsActive);
    EXPECT_EQ(snow.Particles()[1].TextureSlot, 5);
    EXPECT_EQ(snow.Particles()[1].Billboarding, Game::ParticleBillboarding::Horizontal);
    for (int i = 0; i < 4; ++i)
        snow.Simulate(0.1f);
    EXPECT_FALSE(snow.Particles()[0].IsActive);
    EXPECT_TRUE(snow.Particles()[1].IsActive);
    EXPECT_EQ(snow.Particles()[1].Position, Engine::Vector3(1, 5, 0));
}

TEST_F(SplashParticlesGlTest, ABuoyantPoolFedOnceRisesAndEndsWhenItsBubbleHasGone)
{
    Game::BuoyantParticleSystem bubbles(Engine::Vector3(0, 6, 0), Engine::Vector3(0, 1, 0));
    bubbles.AddParticle(Engine::Color(120, 200, 255, 255));
    const auto& bubble = bubbles.Particles()[0];
    EXPECT_EQ(bubble.Color, Engine::Color(255, 255, 255, 255));
    int steps = 0;
    while (!bubbles.Simulate(0.05f) && steps < 100)
        ++steps;
    // Between 1 and 1.5 s of life, then one step more that finds nothing alive.
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 31);
    EXPECT_GT(bubble.Position.Y, 6.0f);
}
