/*
 * Checks the flat land generator against numbers worked out by hand: the shore fixed by its
 * constructor, the climate, the contents of columns, the shore distance, the spawn point and the
 * fluid tops. Apart from the fluid test, which calls a static method on a chunk filled by hand,
 * the tests build a world from a seed and settings, construct a generator from its Owner, and then
 * query it or let it fill a chunk. Where FlatShapeFactor is 0 the shore noise is gone and exact
 * distances can be expected; with noise the tests check ranges instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/generation/FlatTerrainGenerator.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldFormatVersions.h"
#include "tests/game/generation/GenerationWorld.h"

namespace FlatTerrainGeneratorTests
{
    using Game::CellValue;
    using Game::FlatTerrainGenerator;
    using Game::TerrainChunk;
    using Game::TerrainGenerationMode;
    using Game::WorldSettings;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // Sets the version explicitly because the corner of the coast depends on it: an empty
        // version moves it from -199 to 2001. The other settings keep their defaults until a test
        // overrides them.
        WorldSettings FlatSettings(TerrainGenerationMode mode = TerrainGenerationMode::FlatContinent)
        {
            WorldSettings settings;
            settings.TerrainGenerationMode = mode;
            settings.CreationFormatVersion =
                std::string(Game::WorldFormatVersions::Text(Game::WorldFormatVersions::Current));
            return settings;
        }

        // Contents of a column from y 0 up, run-length: (content, count) pairs.
        std::vector<std::pair<int, int>> Runs(const TerrainChunk& chunk, int x, int z)
        {
            // A cell equal to the one below it lengthens the last run, so neighbouring runs differ
            // in content and the counts of a column add up to 256, as in 2 + 62 + 1 + 191.
            std::vector<std::pair<int, int>> runs;
            for (int y = 0; y < 256; ++y)
            {
                int content = chunk.ReadCellContentLocal(x, y, z);
                if (!runs.empty() && runs.back().first == content)
                    ++runs.back().second;
                else
                    runs.emplace_back(content, 1);
            }
            return runs;
        }

        using RunList = std::vector<std::pair<int, int>>;
    } // namespace

    TEST(FlatTerrainGenerator, ConstructorFixesTheShoreFromTheSettings)
    {
        auto world = MakeGenerationWorld(77, FlatSettings());
        FlatTerrainGenerator generator(*world.Owner);
        // The defaults: amplitude 100, frequency 0.0075, six octaves, the corner at -199.
        EXPECT_EQ(generator.ShoreAmplitude.X, 100.0f);
        EXPECT_EQ(generator.ShoreAmplitude.Y, 100.0f);
        EXPECT_EQ(generator.ShoreFrequency.X, 0.0075f);
        EXPECT_EQ(generator.ShoreOctaves.X, 6.0f);
        EXPECT_EQ(generator.ShoreOctaves.Y, 6.0f);
        EXPECT_EQ(generator.Origin.X, -199.0f);
        EXPECT_FALSE(generator.IslandExtent);
        // The range is half open: -2000 itself is allowed, 2000 is not.
        for (float offset : generator.ShoreNoiseOffsets)
        {
            EXPECT_GE(offset, -2000.0f);
            EXPECT_LT(offset, 2000.0f);
        }
        EXPECT_EQ(generator.SeaLevel(), 64);
        // Flat land has no mountain share, so the height is the terrain level itself, 64, which is
        // also the sea level while no offset is set.
        EXPECT_EQ(generator.MountainFactor(3.0f, 4.0f), 0.0f);
        EXPECT_EQ(generator.SurfaceHeight(3.0f, 4.0f), 64.0f);

        // Versions before format 29 put the corner at 2001; format 29 itself does not.
        struct Case
        {
            std::string Version;
            float Origin;
        };
        for (const Case& c : {Case{"", 2001.0f}, Case{"1.28", 2001.0f}, Case{"1.29", -199.0f}, Case{"1.30", -199.0f}})
        {
            WorldSettings settings = FlatSettings();
            settings.CreationFormatVersion = c.Version;
            auto other = MakeGenerationWorld(77, settings);
            EXPECT_EQ(FlatTerrainGenerator(*other.Owner).Origin.Y, c.Origin) << c.Version;
        }

        // A small island: amplitude from four times its extent, up to 400.
        WorldSettings island = FlatSettings(TerrainGenerationMode::FlatIsland);
        // The two sides fall on either side of the limit: 4 * 50 = 200 is kept, while 4 * 300 =
        // 1200 is cut to 400.
        island.IslandSize = Engine::Vector2(50.0f, 300.0f);
        island.FlatShapeFactor = 1.0f;
        auto islandWorld = MakeGenerationWorld(77, island);
        FlatTerrainGenerator islandGenerator(*islandWorld.Owner);
        ASSERT_TRUE(islandGenerator.IslandExtent);
        EXPECT_EQ(islandGenerator.ShoreAmplitude.X, 200.0f);
        EXPECT_EQ(islandGenerator.ShoreAmplitude.Y, 400.0f);
        EXPECT_EQ(islandGenerator.ShoreFrequency.X, 1.0f / 200.0f);
    }

    TEST(FlatTerrainGenerator, ClimateShiftsAreTruncatedBeforeTheBase)
    {
        struct Case
        {
            float Shift;
            int Level;
        };
        // The base is 12 and results stay within 0 to 15. The shift -2.9 tells the order of steps:
        // truncated first it gives 12 - 2 = 10, while truncating the sum 9.1 would give 9. The
        // huge shifts don't fit an int, and converting such a float is undefined in C++, so they
        // have to be bounded before the cast to give 15 and 0.
        for (const Case& c : {Case{0.0f, 12}, Case{2.9f, 14}, Case{-2.9f, 10}, Case{-20.0f, 0}, Case{7.0f, 15},
                              Case{1e30f, 15}, Case{-1e30f, 0}})
        {
            WorldSettings settings = FlatSettings();
            settings.TemperatureOffset = c.Shift;
            settings.HumidityOffset = c.Shift;
            auto world = MakeGenerationWorld(1, settings);
            FlatTerrainGenerator generator(*world.Owner);
            EXPECT_EQ(generator.Temperature(5.0f, -9.0f), c.Level) << c.Shift;
            EXPECT_EQ(generator.Humidity(5.0f, -9.0f), c.Level) << c.Shift;
        }
    }

    TEST(FlatTerrainGenerator, StraightCoastColumns)
    {
        // Variation 0: no shore noise, the coast runs straight through the corner at (-199, -199).
        struct Case
        {
            // Name labels the failure messages. Land and Sea are the whole columns expected on
            // either side of the coast.
            const char* Name;
            int Level, Ground, Ocean, SeaShift;
            RunList Land, Sea;
        };
        // In the default land column, content 1 fills y 0 and 1, content 2 fills 2 to 63, the
        // ground block lies at 64 and air takes the 191 cells from 65 to 255. Raising the sea by 5
        // puts water over the land at 65 to 69. Ground content 3 has no layer of content 2 beneath
        // it and reaches down to y 2. With the level at 1, the two bottom cells stay and land and
        // sea columns are the same.
        const Case cases[] = {
            {"defaults", 64, 8, 18, 0, {{1, 2}, {2, 62}, {8, 1}, {0, 191}}, {{1, 2}, {18, 63}, {0, 191}}},
            {"sea raised by 5",
             64,
             8,
             18,
             5,
             {{1, 2}, {2, 62}, {8, 1}, {18, 5}, {0, 186}},
             {{1, 2}, {18, 68}, {0, 186}}},
            {"other ground", 40, 3, 18, 0, {{1, 2}, {3, 39}, {0, 215}}, {{1, 2}, {18, 39}, {0, 215}}},
            {"ground below 2", 1, 8, 92, 0, {{1, 2}, {0, 254}}, {{1, 2}, {0, 254}}},
            {"ground below 2, sea at 10", 1, 8, 92, 9, {{1, 2}, {92, 9}, {0, 245}}, {{1, 2}, {92, 9}, {0, 245}}},
            // Only the low bits of the content settings count.
            {"content bits",
             10,
             8 + 1024,
             18 + 2048,
             0,
             {{1, 2}, {2, 8}, {8, 1}, {0, 245}},
             {{1, 2}, {18, 9}, {0, 245}}},
        };
        for (const Case& c : cases)
        {
            WorldSettings settings = FlatSettings();
            settings.FlatShapeFactor = 0.0f;
            settings.TerrainLevel = c.Level;
            settings.TerrainBlockIndex = c.Ground;
            settings.TerrainOceanBlockIndex = c.Ocean;
            settings.SeaLevelOffset = c.SeaShift;
            auto world = MakeGenerationWorld(5, settings);
            FlatTerrainGenerator generator(*world.Owner);
            EXPECT_EQ(generator.ShoreAmplitude.X, 0.0f);
            // Chunk (-13, -13) holds x and z -208..-193: the coast at -199 crosses it.
            TerrainChunk chunk(nullptr, -13, -13);
            // The first pass alone has to give the finished columns, climate included; no later
            // pass runs before the checks.
            generator.GenerateChunkPass1(chunk);
            // Local 15 is world -193, 6 cells inland. Local 9 is -199, at distance 0, which still
            // counts as land; local 8 is -200, at distance -1, and is sea. Crossing either coast
            // is enough, since the smaller of the two distances decides.
            EXPECT_EQ(Runs(chunk, 15, 15), c.Land) << c.Name;
            EXPECT_EQ(Runs(chunk, 9, 15), c.Land) << c.Name << ": on the coast line itself (distance 0)";
            EXPECT_EQ(Runs(chunk, 8, 15), c.Sea) << c.Name << ": one cell west of it";
            EXPECT_EQ(Runs(chunk, 15, 8), c.Sea) << c.Name << ": one cell south of it";
            EXPECT_EQ(chunk.TemperatureLocal(3, 3), 12);
            EXPECT_EQ(chunk.HumidityLocal(3, 3), 12);
        }
    }

    TEST(FlatTerrainGenerator, ShoreDistanceFollowsTheCornerOrTheRectangle)
    {
        WorldSettings settings = FlatSettings(TerrainGenerationMode::FlatIsland);
        settings.FlatShapeFactor = 0.0f;
        settings.IslandSize = Engine::Vector2(100.0f, 60.0f);
        auto world = MakeGenerationWorld(5, settings);
        FlatTerrainGenerator island(*world.Owner);
        // The distance is the smallest of those to the four edges, negative outside. For (-189,
        // -170) they are 10 west, 90 east, 29 south and 31 north, giving 10; for (-250, -170) the
        // west edge gives -250 + 199 = -51.
        struct Case
        {
            float X, Z, Distance;
        };
        // The rectangle from (-199, -199) to (-99, -139).
        for (const Case& c : {Case{-189.0f, -170.0f, 10.0f}, Case{-100.0f, -170.0f, 1.0f}, Case{-150.0f, -140.0f, 1.0f},
                              Case{-250.0f, -170.0f, -51.0f}, Case{-150.0f, -100.0f, -39.0f}})
            EXPECT_EQ(island.ShoreDistance(c.X, c.Z), c.Distance) << c.X << ", " << c.Z;

        // IslandSize stays set, yet a continent must ignore it: the point below lies far beyond
        // the rectangle and still gets a positive distance.
        settings.TerrainGenerationMode = TerrainGenerationMode::FlatContinent;
        auto continentWorld = MakeGenerationWorld(5, settings);
        FlatTerrainGenerator continent(*continentWorld.Owner);
        EXPECT_EQ(continent.ShoreDistance(1e6f, 1e5f), 1e5f + 199.0f) << "no coast east or north";

        // With the shore noise the coast wanders, but at most by the amplitude.
        auto noisyWorld = MakeGenerationWorld(5, FlatSettings());
        FlatTerrainGenerator noisy(*noisyWorld.Owner);
        // Both start beyond reachable distances, so the first sample replaces them.
        float lowest = 1e9f, highest = -1e9f;
        for (int z = -2000; z <= 2000; z += 7)
        {
            // On x = -199 the straight coast has distance 0, so what remains is the noise. The
            // added 5000 keeps z between 3000 and 7000, where the other coast is over 3000 cells
            // away and cannot be the smaller distance.
            float d = noisy.ShoreDistance(-199.0f, static_cast<float>(z) + 5000.0f);
            lowest = std::min(lowest, d);
            highest = std::max(highest, d);
        }
        // The noise only takes land away: distances run from minus the amplitude, -100, up to 0.
        // The spread of more than 10 rules out a constant shift.
        EXPECT_GE(lowest, -100.0f);
        EXPECT_LE(highest, 0.0f);
        EXPECT_LT(lowest, highest - 10.0f) << "the coast wanders";
    }

    TEST(FlatTerrainGenerator, SpawnSearchTakesTheFirstPointOneToTwentyCellsInland)
    {
        WorldSettings settings = FlatSettings();
        settings.FlatShapeFactor = 0.0f;
        settings.TerrainLevel = 30;
        // Puts the sea at 40, above the ground at 30, so that a spawn height taken from the sea
        // would show.
        settings.SeaLevelOffset = 10;
        auto world = MakeGenerationWorld(5, settings);
        FlatTerrainGenerator generator(*world.Owner);
        // a = -400 .. 0 give no land; a = 10 with b from -400: distance min(10, b) reaches 10 at b = 10.
        Engine::Vector3 spawn = generator.FindSpawnPosition();
        // Grid offsets count from the corner, so a = 10 and b = 10 give -199 + 10 = -189 on both
        // axes.
        EXPECT_EQ(spawn.X, -189.0f);
        EXPECT_EQ(spawn.Y, 30.0f) << "the ground level, whatever the sea";
        EXPECT_EQ(spawn.Z, -189.0f);

        // An island too small for any grid point to lie 1 to 20 cells inland: the corner.
        WorldSettings tiny = FlatSettings(TerrainGenerationMode::FlatIsland);
        // No point of a 1 by 1 island is more than half a cell from its edge, so the least
        // distance of 1 is never met and the search falls back to the corner at ground level.
        tiny.FlatShapeFactor = 0.0f;
        tiny.IslandSize = Engine::Vector2(1.0f, 1.0f);
        auto tinyWorld = MakeGenerationWorld(5, tiny);
        Engine::Vector3 corner = FlatTerrainGenerator(*tinyWorld.Owner).FindSpawnPosition();
        EXPECT_EQ(corner.X, -199.0f);
        EXPECT_EQ(corner.Y, 64.0f);
        EXPECT_EQ(corner.Z, -199.0f);

        // With the shore noise the answer lies inland by 1 to 20 cells.
        auto noisyWorld = MakeGenerationWorld(31337, FlatSettings());
        FlatTerrainGenerator noisy(*noisyWorld.Owner);
        Engine::Vector3 p = noisy.FindSpawnPosition();
        // The point is fed back through ShoreDistance, so the check holds whatever shore the seed
        // gives.
        float d = noisy.ShoreDistance(p.X, p.Z);
        EXPECT_GE(d, 1.0f);
        EXPECT_LE(d, 20.0f);
    }

    TEST(FlatTerrainGenerator, FluidTopsAreFlaggedPerRun)
    {
        // Value-initialised, so contents other than 18 and 92 are not fluids; the 3 written below
        // therefore counts as solid.
        FlatTerrainGenerator::ContentFlags fluids{};
        fluids[18] = true;
        fluids[92] = true;
        TerrainChunk chunk(nullptr, 0, 0);
        std::fill(chunk.Cells.begin(), chunk.Cells.end(), 0);
        // Column (0, 0): water 2..9 standing on the other fluid 1..1 plus lit water cells; a solid
        // content is never flagged.
        chunk.WriteCellLocal(0, 0, 0, 3);
        chunk.WriteCellLocal(0, 1, 0, CellValue::Make(92, 0, 2));
        for (int y = 2; y <= 9; ++y)
            chunk.WriteCellLocal(0, y, 0, CellValue::Make(18, 7, 0));
        // Column (1, 0): water up to y 255 itself.
        for (int y = 250; y <= 255; ++y)
            chunk.WriteCellLocal(1, y, 0, 18);
        // Works on the cells in place. A fluid cell is a top when the cell above holds another
        // content, even another fluid, or when there is no cell above, as at y 255.
        FlatTerrainGenerator::MarkFluidTops(chunk, fluids);
        // The flag is the bit 16 of the data, added to what is there: 0 becomes 16 here, and the 2
        // of the fluid at y 1 becomes 18.
        EXPECT_EQ(chunk.ReadCellLocal(0, 9, 0), CellValue::Make(18, 0, 16)) << "top of the water; light cleared";
        EXPECT_EQ(chunk.ReadCellLocal(0, 8, 0), CellValue::Make(18, 7, 0)) << "below the top: untouched";
        EXPECT_EQ(chunk.ReadCellLocal(0, 1, 0), CellValue::Make(92, 0, 18)) << "its own run under the water";
        EXPECT_EQ(chunk.ReadCellLocal(0, 0, 0), 3);
        EXPECT_EQ(chunk.ReadCellLocal(1, 255, 0), CellValue::Make(18, 0, 16));
        EXPECT_EQ(chunk.ReadCellLocal(1, 254, 0), 18);
    }

    TEST(FlatTerrainGenerator, PassesOnlyShapeTheChunkInTheFirstTwo)
    {
        auto world = MakeGenerationWorld(9, FlatSettings());
        FlatTerrainGenerator generator(*world.Owner);
        TerrainChunk chunk(nullptr, 2, 3);
        generator.GenerateChunkPass1(chunk);
        // A copy, because the later passes work on the same chunk and would change what it is
        // compared with.
        std::vector<int> before(chunk.Cells.begin(), chunk.Cells.end());
        generator.GenerateChunkPass3(chunk);
        generator.GenerateChunkPass4(chunk);
        EXPECT_EQ(std::vector<int>(chunk.Cells.begin(), chunk.Cells.end()), before);
    }
} // namespace FlatTerrainGeneratorTests
