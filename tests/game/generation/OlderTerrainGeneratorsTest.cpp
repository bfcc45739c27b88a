/*
 * Checks terrain generators A, B and C against constants, formulas and random draws written out by
 * hand, with D as the yardstick for B and C. The tests build a world from a fixed seed and
 * settings, construct the generators on its terrain subsystem, then read their fields or call
 * their calculators. A also depends on the creation format version, so its tests walk through
 * versions that select different parameter sets. Expected offsets come from replaying the random
 * source, so the number and order of draws matter as much as the seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/common/SimplexNoise.h"
#include "game/generation/LegacyRandom.h"
#include "game/generation/PlatformRandom.h"
#include "game/generation/TerrainGeneratorA.h"
#include "game/generation/TerrainGeneratorB.h"
#include "game/generation/TerrainGeneratorC.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/generation/GenerationWorld.h"

namespace OlderTerrainGeneratorsTests
{
    using Game::ContentGeneratorKind;
    using Game::TerrainGeneratorA;
    using Game::TerrainGeneratorB;
    using Game::TerrainGeneratorC;
    using Game::TerrainGeneratorD;
    using Game::WorldSettings;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // Sets the creation format version alone, the text by which A picks its parameter set. The
        // other settings keep their defaults until the caller changes them.
        WorldSettings Versioned(std::string version)
        {
            WorldSettings settings;
            settings.CreationFormatVersion = std::move(version);
            return settings;
        }
    } // namespace

    TEST(OlderTerrainGenerators, BAndCShareTheNewestLayoutWithTheirOwnConstants)
    {
        WorldSettings settings;
        // With a value of 2 the horizontal scale comes out as 3.5 for D and C but 3.0 for B.
        settings.CreationValue = 2.0f;
        auto world = MakeGenerationWorld(4242, settings);
        TerrainGeneratorD d(*world.Owner);
        TerrainGeneratorC c(*world.Owner);
        TerrainGeneratorB b(*world.Owner);
        struct Case
        {
            // B and C convert to D here, so one loop can read all three through the same type.
            // Each must still report its own kind when asked through a reference to D.
            const TerrainGeneratorD* Generator;
            ContentGeneratorKind Kind;
            float Scale, Hills, Mountains;
        };
        for (const Case& k : {Case{&d, ContentGeneratorKind::D, 3.5f, 0.28f, 0.11f},
                              Case{&c, ContentGeneratorKind::C, 3.5f, 0.30f, 0.13f},
                              Case{&b, ContentGeneratorKind::B, 3.0f, 0.32f, 0.15f}})
        {
            const TerrainGeneratorD& g = *k.Generator;
            EXPECT_EQ(g.Version(), k.Kind);
            EXPECT_EQ(g.HorizontalScale, k.Scale);
            EXPECT_EQ(g.HillsFraction, k.Hills);
            EXPECT_EQ(g.MountainsFraction, k.Mountains);
            // The same seed draws the same offsets and origin in all three.
            EXPECT_EQ(g.Origin, d.Origin);
            EXPECT_EQ(g.TemperatureNoiseOffset, d.TemperatureNoiseOffset);
            EXPECT_EQ(g.RiverNoiseOffset, d.RiverNoiseOffset);
            EXPECT_EQ(g.DensityFloorLevel, 55.0f);
            EXPECT_EQ(g.SeaLevel(), 64);
        }
        // C differs from D only in its constants: hills, mountains and river banks move the ground
        // somewhere in a wide window, and the climate (no constant of its own) stays the same.
        int differences = 0;
        // The strides give 109 by 98 columns, 10682 in all. Neither stride is a multiple of 16, so
        // the samples do not keep landing on the same spot within a chunk.
        for (int x = -2000; x < 2000; x += 37)
            for (int z = -2000; z < 2000; z += 41)
            {
                float fx = static_cast<float>(x), fz = static_cast<float>(z);
                differences += c.SurfaceHeight(fx, fz) != d.SurfaceHeight(fx, fz) ? 1 : 0;
                // An ASSERT ends the test at the first column that differs, where an EXPECT could
                // report thousands of them.
                ASSERT_EQ(c.Temperature(fx, fz), d.Temperature(fx, fz));
                ASSERT_EQ(c.MountainFactor(fx, fz), d.MountainFactor(fx, fz));
            }
        EXPECT_GT(differences, 0);
    }

    TEST(OlderTerrainGenerators, TheOldestChoosesItsParameterSetByVersion)
    {
        struct Case
        {
            std::string Version;
            int Set;
            float Hills, Mountains, Amplitude, Exponent, Floor, Mix;
        };
        // The versions 1.28 and 1.29 pin the step from set 2 to set 3, and the empty version
        // stands for set 1. A change to how versions are compared shows up in these rows first.
        const Case cases[] = {
            {"", 1, 13.0f, 56.0f, 13.0f, 0.5f, 57.0f, 1.0f},
            {"1.00", 2, 10.0f, 50.0f, 24.0f, 0.3f, 57.0f, 1.0f},
            {"1.28", 2, 10.0f, 50.0f, 24.0f, 0.3f, 57.0f, 1.0f},
            {"1.29", 3, 8.0f, 85.0f, 35.0f, 0.3f, 55.0f, 2.0f},
        };
        for (const Case& c : cases)
        {
            WorldSettings settings = Versioned(c.Version);
            // Lets the scale check below tell the sets apart: set 3 turns this value into a
            // horizontal scale of 3.0, while sets 1 and 2 stay at 1.0.
            settings.CreationValue = 2.0f;
            auto world = MakeGenerationWorld(-77, settings);
            TerrainGeneratorA a(*world.Owner);
            EXPECT_EQ(a.Version(), ContentGeneratorKind::A);
            EXPECT_EQ(a.ParameterSet, c.Set) << c.Version;
            EXPECT_EQ(a.HillsHeight, c.Hills) << c.Version;
            EXPECT_EQ(a.MountainsHeight, c.Mountains) << c.Version;
            EXPECT_EQ(a.Density3DAmplitude, c.Amplitude) << c.Version;
            EXPECT_EQ(a.Density3DExponent, c.Exponent) << c.Version;
            EXPECT_EQ(a.DensityFloorLevel, c.Floor) << c.Version;
            EXPECT_EQ(a.SurfaceMixFactor, c.Mix) << c.Version;
            EXPECT_EQ(a.Density3DHeightOffset, c.Set == 1 ? 3.0f : 0.0f);
            EXPECT_EQ(a.RiversStrength, c.Set == 3 ? 1.0f : 0.0f);
            EXPECT_EQ(a.MountainsFraction, 0.15f);
            // The new climate comes with set 3 only. The climate test below relies on this flag to
            // decide which bounds to expect.
            EXPECT_EQ(a.NewClimate, c.Set == 3);
            if (c.Set < 3)
            {
                // The corner comes from the platform source seeded 100 above the world's seed.
                Game::PlatformRandom platform(-77 + 100);
                // X is drawn before Y, in statements of their own: as arguments of one constructor
                // call their order of evaluation would not be guaranteed, and the two could swap.
                float x = platform.Float(2000.0f, 4000.0f);
                float y = platform.Float(2000.0f, 4000.0f);
                EXPECT_EQ(a.Origin, Engine::Vector2(x, y));
                EXPECT_EQ(a.TemperatureNoiseOffset, Engine::Vector2(1000.0f, 1000.0f));
                EXPECT_EQ(a.MountainNoiseOffset, Engine::Vector2(0.0f, 0.0f));
                EXPECT_EQ(a.HorizontalScale, 1.0f) << "the terrain scale is not read";
                EXPECT_EQ(a.ShoreAmplitude, 100.0f);
                EXPECT_EQ(a.ShoreScale, 1.0f);
            }
            else
            {
                // Two empty-range draws for the corner advance the source before the offsets.
                Game::LegacyRandom legacy(-77);
                legacy.Next();
                legacy.Next();
                // These are the third and fourth draws from the seed. Without the two skipped ones
                // above, both offsets would come out different.
                float tx = legacy.Float(-2000.0f, 2000.0f);
                float ty = legacy.Float(-2000.0f, 2000.0f);
                EXPECT_EQ(a.Origin, Engine::Vector2(-100.0f, -100.0f));
                EXPECT_EQ(a.TemperatureNoiseOffset, Engine::Vector2(tx, ty));
                EXPECT_EQ(a.HorizontalScale, 3.0f);
                EXPECT_EQ(a.ShoreAmplitude, 150.0f);
                EXPECT_EQ(a.ShoreScale, 3.0f);
            }
        }
    }

    // The order matters for raw levels outside the range. With a shift of 8, a raw level of -10
    // clamped first becomes 0 and then 8; shifted first it becomes -2 and then clamps to 0.
    TEST(OlderTerrainGenerators, TheOldClimateShiftsAfterTheClampAndTheNewBefore)
    {
        // Half the range (8 levels) up: the old formulas never go below 8, the new ones still reach 0.
        for (const char* version : {"", "1.29"})
        {
            WorldSettings settings = Versioned(version);
            settings.TemperatureOffset = 8.0f;
            settings.HumidityOffset = 8.0f;
            auto world = MakeGenerationWorld(3, settings);
            TerrainGeneratorA a(*world.Owner);
            // The extremes start at the opposite ends of the range 0 to 15, so the samples pull
            // them apart. Temperature and humidity share them, which means that one value of
            // either kind below 8 is enough to fail the old formulas.
            int lowest = 15, highest = 0;
            for (int x = -6000; x < 6000; x += 97)
                for (int z = -6000; z < 6000; z += 89)
                {
                    int t = a.Temperature(static_cast<float>(x), static_cast<float>(z));
                    int h = a.Humidity(static_cast<float>(x), static_cast<float>(z));
                    lowest = std::min({lowest, t, h});
                    highest = std::max({highest, t, h});
                }
            EXPECT_EQ(highest, 15) << version;
            if (a.NewClimate)
                EXPECT_LT(lowest, 8);
            else
                EXPECT_EQ(lowest, 8);
        }
    }

    TEST(OlderTerrainGenerators, TheOldestCalculatorsFollowTheirFormulas)
    {
        auto world = MakeGenerationWorld(555, Versioned("1.29"));
        TerrainGeneratorA a(*world.Owner);
        // Passes its arguments on unchanged and in the same order, only to keep the formulas below
        // short.
        auto n2 = [](int octaves, float x, float z, float f, float l, float g)
        { return Game::SimplexNoise::OctavedNoise2(octaves, x, z, f, l, g); };
        for (float x : {-3000.0f, -120.0f, 0.0f, 77.0f, 2500.0f})
            for (float z : {-900.0f, -100.0f, 33.0f, 1800.0f})
            {
                // The ridge taken from the plain octave sum.
                float n = n2(3, x + a.MountainNoiseOffset.X, z + a.MountainNoiseOffset.Y, 0.0015f / 1.5f, 1.91f, 0.75f);
                // The ridge peaks where the noise is 0.5 and falls to 0 at noise 0 or 1; noise 0.4
                // gives 1 - 0.2 = 0.8. The comparison has no tolerance, so even a reordering of
                // the arithmetic in the generator can fail it.
                EXPECT_EQ(a.MountainFactor(x, z), 1.0f - std::fabs(2.0f * n - 1.0f));
                float t =
                    n2(5, x + a.TemperatureNoiseOffset.X, z + a.TemperatureNoiseOffset.Y, 0.0015f / 1.5f, 2.0f, 0.7f);
                // Noise from 0.4 to 0.65 spans the whole range. Noise 0.5 gives 0.4 * 16 = 6.4,
                // hence level 6, while 0.65 and above reach 16, which the cap in the next line
                // brings down to 15.
                float level = std::fmin(std::fmax(4.0f * t - 1.6f, 0.0f), 1.0f) * 16.0f;
                EXPECT_EQ(a.Temperature(x, z), std::min(static_cast<int>(level), 15));
                float h = a.SurfaceHeight(x, z);
                EXPECT_GE(h, 10.0f);
                EXPECT_LE(h, 251.0f);
            }
        // The displacement grows from the mountain factor 0.8 and fades over five levels below the
        // surface (shifted by the height offset); the floor term pushes below the floor level.
        float x = 10.0f, z = 20.0f;
        EXPECT_EQ(a.ShapeDensity(x, 100.0f, z, 100.0f, 0.5f), 0.0f) << "at the surface: no displacement";
        // Far above the surface only the distance counts: 100 - 200 = -100. The factor 0.99 is
        // past 0.8 but adds nothing at this height, and y = 200 is well over the floor level of
        // 55.
        EXPECT_EQ(a.ShapeDensity(x, 200.0f, z, 100.0f, 0.99f), -100.0f);
        // The distance to the surface is 30 - 40 = -10. The floor level of this version is 55, so
        // y = 40 lies 15 below it and gains 4 * 15 = 60, for a density of 50.
        EXPECT_EQ(a.ShapeDensity(x, 40.0f, z, 30.0f, 0.1f), -10.0f + 4.0f * 15.0f);
    }

    TEST(OlderTerrainGenerators, OldestSandyColumnsAndThinnerLayersAreItsOwn)
    {
        // A world of each version makes whole chunks of air, water and the three ground contents only.
        for (const char* version : {"", "1.10", "1.29"})
        {
            auto world = MakeGenerationWorld(12, Versioned(version));
            TerrainGeneratorA a(*world.Owner);
            // Cell coordinates become chunk coordinates by dividing by 16. The cast and the
            // division both truncate toward zero, so -100 gives chunk -6, which starts at -96:
            // near the corner rather than on it. The chunk gets a null first argument, so both
            // passes have to manage with that.
            Game::TerrainChunk chunk(nullptr, static_cast<int>(a.Origin.X) / 16, static_cast<int>(a.Origin.Y) / 16);
            a.GenerateChunkPass1(chunk);
            a.GenerateChunkPass2(chunk);
            // Marks which contents occur, and is read only after both passes have run, so neither
            // may leave some other content behind.
            bool seen[1024] = {};
            for (int value : chunk.Cells)
                seen[value] = true;
            for (int content = 0; content < 1024; ++content)
                if (seen[content])
                {
                    EXPECT_TRUE(content == 0 || content == 3 || content == 4 || content == 18 || content == 67)
                        << version << ": " << content;
                }
            // Without this check a chunk of nothing but air and water would pass the loop above.
            EXPECT_TRUE(seen[3] || seen[4]) << version << ": ground near the corner";
        }
    }
} // namespace OlderTerrainGeneratorsTests
