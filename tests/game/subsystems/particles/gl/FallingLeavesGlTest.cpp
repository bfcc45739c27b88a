// Falling leaves over terrain written cell by cell on a granite floor up to y 4 (the terrain needs a
// GL context): the cards' two half-axes, the fall that speeds up, the landing on the boxes of the
// block below, water and leaves on the way, the fade-in and the one landing notice.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/particles/FallingLeavesParticleSystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace FallingLeavesGlTests
{
    using Game::CellValue;
    using Game::FallingLeavesParticleSystem;
    using Game::ParticleBillboarding;

    namespace
    {
        constexpr int OakLeaves = 12;
        const int oak = CellValue::Make(OakLeaves, 0, 0);

        class FallingLeavesGlTest : public GameTests::BodyWorldTest
        {
        protected:
            // Steps of 1/60 s until the system ends (true) or the limit passes.
            bool RunToEnd(FallingLeavesParticleSystem& system, int limit = 60 * 20)
            {
                for (int i = 0; i < limit; ++i)
                    if (system.Simulate(1.0f / 60.0f))
                        return true;
                return false;
            }
            // Steps until every leaf has landed or ended; where each that landed came to lie.
            std::vector<Engine::Vector3> RunUntilLanded(FallingLeavesParticleSystem& system)
            {
                std::vector<Engine::Vector3> landed;
                std::vector<bool> done(system.Particles().size(), false);
                for (int i = 0; i < 60 * 13; ++i)
                {
                    bool falling = false;
                    for (std::size_t k = 0; k < done.size(); ++k)
                    {
                        const auto& leaf = system.Particles()[k];
                        if (done[k])
                            continue;
                        if (leaf.IsActive && leaf.Billboarding == ParticleBillboarding::Horizontal)
                        {
                            landed.push_back(leaf.Position);
                            // It lies for two seconds from its landing.
                            EXPECT_NEAR(leaf.Duration - leaf.Age, FallingLeavesParticleSystem::LieDuration,
                                        1.0f / 30.0f);
                            done[k] = true;
                        }
                        else if (!leaf.IsActive)
                            done[k] = true;
                        else
                            falling = true;
                    }
                    if (!falling)
                        break;
                    system.Simulate(1.0f / 60.0f);
                }
                return landed;
            }
        };
    } // namespace

    TEST_F(FallingLeavesGlTest, ALeafAtPhaseZeroStandsUprightAcrossItsYaw)
    {
        FallingLeavesParticleSystem system(terrainSubsystem, Engine::Point3(0, 10, 0), 1, false, nullptr, oak);
        auto& leaf = system.Particles()[0];
        ASSERT_TRUE(leaf.IsActive);
        EXPECT_EQ(leaf.Billboarding, ParticleBillboarding::Explicit);
        EXPECT_NEAR(leaf.Position.Y, 10.5f, 0.451f);
        EXPECT_GE(leaf.Size.X, 0.18f * 0.75f - 1e-6f);
        EXPECT_LE(leaf.Size.X, 0.18f + 1e-6f);
        leaf.Phase = 0.0f;
        leaf.Yaw = 0.3f;
        leaf.YawSpeed = 0.0f;
        system.Simulate(0.0f);
        EXPECT_NEAR(leaf.Rotation, std::numbers::pi_v<float> / 2.0f, 1e-6f);
        EXPECT_NEAR(leaf.AxisA.X, 0.0f, 1e-6f);
        EXPECT_NEAR(leaf.AxisA.Y, leaf.Size.X, 1e-6f);
        EXPECT_NEAR(leaf.AxisA.Z, 0.0f, 1e-6f);
        EXPECT_NEAR(leaf.AxisB.X, -leaf.Size.Y * -std::sin(0.3f), 1e-6f);
        EXPECT_NEAR(leaf.AxisB.Y, 0.0f, 1e-6f);
        EXPECT_NEAR(leaf.AxisB.Z, -leaf.Size.Y * std::cos(0.3f), 1e-6f);
    }

    TEST_F(FallingLeavesGlTest, LeavesSpeedUpOverAQuarterSecondAndLandOnTheTopOfTheBoxesBelow)
    {
        // A bottom half block at (3, 5, 3) catches leaves at half its cell's height; the granite floor
        // elsewhere at its top, y 5.
        const int half = Game::BlockRegistry::FindByName("HalfBlock24Slot3Content", true)->BlockIndex;
        terrain->WriteCellUnchecked(3, 5, 3, CellValue::Make(half, 0, 0));
        for (int cellX : {0, 3})
        {
            FallingLeavesParticleSystem system(terrainSubsystem, Engine::Point3(cellX, 9, cellX), 8, false, nullptr,
                                               oak);
            // At rest at first: in the first step of an age-0 leaf it does not move at all.
            std::vector<float> heights;
            for (const auto& leaf : system.Particles())
                heights.push_back(leaf.Position.Y);
            system.Simulate(1.0f / 60.0f);
            for (std::size_t i = 0; i < heights.size(); ++i)
                EXPECT_EQ(system.Particles()[i].Position.Y, heights[i]);
            std::vector<Engine::Vector3> landed = RunUntilLanded(system);
            EXPECT_EQ(landed.size(), 8u);
            // A leaf looks only at the cell it is in: one that drifts in over a side of the half block
            // in the step that takes it below the block's top lands on the floor, just inside that side.
            auto insideBy = [](float v) { return std::min(v - std::floor(v), std::ceil(v) - v); };
            for (const Engine::Vector3& p : landed)
            {
                bool overHalf = std::floor(p.X) == 3.0f && std::floor(p.Z) == 3.0f;
                if (overHalf && std::min(insideBy(p.X), insideBy(p.Z)) < 0.05f)
                    EXPECT_TRUE(std::abs(p.Y - 5.53f) < 1e-4f || std::abs(p.Y - 5.03f) < 1e-4f) << p.Y;
                else
                    EXPECT_NEAR(p.Y, overHalf ? 5.53f : 5.03f, 1e-4f) << p.X << ", " << p.Z;
            }
            // They lie still for two seconds, fading, and then the system ends.
            EXPECT_TRUE(RunToEnd(system, 60 * 3));
        }
    }

    TEST_F(FallingLeavesGlTest, WaterSwallowsLeavesAndOtherLeavesLetThemThrough)
    {
        // Water fills the cells under (0, 9, 0) down to the floor: every leaf ends in it.
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 1; ++z)
                for (int y = 5; y <= 7; ++y)
                    terrain->WriteCellUnchecked(x, y, z, CellValue::Make(GameTests::Water, 0, 0));
        FallingLeavesParticleSystem wet(terrainSubsystem, Engine::Point3(0, 9, 0), 8, false, nullptr, oak);
        EXPECT_TRUE(RunToEnd(wet, 60 * 6));

        // A layer of leaves at y 7 under (10, 9, 10): the leaves fall through it onto the floor.
        for (int x = 8; x <= 12; ++x)
            for (int z = 8; z <= 12; ++z)
                terrain->WriteCellUnchecked(x, 7, z, oak);
        FallingLeavesParticleSystem dry(terrainSubsystem, Engine::Point3(10, 9, 10), 8, false, nullptr, oak);
        std::vector<Engine::Vector3> landed = RunUntilLanded(dry);
        EXPECT_EQ(landed.size(), 8u);
        for (const Engine::Vector3& p : landed)
            EXPECT_NEAR(p.Y, 5.03f, 1e-4f);
    }

    TEST_F(FallingLeavesGlTest, FadingInLeavesAreInvisibleAtFirstAndTheFirstLandingIsToldOnce)
    {
        // Full light around the cell, so that the colour shows.
        for (int x = -2; x <= 2; ++x)
            for (int z = -2; z <= 2; ++z)
                for (int y = 5; y <= 12; ++y)
                    terrain->WriteCellUnchecked(x, y, z, CellValue::Make(0, 15, 0));
        int notices = 0;
        Engine::Point3 told;
        FallingLeavesParticleSystem system(
            terrainSubsystem, Engine::Point3(0, 11, 0), 6, true,
            [&](const Engine::Point3& cell)
            {
                ++notices;
                told = cell;
            },
            oak);
        system.Simulate(0.0f);
        for (const auto& leaf : system.Particles())
            EXPECT_EQ(leaf.Color.A(), 0) << "invisible at age 0";
        for (int i = 0; i < 66; ++i)
            system.Simulate(1.0f / 60.0f);
        for (const auto& leaf : system.Particles())
        {
            if (leaf.Billboarding != ParticleBillboarding::Explicit)
                continue;
            EXPECT_EQ(leaf.Color.A(), leaf.BaseColor.A()) << "fully faded in after a second";
            EXPECT_GT(leaf.Color.G(), 0);
        }
        RunUntilLanded(system);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(told, Engine::Point3(0, 11, 0));

        // A cell that holds no leaves gives leaves that fall but cannot be seen.
        FallingLeavesParticleSystem plain(terrainSubsystem, Engine::Point3(0, 11, 0), 2, false, nullptr,
                                          CellValue::Make(GameTests::Granite, 0, 0));
        for (int i = 0; i < 30; ++i)
            plain.Simulate(1.0f / 60.0f);
        for (const auto& leaf : plain.Particles())
            EXPECT_EQ(leaf.Color.A(), 0);
    }
} // namespace FallingLeavesGlTests
