// The splash particles, over fluid cells written on a granite floor (the terrain needs a GL
// context): the bursts where something enters water or magma (all drops at once, large bursts bigger
// and faster; drops that come down on their own fluid float on its surface and the burst ends when the
// last has gone), and the pools that rain, snow and bubbling owners feed one particle at a time.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/particles/Fluid92SplashParticleSystem.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/particles/SplashBurstParticleSystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace SplashParticlesGlTests
{
    using Game::CellValue;
    using Game::SplashBurstParticleSystem;

    namespace
    {
        // Each test makes a particle system, advances it with Simulate in fixed steps and reads
        // the drops back through Particles(). The burst tests run the same checks on every entry
        // of BurstKinds, with the terrain and the Fill helper inherited from the base fixture. The
        // pool tests need no terrain: they hand a cell value straight to AddSplash or AddFlake and
        // look at the slot it filled. A burst or a buoyant pool reports its end by returning true
        // from Simulate, whereas the rain pool is asked with HasActiveParticles.
        class SplashParticlesGlTest : public GameTests::BodyWorldTest
        {
        };
    } // namespace

    namespace
    {
        // The splashes of the two fluids: how many drops, how big and fast, how long they live.
        struct BurstKind
        {
            const char* what;
            int fluid;
            // The same for small and large bursts; only size and speed are scaled.
            std::size_t count;
            // Edge length in a small burst; a large one has 1.5 times this.
            float size;
            // Upper bound in seconds, itself excluded, and not scaled for large bursts.
            float maxLife;
            // Outward speeds are measured in the horizontal plane, whatever the direction, and
            // given for a small burst.
            float minOut;
            float maxOut;
            float maxUp;
            // Returns the shared base type, so one test body can drive either fluid; the last
            // argument asks for a large burst.
            std::function<std::unique_ptr<Game::FloatingDropsParticleSystem>(Game::TerrainSubsystem*, Engine::Vector3,
                                                                             bool)>
                make;
        };

        // The table is built on the first call and lives until the program ends, so the returned
        // reference stays valid.
        const std::vector<BurstKind>& BurstKinds()
        {
            static const std::vector<BurstKind> kinds{
                {"water", GameTests::Water, 60, 0.14f, 2.5f, 0.0f, 1.5f, 5.0f,
                 [](Game::TerrainSubsystem* t, Engine::Vector3 p, bool large)
                 { return std::make_unique<SplashBurstParticleSystem>(t, p, large); }},
                {"magma", Game::Fluid92Block::Index, 40, 0.2f, 3.5f, 0.4f, 4.0f, 4.0f,
                 [](Game::TerrainSubsystem* t, Engine::Vector3 p, bool large)
                 { return std::make_unique<Game::Fluid92SplashParticleSystem>(t, p, large); }},
            };
            return kinds;
        }
    } // namespace

    TEST_F(SplashParticlesGlTest, AllDropsStartAtOnceAndALargeBurstIsBiggerAndFaster)
    {
        for (const BurstKind& kind : BurstKinds())
            for (bool large : {false, true})
            {
                SCOPED_TRACE(std::string(kind.what) + (large ? " large" : " small"));
                auto burst = kind.make(terrainSubsystem, Engine::Vector3(0.5f, 8.0f, 0.5f), large);
                // A large water burst, for example, has drops of 0.14 x 1.5 = 0.21, moving outward
                // at up to 2.25 and upward at up to 7.5.
                float scale = large ? 1.5f : 1.0f;
                // Read before any Simulate, so the constructor itself must have made all the
                // drops.
                ASSERT_EQ(burst->Particles().size(), kind.count);
                EXPECT_EQ(burst->TextureSlotsCount(), 2);
                for (const auto& drop : burst->Particles())
                {
                    EXPECT_TRUE(drop.IsActive);
                    EXPECT_EQ(drop.Position, Engine::Vector3(0.5f, 8.0f, 0.5f));
                    EXPECT_FLOAT_EQ(drop.Size.X, kind.size * scale);
                    EXPECT_GE(drop.Duration, 0.5f);
                    EXPECT_LT(drop.Duration, kind.maxLife);
                    float horizontal = std::hypot(drop.Velocity.X, drop.Velocity.Z);
                    // The small margin absorbs float rounding in the scaling and the square root.
                    // For large magma bursts the range is 0.6 to 6.0.
                    EXPECT_GE(horizontal, kind.minOut * scale - 1e-4f);
                    EXPECT_LE(horizontal, kind.maxOut * scale + 1e-4f);
                    EXPECT_GE(drop.Velocity.Y, 0.0f);
                    EXPECT_LE(drop.Velocity.Y, kind.maxUp * scale + 1e-4f);
                }
            }
    }

    TEST_F(SplashParticlesGlTest, DropsThatComeDownOnTheirFluidFloatOnItsSurfaceAndTheBurstEnds)
    {
        for (const BurstKind& kind : BurstKinds())
        {
            SCOPED_TRACE(kind.what);
            // The cast gives null for a block that is not fluid-like, and the assertion below then
            // ends the test before the pointer is used.
            const auto* fluid = dynamic_cast<const Game::FluidLikeBlock*>(Game::BlockRegistry::Block(kind.fluid));
            ASSERT_NE(fluid, nullptr);
            const float surface = 5.0f + fluid->GetLevelHeight(0); // a source's height in the cell at y 5
            // One layer of source cells, 17 by 17. The magma round overwrites the water layer of
            // the round before.
            Fill(-8, 5, -8, 8, 5, 8, CellValue::Make(kind.fluid, 0, 0));
            auto burst = kind.make(terrainSubsystem, Engine::Vector3(0.5f, surface, 0.5f), false);
            int floating = 0;
            int steps = 0;
            bool ended = false;
            // Sixty steps are 6 s, longer than either lifetime, so a burst that never ends fails
            // the check below instead of hanging. The step that reports the end is counted too,
            // because the increment runs before the condition is tested again.
            for (; steps < 60 && !ended; ++steps)
            {
                ended = burst->Simulate(0.1f);
                // A vertical speed of exactly zero is what marks a floating drop here.
                for (const auto& drop : burst->Particles())
                    if (drop.IsActive && drop.Velocity.Y == 0.0f)
                    {
                        // Counts drops per step, not distinct drops: one that floats for five
                        // steps adds five.
                        ++floating;
                        EXPECT_NEAR(drop.Position.Y, surface, 0.021f);
                    }
            }
            EXPECT_GT(floating, 0);
            // The step limit that follows comes to 27 for water and 37 for magma.
            EXPECT_TRUE(ended);
            // Every drop lives at most its longest lifetime: the step after the last one goes reports the end.
            EXPECT_LE(steps, static_cast<int>(kind.maxLife * 10.0f) + 2);
        }
    }

    TEST_F(SplashParticlesGlTest, DropsDoNotFloatOnTheOtherFluid)
    {
        // Magma drops over water (and water drops over magma) fall through the surface.
        for (const BurstKind& kind : BurstKinds())
        {
            SCOPED_TRACE(kind.what);
            int other = kind.fluid == GameTests::Water ? Game::Fluid92Block::Index : GameTests::Water;
            // Filled from y 0 up to 5, so a sinking drop has the other fluid below it and not just
            // a thin layer.
            Fill(-8, 0, -8, 8, 5, 8, CellValue::Make(other, 0, 0));
            auto burst = kind.make(terrainSubsystem, Engine::Vector3(0.5f, 5.8f, 0.5f), false);
            // Forty steps are 4 s, beyond the longest lifetime of 3.5 s, so every drop is watched
            // until it goes and the returned end can be ignored.
            for (int step = 0; step < 40; ++step)
            {
                burst->Simulate(0.1f);
                for (const auto& drop : burst->Particles())
                    EXPECT_FALSE(drop.IsActive && drop.Velocity.Y == 0.0f) << "a drop floated on the other fluid";
            }
        }
    }

    TEST_F(SplashParticlesGlTest, ARaindropOnWaterMakesAGrowingRippleAndElsewhereSometimesASpray)
    {
        Game::RainSplashParticleSystem rain;
        Engine::Color blue(200, 220, 255, 255);
        rain.AddSplash(CellValue::Make(GameTests::Water, 0, 0), blue, Engine::Vector3(1.0f, 5.8f, 1.0f));
        // A reference into the pool, so the later checks see what Simulate does to this same
        // ripple.
        const auto& ripple = rain.Particles()[0];
        ASSERT_TRUE(ripple.IsActive);
        // The ripple lies 0.05 above the point that was hit.
        EXPECT_FLOAT_EQ(ripple.Position.Y, 5.85f);
        EXPECT_EQ(ripple.Billboarding, Game::ParticleBillboarding::Horizontal);
        EXPECT_EQ(ripple.Velocity, Engine::Vector3(0.0f, 0.0f, 0.0f));
        // A step of no length shows the size at the very start of the ripple, before it has grown.
        rain.Simulate(0.0f);
        EXPECT_FLOAT_EQ(ripple.Size.X, 0.02f);
        // Copied by value, since the referenced size changes with the next steps.
        float first = ripple.Size.X;
        rain.Simulate(0.1f);
        rain.Simulate(0.1f);
        EXPECT_GT(ripple.Size.X, first);
        EXPECT_LE(ripple.Size.X, 0.09f);

        // On a solid block a droplet jumps up; in a cell of neither kind a spray about a third of the time.
        rain.AddSplash(CellValue::Make(GameTests::Granite, 0, 0), blue, Engine::Vector3(3.0f, 5.0f, 3.0f));
        // The ripple took slot 0, so the droplet is found in slot 1.
        EXPECT_GT(rain.Particles()[1].Velocity.Y, 0.6f);
        // A fresh pool keeps the ripple and the droplet out of the count. Its 150 tries equal the
        // pool's capacity, so none is refused for lack of room.
        Game::RainSplashParticleSystem air;
        for (int i = 0; i < 150; ++i)
            air.AddSplash(0, blue, Engine::Vector3(0.0f, 9.0f, 0.0f));
        int sprays = 0;
        for (const auto& splash : air.Particles())
            sprays += splash.IsActive ? 1 : 0;
        // A third of 150 is 50, with a standard deviation of about 6, so these limits lie some
        // five deviations away and chance alone hardly ever fails them.
        EXPECT_GT(sprays, 20);
        EXPECT_LT(sprays, 80);
    }

    TEST_F(SplashParticlesGlTest, AFullRainPoolDropsTheNextSplashAndAllEndInTime)
    {
        Game::RainSplashParticleSystem rain;
        // One more than the pool holds. Nothing is simulated in between, so no slot becomes free
        // and the last splash is dropped without an error.
        for (int i = 0; i < 151; ++i)
            rain.AddSplash(CellValue::Make(GameTests::Granite, 0, 0), Engine::Color(255, 255, 255, 255),
                           Engine::Vector3(0.0f, 5.0f, static_cast<float>(i)));
        int active = 0;
        for (const auto& splash : rain.Particles())
            active += splash.IsActive ? 1 : 0;
        EXPECT_EQ(active, 150);
        // After 0.4 s every splash has ended, yet no step reports the pool as finished.
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(rain.Simulate(0.1f));
        EXPECT_FALSE(rain.HasActiveParticles());
    }

    TEST_F(SplashParticlesGlTest, ASnowflakeStaysLongerOnGroundThanOnWaterAndNotAtAllOnAFlower)
    {
        Game::SnowSplashParticleSystem snow;
        Engine::Vector2 size(0.05f, 0.05f);
        snow.AddFlake(CellValue::Make(20, 0, 0), Engine::Color(255, 255, 255, 255), 3, Engine::Vector3(0, 6, 0), size);
        // A refused flake uses no slot, so the water flake added next goes into slot 0.
        EXPECT_FALSE(snow.Particles()[0].IsActive);
        snow.AddFlake(CellValue::Make(GameTests::Water, 0, 0), Engine::Color(255, 255, 255, 255), 3,
                      Engine::Vector3(0, 6, 0), size);
        snow.AddFlake(CellValue::Make(GameTests::Granite, 0, 0), Engine::Color(255, 255, 255, 255), 5,
                      Engine::Vector3(1, 5, 0), size);
        EXPECT_TRUE(snow.Particles()[0].IsActive);
        EXPECT_EQ(snow.Particles()[1].TextureSlot, 5);
        EXPECT_EQ(snow.Particles()[1].Billboarding, Game::ParticleBillboarding::Horizontal);
        // At 0.4 s the flake on water has gone while the one on granite is still there, and has
        // not moved.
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
        // The bubble is white although another colour was passed in.
        EXPECT_EQ(bubble.Color, Engine::Color(255, 255, 255, 255));
        int steps = 0;
        // Only steps that return false are counted. A life of 1 s takes 20 steps of 0.05 and one
        // of 1.5 s takes 30; the limit of 100 stops a pool that never ends.
        while (!bubbles.Simulate(0.05f) && steps < 100)
            ++steps;
        // Between 1 and 1.5 s of life, then one step more that finds nothing alive.
        EXPECT_GE(steps, 20);
        EXPECT_LE(steps, 31);
        // The slot keeps its last position after the bubble has gone, so it can still be read.
        EXPECT_GT(bubble.Position.Y, 6.0f);
    }
} // namespace SplashParticlesGlTests
