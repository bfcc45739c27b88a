/*
 * Holds the newest terrain generator to a second implementation of its formulas. Both are built
 * from the same seed and settings, and their shore distance, mountain factor, height and climate
 * are compared exactly at many points. Exact comparison makes the order of random draws and of
 * float operations part of what is checked, so regrouping a sum on one side can fail a test. Other
 * tests pin recorded values, behaviour at the shore, the limits of the climate and the patch
 * density of chunks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/common/GameRandom.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/generation/GenerationWorld.h"

namespace TerrainGeneratorDTests
{
    using Game::TerrainGeneratorD;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // A NaN fails both comparisons and comes back unchanged.
        float Saturate(float x)
        {
            return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        }

        // N2(a, b; frequency, octaves, lacunarity, gain), the octave noise in the argument order of the
        // terrain formulas.
        float N2(float a, float b, float frequency, int octaves, float lacunarity, float gain, bool ridged = false)
        {
            return Game::SimplexNoise::OctavedNoise2(octaves, a, b, frequency, lacunarity, gain, ridged);
        }

        // A second, plain transcription of the newest terrain's construction and calculators, with the
        // constants written out, to hold the generator to.
        struct ReferenceD
        {
            // Noise offsets, declared in the order in which the constructor draws them.
            Engine::Vector2 T, H, M, R;
            float Scale, Amplitude, ShoreScale;
            // Empty unless the settings ask for an island.
            std::optional<Engine::Vector2> Island;
            float TemperatureShift, HumidityShift;

            ReferenceD(int seed, const Game::WorldSettings& settings)
            {
                Game::GameRandom random(seed);
                // This order fixes which draws go to which offset; swapping two entries would
                // change the whole terrain.
                Engine::Vector2* offsets[] = {&T, &H, &M, &R};
                for (Engine::Vector2* offset : offsets)
                {
                    // X and Y are drawn in separate statements, so X is certain to get the earlier
                    // value.
                    offset->X = random.Float(-3000.0f, 3000.0f);
                    offset->Y = random.Float(-3000.0f, 3000.0f);
                }
                // The settings hold an island size in other modes too, where it must be ignored.
                if (settings.TerrainGenerationMode == Game::TerrainGenerationMode::Island)
                    Island = settings.IslandSize;
                Scale = (Island ? 1.0f : 1.75f) * settings.CreationValue;
                // Without an island the largest float stands in for the extent, so the limits
                // below settle at 150 and 3. Doubling it overflows to infinity, which the upper
                // limit catches.
                float s = Island ? std::fmin(Island->X, Island->Y) : std::numeric_limits<float>::max();
                // An island whose smaller side is 50 gets amplitude 100 and scale 2. A side of 10
                // gives 20 and 0.4, the latter raised to 0.5.
                Amplitude = std::fmin(std::fmax(2.0f * s, 0.0f), 150.0f);
                ShoreScale = std::fmin(std::fmax(0.04f * s, 0.5f), 3.0f);
                TemperatureShift = settings.TemperatureOffset;
                HumidityShift = settings.HumidityOffset;
            }

            // Gives the x of the shore at a given z: a line at -200 moved by noise. A smaller
            // shore scale raises the frequency, so small islands get shorter bends.
            float LineX(float z) const
            {
                return -200.0f + Amplitude * N2(z, 0.0f, 0.005f / ShoreScale, 4, 1.95f, 1.0f);
            }
            float LineZ(float x) const
            {
                // The coordinate goes in as the second noise argument here and as the first in
                // LineX, so the two shores follow different lines through the noise.
                return -200.0f + Amplitude * N2(0.0f, x, 0.005f / ShoreScale, 4, 1.95f, 1.0f);
            }

            // Signed distance, positive on land. The smallest of the distances wins, so a point is
            // on land only when it is inside every shore line.
            float Shore(float x, float z) const
            {
                float a = x - LineX(z), b = z - LineZ(x);
                float d = a < b ? a : b;
                if (Island)
                {
                    // The opposite shores reuse the same noise 1000 further along, which keeps
                    // them from being copies of the near ones.
                    float c = (LineX(z + 1000.0f) + Island->X) - x;
                    float e = (LineZ(x + 1000.0f) + Island->Y) - z;
                    d = c < d ? c : d;
                    d = e < d ? e : d;
                }
                return d;
            }

            float Mountain(float x, float z) const
            {
                return N2(x + M.X, z + M.Y, 0.0006f / Scale, 3, 1.91f, 0.75f, true);
            }

            float Height(float x, float z) const
            {
                float d = Shore(x, z);
                // 1 up to 20 cells from the shore and 0 from 40 on, on both sides. It holds back
                // hills and plains noise near the shore.
                float near = Saturate(2.0f - 0.05f * std::fabs(d));
                // At sea the sine is negative until about 314 cells out and then positive up to
                // about 628, where it raises the floor again. Farther out this repeats.
                float shelf = Saturate(std::sin(0.01f * d));
                float v = 2.0f * N2(x + M.X, z + M.Y, 0.01f, 1, 2.0f, 0.5f) - 1.0f;
                // A square root that keeps the sign: v = -0.25 gives u = -0.5. The absolute value
                // is needed because the power of a negative number would be NaN.
                float u = (v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f)) * std::pow(std::fabs(v), 0.5f);
                // The slope varies between 0.002 and 0.01 per cell with u. At u = 0, 100 cells
                // out, the depth before the shelf is 0.6.
                float depth = Saturate(Saturate(-(0.006f + 0.004f * u) * d) - 0.85f * shelf);
                // Starts 10 cells out and is full at 30, where it removes hills and mountains.
                float deep = Saturate(Saturate(0.05f * (-d - 10.0f)) - shelf);
                float m = Mountain(x, z);
                float p1 = N2(x, z, 0.001f / Scale, 2, 2.0f, 0.5f);
                float p2 = N2(x, z, 0.0017f / Scale, 2, 4.0f, 0.7f);
                // Hills grow as m goes from 0.72 to 0.89, and mountains take over from 0.89 to 1.
                // The limits are written as differences to keep their rounding the same as the
                // generator's.
                float hills = ((1.0f - deep) * (1.0f - near)) *
                              Saturate((m - (1.0f - 0.28f)) / ((1.0f - 0.11f) - (1.0f - 0.28f)));
                float mountains = (1.0f - deep) * Saturate((m - (1.0f - 0.11f)) / (1.0f - (1.0f - 0.11f)));
                float hn = N2(x, z, 0.014f, 1, 1.93f, 0.5f);
                // Runs from 0.3975 to 0.7049, so the mountain noise gets rougher where the plains
                // noise is high and the shore is far.
                float gain = 0.75f * 0.53f + (1.33f * 0.53f - 0.75f * 0.53f) * ((1.0f - near) * p1);
                float mn = N2(x, z, 0.003f, 3, 1.98f, gain);
                // The terms are added one at a time because float addition is not associative, and
                // another grouping could change the last bit.
                float h = -50.0f * depth;
                h = h + 1.0f;
                h = h + 8.0f * ((1.0f - near) * p1);
                h = h + -6.0f * ((1.0f - near) * p2);
                // With full mountains the noise moves the ground between -110 at mn = 0 and +220
                // at mn = 1, crossing zero at one third.
                h = h + 220.0f * mountains * (1.5f * mn - 0.5f);
                h = h + 32.0f * hills * hn;
                // At the shore and seaward of it this is 1, which makes river mouths wide. Over
                // the first 30 cells inland the shore's share fades to nothing.
                float wide = Saturate(mountains + 0.5f * hills + Saturate(1.0f - d / 30.0f));
                float bed = Saturate(mountains + 0.5f * hills);
                float r = N2(x + R.X, z + R.Y, 0.001f, 4, 2.0f, 0.5f);
                // A river follows the places where r is near 0.5. With the narrow factor 80 it is
                // at full strength up to |2r - 1| = 0.00625 and gone at 0.01875; the factor 35
                // widens both.
                float river = Saturate(1.5f - (80.0f + (35.0f - 80.0f) * wide) * std::fabs(2.0f * r - 1.0f));
                float cut = h + ((-2.0f + (-4.0f - -2.0f) * bed) - h) * (1.0f * river);
                // The lower value wins, so a river can cut into land but cannot lift a sea floor
                // that already lies below its bed.
                float result = 64.0f + (h > cut ? cut : h);
                return result < 10.0f ? 10.0f : (result > 251.0f ? 251.0f : result);
            }

            // Turns noise into a level from 0 to 15, where a shift of 1 is worth one level. With n
            // = 0.5, bias 1.1 and no shift, 0.4 * 16 = 6.4 gives 6. A saturated value gives 16,
            // which the last line brings down to 15.
            static int Level(float n, float bias, float shift)
            {
                int level = static_cast<int>(Saturate((3.0f * n - bias) + shift / 16.0f) * 16.0f);
                return level < 0 ? 0 : (level > 15 ? 15 : level);
            }
            int Temperature(float x, float z) const
            {
                return Level(N2(x + T.X, z + T.Y, 0.0015f / Scale, 5, 2.0f, 0.6f), 1.1f, TemperatureShift);
            }
            int Humidity(float x, float z) const
            {
                return Level(N2(x + H.X, z + H.Y, 0.0012f / Scale, 5, 2.0f, 0.6f), 0.9f, HumidityShift);
            }
        };

        Game::WorldSettings Island(float x, float y)
        {
            Game::WorldSettings settings;
            settings.TerrainGenerationMode = Game::TerrainGenerationMode::Island;
            settings.IslandSize = Engine::Vector2(x, y);
            return settings;
        }
    } // namespace

    TEST(TerrainGeneratorD, ConstructionReadsTheWorldAndFixesItsFields)
    {
        Game::WorldSettings settings;
        settings.CreationValue = 2.0f;
        // The offset counts from 64, so the sea level checked below is 57.
        settings.SeaLevelOffset = -7;
        auto world = MakeGenerationWorld(991, settings);
        TerrainGeneratorD generator(*world.Owner);
        EXPECT_EQ(generator.TerrainSubsystem, world.Owner.get());
        EXPECT_EQ(generator.SupportBehaviour,
                  world.Container->FindSubsystem<Game::AttachedBlockBehaviourSubsystem>(true));
        EXPECT_EQ(generator.WorldSettings, world.WorldInfo->WorldSettings);
        EXPECT_EQ(generator.Seed, 991);
        EXPECT_FALSE(generator.IslandExtent);
        EXPECT_EQ(generator.Origin, Engine::Vector2(-200.0f, -200.0f));
        // The continent's factor 1.75 times the creation value 2.
        EXPECT_EQ(generator.HorizontalScale, 3.5f);
        EXPECT_EQ(generator.SeaLevel(), 57);

        // The offsets are the first eight draws of the seed, x before y.
        ReferenceD reference(991, settings);
        EXPECT_EQ(generator.TemperatureNoiseOffset, reference.T);
        EXPECT_EQ(generator.HumidityNoiseOffset, reference.H);
        EXPECT_EQ(generator.MountainNoiseOffset, reference.M);
        EXPECT_EQ(generator.RiverNoiseOffset, reference.R);

        struct Constant
        {
            float Value, Expected;
        };
        const Constant constants[] = {
            {generator.OceanSlope, 0.006f},
            {generator.OceanSlopeVariation, 0.004f},
            {generator.OceanShelfScale, 0.01f},
            {generator.DensityFloorLevel, 55.0f},
            {generator.HeightBias, 1.0f},
            {generator.HillsFraction, 0.28f},
            {generator.HillsHeight, 32.0f},
            {generator.HillsFrequency, 0.014f},
            {generator.HillsGain, 0.5f},
            {generator.MountainsHeight, 220.0f},
            {generator.MountainRangeFrequency, 0.0006f},
            {generator.MountainsFraction, 0.11f},
            {generator.RiversStrength, 1.0f},
            {generator.Density3DAmplitude, 55.0f},
            {generator.Density3DFrequency, 0.03f},
            {generator.Density3DGain, 0.5f},
            {generator.Density3DMinFactor, 0.04f},
            {generator.Density3DMountainThreshold, 0.84f},
        };
        for (std::size_t i = 0; i < std::size(constants); ++i)
            EXPECT_EQ(constants[i].Value, constants[i].Expected) << i;
        EXPECT_EQ(generator.HillsOctaves, 1);
        EXPECT_EQ(generator.Density3DOctaves, 1);
        EXPECT_TRUE(generator.FinishingStepsEnabled);
        EXPECT_TRUE(generator.BrushStepsEnabled);

        // A second generator of the same seed is the same; another seed moves every offset.
        auto sameWorld = MakeGenerationWorld(991, settings);
        TerrainGeneratorD same(*sameWorld.Owner);
        EXPECT_EQ(same.RiverNoiseOffset, generator.RiverNoiseOffset);
        auto otherWorld = MakeGenerationWorld(992, settings);
        TerrainGeneratorD other(*otherWorld.Owner);
        EXPECT_NE(other.TemperatureNoiseOffset, generator.TemperatureNoiseOffset);
    }

    TEST(TerrainGeneratorD, ShoreAmplitudeAndScaleFollowTheSmallerIslandExtent)
    {
        struct Case
        {
            Game::WorldSettings Settings;
            float Amplitude, Scale;
        };
        // Has a tiny island size but not the island mode, so its results must be those of a
        // continent.
        Game::WorldSettings continentWithOddIsland;
        continentWithOddIsland.IslandSize = Engine::Vector2(3.0f, 3.0f);
        const Case cases[] = {
            {continentWithOddIsland, 150.0f, 3.0f}, {Island(400.0f, 400.0f), 150.0f, 3.0f},
            {Island(50.0f, 300.0f), 100.0f, 2.0f},  {Island(300.0f, 50.0f), 100.0f, 2.0f},
            {Island(10.0f, 10.0f), 20.0f, 0.5f},
        };
        for (const Case& c : cases)
        {
            auto world = MakeGenerationWorld(5, c.Settings);
            TerrainGeneratorD generator(*world.Owner);
            EXPECT_EQ(generator.ShoreAmplitude, c.Amplitude);
            EXPECT_EQ(generator.ShoreScale, c.Scale);
            bool island = c.Settings.TerrainGenerationMode == Game::TerrainGenerationMode::Island;
            EXPECT_EQ(generator.IslandExtent.has_value(), island);
            EXPECT_EQ(generator.HorizontalScale, island ? 1.0f : 1.75f);
        }
    }

    TEST(TerrainGeneratorD, ConstructionNeedsTheWorldInformation)
    {
        // The last argument leaves the world information out, and construction has to fail rather
        // than continue with defaults.
        auto world = MakeGenerationWorld(1, Game::WorldSettings(), false);
        EXPECT_THROW(TerrainGeneratorD generator(*world.Owner), Engine::Exception);
    }

    TEST(TerrainGeneratorD, CalculatorsMatchAPlainTranscriptionBitForBit)
    {
        Game::WorldSettings scaled;
        scaled.CreationValue = 1.3f;
        scaled.TemperatureOffset = 3.5f;
        scaled.HumidityOffset = -2.0f;
        struct World
        {
            int Seed;
            Game::WorldSettings Settings;
        };
        // A plain continent, an island with unequal sides, and a continent with its own scale and
        // climate shifts, so that each branch of the constructor is used.
        const World worlds[] = {{12345, Game::WorldSettings()}, {-77, Island(400.0f, 250.0f)}, {2024, scaled}};
        for (const World& w : worlds)
        {
            auto world = MakeGenerationWorld(w.Seed, w.Settings);
            TerrainGeneratorD generator(*world.Owner);
            ReferenceD reference(w.Seed, w.Settings);
            // Seeding the points makes a failure come back at the same place on the next run.
            Game::GameRandom points(w.Seed);
            int mountainous = 0, atSea = 0;
            for (int i = 0; i < 3000; ++i)
            {
                // Half the points spread wide, half near the origin of the shore lines.
                float spread = i % 2 == 0 ? 6000.0f : 400.0f;
                // Every third point lies half a cell off in x, so positions between whole cells
                // are covered as well.
                float x = std::floor(points.Float(-spread, spread)) + (i % 3 == 0 ? 0.5f : 0.0f);
                float z = std::floor(points.Float(-spread, spread));
                // Asserting stops at the first difference; otherwise one wrong constant could
                // report thousands of points.
                ASSERT_EQ(generator.ShoreDistance(x, z), reference.Shore(x, z)) << x << ", " << z;
                ASSERT_EQ(generator.MountainFactor(x, z), reference.Mountain(x, z)) << x << ", " << z;
                float height = generator.SurfaceHeight(x, z);
                ASSERT_EQ(height, reference.Height(x, z)) << x << ", " << z;
                ASSERT_EQ(generator.Temperature(x, z), reference.Temperature(x, z)) << x << ", " << z;
                ASSERT_EQ(generator.Humidity(x, z), reference.Humidity(x, z)) << x << ", " << z;
                EXPECT_GE(height, 10.0f);
                EXPECT_LE(height, 251.0f);
                mountainous += generator.MountainFactor(x, z) > 0.95f ? 1 : 0;
                atSea += generator.ShoreDistance(x, z) < -40.0f ? 1 : 0;
            }
            // The points reach the mountain and the deep-sea branches of the height.
            EXPECT_GT(mountainous, 10);
            EXPECT_GT(atSea, 100);
        }
    }

    TEST(TerrainGeneratorD, RecordedValuesStayTheSame)
    {
        auto world = MakeGenerationWorld(12345);
        TerrainGeneratorD generator(*world.Owner);
        struct Point
        {
            float X, Z;
            float Shore, Mountain, Height;
            int Temperature, Humidity;
        };
        // The point (5000, 5000) shows a river at full strength: the ground is pulled to its bed
        // at -2, and 64 - 2 gives exactly 62.
        const Point points[] = {
            {0.0f, 0.0f, 125.0f, 0.955848336f, 114.924171f, 12, 14},
            {-180.0f, -150.0f, -57.7301331f, 0.771252036f, 42.2527161f, 12, 4},
            {250.5f, 90.0f, 211.020996f, 0.508490682f, 65.0698166f, 7, 11},
            {1234.0f, -4321.0f, -4199.45068f, 0.770525157f, 57.2711105f, 9, 2},
            {-2750.0f, 3100.0f, -2654.55566f, 0.956605077f, 15.7219658f, 2, 15},
            {5000.0f, 5000.0f, 5112.90967f, 0.588475585f, 62.0f, 10, 0},
            {-820.0f, 40.0f, -652.096069f, 0.990308046f, 16.6057243f, 15, 1},
        };
        ReferenceD reference(12345, Game::WorldSettings());
        for (const Point& p : points)
        {
            // Recorded from the generator after checking them against the transcription.
            EXPECT_EQ(reference.Height(p.X, p.Z), p.Height);
            EXPECT_EQ(reference.Temperature(p.X, p.Z), p.Temperature);
            EXPECT_EQ(generator.ShoreDistance(p.X, p.Z), p.Shore) << p.X << ", " << p.Z;
            EXPECT_EQ(generator.MountainFactor(p.X, p.Z), p.Mountain) << p.X << ", " << p.Z;
            EXPECT_EQ(generator.SurfaceHeight(p.X, p.Z), p.Height) << p.X << ", " << p.Z;
            EXPECT_EQ(generator.Temperature(p.X, p.Z), p.Temperature) << p.X << ", " << p.Z;
            EXPECT_EQ(generator.Humidity(p.X, p.Z), p.Humidity) << p.X << ", " << p.Z;
        }
    }

    TEST(TerrainGeneratorD, ShoreDistanceIsZeroOnTheShoreLineAndSignedAcrossIt)
    {
        auto world = MakeGenerationWorld(8);
        TerrainGeneratorD generator(*world.Owner);
        // Far along z the second shore is far behind, so the first one is the nearer. A stretch of
        // shore without mountains:
        float z = 3000.0f;
        // Below 0.89 the mountain term is zero. The limit on z keeps the search from running on
        // for ever, and the assertion after it reports that case.
        while (generator.MountainFactor(generator.ShoreLineX(z), z) >= 0.89f && z < 20000.0f)
            z += 250.0f;
        ASSERT_LT(z, 20000.0f);
        float x = generator.ShoreLineX(z);
        // The distance subtracts the same computed line from x, so the result is exactly 0 and
        // needs no tolerance.
        EXPECT_EQ(generator.ShoreDistance(x, z), 0.0f);
        EXPECT_LT(generator.ShoreDistance(x - 50.0f, z), 0.0f);
        EXPECT_GT(generator.ShoreDistance(x + 50.0f, z), 0.0f);
        // On the shore the ground lies near the sea: no hills, no plains noise, no depth.
        float height = generator.SurfaceHeight(x, z);
        // With only the bias left the ground is at 65, and a river can lower it to 62, so the
        // limits leave a little room.
        EXPECT_GE(height, 60.0f);
        EXPECT_LE(height, 66.0f);
        // Deep sea: 100 cells out the floor lies 20 to 50 cells below the sea.
        float deep = generator.SurfaceHeight(x - 100.0f, z);
        // The factor 0.2 is the least depth at 100 cells, from the gentlest slope of 0.002. The 8
        // is the most the plains noise can add, which makes the limit 63.
        EXPECT_LE(deep, 64.0f + 1.0f - 50.0f * 0.2f + 8.0f);
        EXPECT_GE(deep, 10.0f);
    }

    TEST(TerrainGeneratorD, ClimateSaturatesAtBothEnds)
    {
        Game::WorldSettings hot;
        hot.TemperatureOffset = 1000.0f;
        hot.HumidityOffset = -1000.0f;
        auto world = MakeGenerationWorld(3, hot);
        TerrainGeneratorD generator(*world.Owner);
        // A shift of 1000 adds 62.5 before saturation, far more than the noise can offset, so the
        // position no longer matters.
        for (float x = -3000.0f; x < 3000.0f; x += 371.0f)
        {
            EXPECT_EQ(generator.Temperature(x, -x), 15);
            EXPECT_EQ(generator.Humidity(x, -x), 0);
        }
        // Without shifts the whole range turns up.
        auto plainWorld = MakeGenerationWorld(3);
        TerrainGeneratorD plain(*plainWorld.Owner);
        bool seen[16] = {};
        for (float x = -20000.0f; x < 20000.0f; x += 97.0f)
            seen[plain.Temperature(x, 0.5f * x)] = true;
        EXPECT_TRUE(seen[0]);
        EXPECT_TRUE(seen[15]);
    }

    TEST(TerrainGeneratorD, IntervalAndInverseLerpHelpers)
    {
        EXPECT_EQ(TerrainGeneratorD::IntervalDistance(5.0f, 67.0f, 72.0f), 62.0f);
        EXPECT_EQ(TerrainGeneratorD::IntervalDistance(70.0f, 67.0f, 72.0f), 0.0f);
        EXPECT_EQ(TerrainGeneratorD::IntervalDistance(80.0f, 67.0f, 72.0f), 8.0f);
        // A NaN lies neither below nor above the interval, so both comparisons fail and the
        // distance is 0.
        EXPECT_EQ(TerrainGeneratorD::IntervalDistance(std::nanf(""), 67.0f, 72.0f), 0.0f);
        EXPECT_NEAR(TerrainGeneratorD::InverseLerpSaturated(0.95f, 0.89f, 1.0f), 0.5454545f, 1e-5f);
        EXPECT_EQ(TerrainGeneratorD::InverseLerpSaturated(0.5f, 0.89f, 1.0f), 0.0f);
        EXPECT_EQ(TerrainGeneratorD::InverseLerpSaturated(2.0f, 0.89f, 1.0f), 1.0f);
    }

    TEST(TerrainGeneratorD, PatchDensityIsOneValuePerChunk)
    {
        auto world = MakeGenerationWorld(4);
        TerrainGeneratorD generator(*world.Owner);
        EXPECT_EQ(generator.PatchDensity(0.0f, 0.0f), generator.PatchDensity(15.9f, 15.9f));
        // Chunks are found by rounding down: -0.5 belongs to chunk -1 together with -16.
        // Truncation would put it in chunk 0.
        EXPECT_EQ(generator.PatchDensity(-0.5f, 0.0f), generator.PatchDensity(-16.0f, 15.0f));
        // The value of chunk (cx, cz) from its hash bonus and noise.
        int differing = 0;
        for (int cx = -20; cx < 20; ++cx)
        {
            int cz = 3 - cx;
            // The hash is made unsigned because the remainder of a negative number would be
            // negative and pass the test below 300 too often.
            uint32_t h = static_cast<uint32_t>(Engine::MathHelpers::Hash(cx + cz * 1000));
            float bonus = h % 1000 < 300 ? 0.6f : 0.0f;
            float n = N2(static_cast<float>(cx), static_cast<float>(cz), 0.1f, 2, 2.0f, 0.5f);
            // Noise from 0.25 to 0.45 covers the range 0 to 1. With the bonus, noise of 0.33 is
            // already enough: 0.4 + 0.6 = 1.
            float expected = Saturate((n - 0.25f) / 0.2f + bonus);
            // The offset of 7.25 shows that the noise is read at the chunk's coordinates and not
            // at the position itself.
            EXPECT_EQ(generator.PatchDensity(16.0f * cx + 7.25f, 16.0f * cz), expected) << cx;
            differing +=
                generator.PatchDensity(16.0f * cx, 16.0f * cz) != generator.PatchDensity(16.0f * cx + 16.0f, 16.0f * cz)
                    ? 1
                    : 0;
        }
        // Guards against a density that is the same everywhere, which the two equalities at the
        // start would accept.
        EXPECT_GT(differing, 5);
    }
} // namespace TerrainGeneratorDTests
