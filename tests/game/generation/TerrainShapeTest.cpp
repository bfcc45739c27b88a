/*
 * Checks how TerrainGeneratorD shapes the ground of single chunks, judged by the raw cells it
 * writes. A sentinel filled in beforehand shows which cells a pass or a column range touched, and
 * the two passes are compared with one run over the whole chunk. The central test rebuilds the
 * density on a coarse grid from its own copy of the formula, interpolates it and predicts the
 * content of each cell. SampleChunks gives several tests the same mix of land, so that water, sand
 * and deep ground turn up. A change to the generator's formula or thresholds has to be repeated
 * here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Point2.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/SampleGrid3D.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/generation/GenerationWorld.h"

namespace TerrainShapeTests
{
    using Game::TerrainChunk;
    using Game::TerrainGeneratorD;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // Differs from all contents the shape step writes (0, 3, 4, 18 and 67), so a cell that
        // still holds it was not written.
        constexpr int Sentinel = 0x7FFFABCD;

        float Saturate(float x)
        {
            return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        }

        std::vector<int> CellsOf(const TerrainChunk& chunk)
        {
            return std::vector<int>(chunk.Cells.begin(), chunk.Cells.end());
        }

        // Chunks of different kinds of land for a generator: open sea, the shore, a plain inland and a
        // mountain range.
        std::vector<Engine::Point2> SampleChunks(const TerrainGeneratorD& generator)
        {
            // The points are chunk coordinates: chunk -40 starts at world x 16 * -40 = -640.
            std::vector<Engine::Point2> chunks = {Engine::Point2(-40, 5), Engine::Point2(10, 10)};
            float z = 100.0f;
            // World z 100 lies in chunk row 6 (96 to 111). The floor has to come before the shift:
            // a shore at x -0.5 becomes -1 and then chunk -1, while a plain cast would give 0 and
            // the wrong chunk.
            chunks.push_back(Engine::Point2(static_cast<int>(std::floor(generator.ShoreLineX(z))) >> 4, 6));
            // Tests the middle of each chunk along row 0 and takes the first hit. Without a hit
            // the list simply has three chunks.
            for (int cx = 0; cx < 400; ++cx)
                if (generator.MountainFactor(16.0f * cx + 8.0f, 8.0f) > 0.97f)
                {
                    chunks.push_back(Engine::Point2(cx, 0));
                    break;
                }
            return chunks;
        }

        // The density of the shape formula at a sample point, written out again.
        float Density(const TerrainGeneratorD& generator, float x, float y, float z)
        {
            float height = generator.SurfaceHeight(x, z);
            // Mountain factors up to 0.84 keep 4% of the noise and 1.0 gets all of it. A factor of
            // 0.92 gives 0.04 + 0.96 * 0.5 = 0.52, so an amplitude of at most 28.6.
            float weight = 0.04f + 0.96f * Saturate((generator.MountainFactor(x, z) - 0.84f) / 0.16f);
            // The noise fades out over the last cell below the surface height and is gone above
            // it, so noise alone cannot raise ground over that height.
            float amplitude = 55.0f * weight * Saturate(height - y);
            float n = Game::SimplexNoise::OctavedNoise3(1, x, y, z, 0.03f, 4.0f, 0.5f);
            // A positive density means ground. The last term adds 4 for each cell below y 55, for
            // example 28 at y 48, which closes the ground towards the bottom whatever the surface
            // height is.
            return (height - (y + amplitude * (2.0f * n - 1.0f))) + std::fmax(4.0f * (55.0f - y), 0.0f);
        }
    } // namespace

    TEST(TerrainShape, EachPassWritesItsHalfOnlyAndEveryCellOfIt)
    {
        auto world = MakeGenerationWorld(31337);
        TerrainGeneratorD generator(*world.Owner);
        TerrainChunk chunk(nullptr, 3, -2);
        std::fill(chunk.Cells.begin(), chunk.Cells.end(), Sentinel);
        // Bits 8 to 15 start at zero and the bits on both sides of them carry a pattern, so a
        // climate write that spills over either way shows up.
        std::fill(chunk.Columns.begin(), chunk.Columns.end(), static_cast<int>(0xAB0000CDu));

        generator.GenerateChunkPass1(chunk);
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
            {
                int column = chunk.ReadColumnLocal(x, z);
                // Only the climate bits of the first half change; the other bits stay.
                EXPECT_EQ(column & ~0xFF00, static_cast<int>(0xAB0000CDu)) << x << ", " << z;
                // In the half of the second pass even the climate bits must still be untouched.
                if (z >= 8)
                    EXPECT_EQ(column, static_cast<int>(0xAB0000CDu));
                else
                {
                    // Chunk (3, -2) starts at world (48, -32), so local column (5, 7) is world
                    // column (53, -25).
                    float wx = static_cast<float>(48 + x), wz = static_cast<float>(-32 + z);
                    EXPECT_EQ(Game::ColumnValue::Temperature(column), generator.Temperature(wx, wz));
                    EXPECT_EQ(Game::ColumnValue::Humidity(column), generator.Humidity(wx, wz));
                }
                for (int y = 0; y < 256; ++y)
                {
                    // The whole cell value is compared, not just its content, so stray light or
                    // data bits fail too. ASSERT stops at the first bad cell instead of reporting
                    // up to 65536 of them.
                    int value = chunk.ReadCellLocal(x, y, z);
                    if (z >= 8)
                        ASSERT_EQ(value, Sentinel) << x << ", " << y << ", " << z;
                    else
                        ASSERT_TRUE(value == 0 || value == 18 || value == 3 || value == 4 || value == 67)
                            << x << ", " << y << ", " << z << ": " << value;
                }
            }

        generator.GenerateChunkPass2(chunk);
        for (int value : chunk.Cells)
            ASSERT_NE(value, Sentinel);
    }

    TEST(TerrainShape, TheTwoHalvesJoinAsOneWholeChunk)
    {
        auto world = MakeGenerationWorld(77);
        TerrainGeneratorD generator(*world.Owner);
        for (Engine::Point2 c : SampleChunks(generator))
        {
            TerrainChunk halves(nullptr, c.X, c.Y);
            generator.GenerateChunkPass1(halves);
            generator.GenerateChunkPass2(halves);
            // The same steps in one call each, with z 8 as an inner line instead of a border. Both
            // halves need the density samples on that line, so a seam would appear if they
            // computed them differently.
            TerrainChunk whole(nullptr, c.X, c.Y);
            generator.GenerateClimate(whole, 0, 0, 16, 16);
            generator.GenerateTerrainShape(whole, 0, 0, 16, 16);
            EXPECT_EQ(CellsOf(halves), CellsOf(whole)) << c.X << ", " << c.Y;
        }
    }

    TEST(TerrainShape, CellsFollowTheInterpolatedDensity)
    {
        auto world = MakeGenerationWorld(77);
        TerrainGeneratorD generator(*world.Owner);
        // Indexed by content, of which 67 is the highest. The assertion on the expected value runs
        // before the count, so the index stays in range.
        int counts[68] = {};
        int compared = 0, skipped = 0;
        for (Engine::Point2 c : SampleChunks(generator))
        {
            TerrainChunk chunk(nullptr, c.X, c.Y);
            generator.GenerateChunkPass1(chunk);
            generator.GenerateChunkPass2(chunk);
            int ox = 16 * c.X, oz = 16 * c.Y;
            for (int z0 : {0, 8})
            {
                // The density samples of the half, and trilinear sampling between them instead of the
                // generator's running sums: equal up to rounding.
                Game::SampleGrid3D density(5, 33, 3);
                // Samples lie 4 cells apart in x and z and 8 apart in y. One more sample than
                // intervals is needed per axis: 33 levels reach y 256, so that cell 255 still lies
                // between two samples.
                for (int i = 0; i < 5; ++i)
                    for (int j = 0; j < 33; ++j)
                        for (int k = 0; k < 3; ++k)
                            density.Set(i, j, k,
                                        Density(generator, static_cast<float>(ox + 4 * i), static_cast<float>(8 * j),
                                                static_cast<float>(oz + z0 + 4 * k)));
                for (int x = 0; x < 16; ++x)
                    for (int z = z0; z < z0 + 8; ++z)
                    {
                        float wx = static_cast<float>(ox + x), wz = static_cast<float>(oz + z);
                        // Shore, mountain and climate values are taken per column at full
                        // resolution; only the density is interpolated.
                        float shore = generator.ShoreDistance(wx, wz);
                        float mountain = generator.MountainFactor(wx, wz);
                        int t = generator.Temperature(wx, wz), h = generator.Humidity(wx, wz);
                        // Both limits are compared with the density, which grows with depth. A
                        // mountain factor of 0.9 and humidity 10 give q 0.8, a sand limit of 20
                        // and a ground limit of 84.
                        float q = mountain - 0.01f * static_cast<float>(h);
                        float sandDepth = 100.0f * (1.0f - q);
                        float groundDepth = 300.0f - 270.0f * q;
                        bool sandy = mountain < 0.97f && ((t > 8 && h < 8) || std::fabs(shore) < 16.0f);
                        for (int y = 0; y < 256; ++y)
                        {
                            // The float divisors keep the fraction: cell x 5, y 100 and 6 cells
                            // into the half is read at (1.25, 12.5, 1.5). Here z counts from the
                            // start of the half, as the grid does.
                            float v = density.Sample(x / 4.0f, y / 8.0f, (z - z0) / 4.0f);
                            // Close to a limit, rounding may tip the cell either way, so such
                            // cells are left out. The margin grows with the density: 0.03 at a
                            // density of 200.
                            float tolerance = 0.01f + 1e-4f * std::fabs(v);
                            if (std::fabs(v) < tolerance || std::fabs(v - sandDepth) < tolerance ||
                                std::fabs(v - groundDepth) < tolerance)
                            {
                                ++skipped;
                                continue;
                            }
                            // The order of the choices matters. With limits 20 and 84, density 10
                            // gives 4 in a sandy column and 3 elsewhere, density 50 gives 3 and
                            // density 90 gives 67. Sea level is 64 here because this world has no
                            // offset.
                            int expected = v < 0.0f ? (y <= 64 ? 18 : 0)
                                                    : (sandy && v < sandDepth ? 4 : (v < groundDepth ? 3 : 67));
                            int actual = chunk.ReadCellLocal(x, y, z);
                            ASSERT_EQ(actual, expected) << "chunk " << c.X << ", " << c.Y << " cell " << x << ", " << y
                                                        << ", " << z << " density " << v;
                            ++compared;
                            ++counts[actual];
                        }
                    }
            }
        }
        // Less than 1% of the cells may be skipped, or the comparison would prove little.
        EXPECT_GT(compared, 99 * skipped);
        // The chunks show every kind of cell.
        for (int content : {0, 3, 4, 18, 67})
            EXPECT_GT(counts[content], 100) << content;
    }

    TEST(TerrainShape, WaterFillsHollowsUpToTheSeaLevelAndAirLiesAbove)
    {
        // Gives sea levels of 64, 74 and 44.
        for (int shift : {0, 10, -20})
        {
            Game::WorldSettings settings;
            settings.SeaLevelOffset = shift;
            auto world = MakeGenerationWorld(5, settings);
            TerrainGeneratorD generator(*world.Owner);
            int seaLevel = generator.SeaLevel();
            ASSERT_EQ(seaLevel, 64 + shift);
            // Counts water cells exactly at sea level over all sampled chunks. A full layer of one
            // open sea chunk is 16 * 16 = 256 cells.
            int surfaceWater = 0;
            for (Engine::Point2 c : SampleChunks(generator))
            {
                TerrainChunk chunk(nullptr, c.X, c.Y);
                generator.GenerateChunkPass1(chunk);
                generator.GenerateChunkPass2(chunk);
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        for (int y = 0; y < 256; ++y)
                        {
                            int content = chunk.ReadCellLocal(x, y, z);
                            if (content == 18)
                            {
                                ASSERT_LE(y, seaLevel);
                            }
                            if (content == 0)
                            {
                                ASSERT_GT(y, seaLevel);
                            }
                            surfaceWater += content == 18 && y == seaLevel ? 1 : 0;
                        }
            }
            // The open sea reaches the sea level, unless that lies below the ground's floor (the density
            // grows fast below y 55, so the sea floor never lies much deeper than 45).
            if (shift >= 0)
                EXPECT_GE(surfaceWater, 256) << shift;
            else
                EXPECT_EQ(surfaceWater, 0);
        }
    }

    TEST(TerrainShape, ARangeNotAMultipleOfFourLeavesItsLastColumns)
    {
        auto world = MakeGenerationWorld(9);
        TerrainGeneratorD generator(*world.Owner);
        TerrainChunk chunk(nullptr, 1, 1);
        std::fill(chunk.Cells.begin(), chunk.Cells.end(), Sentinel);
        // The arguments are the start x and z, then the end x and z, with the end excluded. Six
        // columns in x hold one full interpolation step of 4, so columns 4 and 5 stay unwritten.
        generator.GenerateClimate(chunk, 0, 0, 6, 8);
        generator.GenerateTerrainShape(chunk, 0, 0, 6, 8);
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                bool written = x < 4 && z < 8;
                for (int y = 0; y < 256; ++y)
                    ASSERT_EQ(chunk.ReadCellLocal(x, y, z) != Sentinel, written) << x << ", " << y << ", " << z;
            }
        // Columns outside the chunk are refused before anything is written.
        for (auto range :
             {std::array<int, 4>{0, 8, 16, 20}, std::array<int, 4>{-4, 0, 16, 8}, std::array<int, 4>{8, 0, 4, 8}})
        {
            // The three ranges fail in different ways: the first ends at z 20, the second starts
            // at x -4 and the third ends in x before it starts.
            EXPECT_THROW(generator.GenerateTerrainShape(chunk, range[0], range[1], range[2], range[3]),
                         Engine::ArgumentOutOfRangeException);
            EXPECT_THROW(generator.GenerateClimate(chunk, range[0], range[1], range[2], range[3]),
                         Engine::ArgumentOutOfRangeException);
        }
        // This cell lies inside the first refused range and outside the earlier 6 by 8 call, so it
        // shows that the range was checked before writing began.
        EXPECT_EQ(chunk.ReadCellLocal(10, 100, 12), Sentinel);
    }
} // namespace TerrainShapeTests
