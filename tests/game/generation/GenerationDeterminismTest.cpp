/*
 * Checks that chunks depend on the seed and the chunk position alone, not on the order of
 * generation, the thread or other generators in use. A helper runs the two shape passes and the
 * surface layers on a fresh chunk and returns its data as one list, which the tests compare whole.
 * They vary in turn the order, the number of threads on one generator, and the interleaving of two
 * generators on one thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <thread>
#include <vector>

#include "engine/math/Point2.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"

namespace GenerationDeterminismTests
{
    using Game::TerrainChunk;
    using Game::TerrainGeneratorD;
    using GenerationTests::MakeGenerationWorld;

    namespace
    {
        // The cells and then the columns of a chunk after the shape passes and the surface layers.
        std::vector<int> Generate(const TerrainGeneratorD& generator, Engine::Point2 c)
        {
            // A new chunk per call keeps results free of earlier ones. The columns are appended to
            // the cells, so one comparison covers both.
            TerrainChunk chunk(nullptr, c.X, c.Y);
            generator.GenerateChunkPass1(chunk);
            generator.GenerateChunkPass2(chunk);
            generator.LaySurfaceLayers(chunk, GenerationTests::AirAndWater());
            std::vector<int> bytes(chunk.Cells.begin(), chunk.Cells.end());
            bytes.insert(bytes.end(), chunk.Columns.begin(), chunk.Columns.end());
            return bytes;
        }

        // Rows of rising x, one per z, so index i stands for (cx + i % size, cz + i / size).
        std::vector<Engine::Point2> Block(int cx, int cz, int size)
        {
            std::vector<Engine::Point2> chunks;
            for (int z = 0; z < size; ++z)
                for (int x = 0; x < size; ++x)
                    chunks.push_back(Engine::Point2(cx + x, cz + z));
            return chunks;
        }
    } // namespace

    TEST(GenerationDeterminism, TheSameSeedGivesTheSameChunksInAnyOrder)
    {
        auto first = MakeGenerationWorld(-123456);
        // Its own world and generator, so equal chunks cannot come from state shared with the
        // first.
        auto second = MakeGenerationWorld(-123456);
        TerrainGeneratorD a(*first.Owner), b(*second.Owner);
        // Around the shore lines' origin: sea, shore and land.
        std::vector<Engine::Point2> chunks = Block(-15, -15, 4);
        std::vector<std::vector<int>> forward;
        for (Engine::Point2 c : chunks)
            forward.push_back(Generate(a, c));
        // The test comes before the decrement, so the body sees 15 down to 0. A condition i >= 0
        // would always hold for an unsigned index.
        for (std::size_t i = chunks.size(); i-- > 0;)
            EXPECT_EQ(Generate(b, chunks[i]), forward[i]) << chunks[i].X << ", " << chunks[i].Y;

        auto other = MakeGenerationWorld(-123455);
        TerrainGeneratorD c(*other.Owner);
        // Index 5 of the 4 by 4 block is chunk (-14, -14). A seed only one higher must already
        // change it.
        EXPECT_NE(Generate(c, chunks[5]), forward[5]);
    }

    TEST(GenerationDeterminism, ThreadsSharingOneGeneratorMakeTheSameChunks)
    {
        auto world = MakeGenerationWorld(2718);
        TerrainGeneratorD generator(*world.Owner);
        std::vector<Engine::Point2> chunks = Block(-14, -13, 3);
        chunks.push_back(Engine::Point2(40, 2));
        chunks.push_back(Engine::Point2(-300, 11));
        // Made before any thread starts, as the single-threaded reference.
        std::vector<std::vector<int>> expected;
        for (Engine::Point2 c : chunks)
            expected.push_back(Generate(generator, c));

        // Four threads at once, each through all chunks starting at a different one, while the main
        // thread asks the calculators.
        constexpr int ThreadCount = 4;
        // Sized in full beforehand: each thread writes only to its own row and nothing is
        // reallocated, so no lock is needed.
        std::vector<std::vector<std::vector<int>>> results(ThreadCount, std::vector<std::vector<int>>(chunks.size()));
        std::vector<std::thread> threads;
        // The lambda takes t by value, since the loop changes it while threads are already
        // running.
        for (int t = 0; t < ThreadCount; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (std::size_t n = 0; n < chunks.size(); ++n)
                    {
                        // With 11 chunks the threads start at 0, 3, 6 and 9 and wrap around, so
                        // each makes every chunk once while the others are at different places in
                        // the list.
                        std::size_t i = (n + 3 * static_cast<std::size_t>(t)) % chunks.size();
                        results[static_cast<std::size_t>(t)][i] = Generate(generator, chunks[i]);
                    }
                });
        float heights = 0.0f;
        for (int i = 0; i < 2000; ++i)
            heights += generator.SurfaceHeight(static_cast<float>(i), 0.0f) +
                       generator.ShoreDistance(0.0f, static_cast<float>(i));
        // The results may be read only after the joins; the comparisons then run on the main
        // thread.
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_GT(heights, 0.0f);
        for (int t = 0; t < ThreadCount; ++t)
            for (std::size_t i = 0; i < chunks.size(); ++i)
                EXPECT_EQ(results[static_cast<std::size_t>(t)][i], expected[i]) << "thread " << t << " chunk " << i;
    }

    TEST(GenerationDeterminism, TwoGeneratorsTakingTurnsOnOneThreadEachMakeTheirOwnChunks)
    {
        auto firstWorld = MakeGenerationWorld(31337);
        auto secondWorld = MakeGenerationWorld(-4242);
        TerrainGeneratorD a(*firstWorld.Owner), b(*secondWorld.Owner);
        // A chunk on a ridge of the first world's mountains, where the surface layers thin with the
        // mountain factor, and where the second world's factor is another.
        std::optional<Engine::Point2> ridge;
        // Tries the centre of every third chunk each way. The test of ridge in both conditions
        // ends both loops at the first match.
        for (int cz = -60; cz <= 60 && !ridge; cz += 3)
            for (int cx = -60; cx <= 60 && !ridge; cx += 3)
            {
                float x = static_cast<float>(16 * cx + 8), z = static_cast<float>(16 * cz + 8);
                if (a.MountainFactor(x, z) > 0.95f && b.MountainFactor(x, z) < 0.85f)
                    ridge = Engine::Point2(cx, cz);
            }
        // Has to stop the test here, because dereferencing an empty optional below would be
        // undefined.
        ASSERT_TRUE(ridge.has_value());
        std::vector<int> expectedA = Generate(a, *ridge), expectedB = Generate(b, *ridge);
        // If both worlds gave the same chunk, a mix-up between the generators would go unnoticed.
        ASSERT_NE(expectedA, expectedB);

        // The same chunk of both worlds made in turns, each pass of one between those of the other.
        TerrainChunk chunkA(nullptr, ridge->X, ridge->Y), chunkB(nullptr, ridge->X, ridge->Y);
        // Anything a generator keeps per thread between passes is exposed here: each pass of a is
        // followed by the same pass of b, so values left by b would show in the next step of
        // chunkA.
        a.GenerateChunkPass1(chunkA);
        b.GenerateChunkPass1(chunkB);
        a.GenerateChunkPass2(chunkA);
        b.GenerateChunkPass2(chunkB);
        a.LaySurfaceLayers(chunkA, GenerationTests::AirAndWater());
        b.LaySurfaceLayers(chunkB, GenerationTests::AirAndWater());
        // The pairs hold pointers, so the loop reads the chunks themselves without copying them.
        for (auto [chunk, expected] : {std::pair{&chunkA, &expectedA}, std::pair{&chunkB, &expectedB}})
        {
            std::vector<int> bytes(chunk->Cells.begin(), chunk->Cells.end());
            bytes.insert(bytes.end(), chunk->Columns.begin(), chunk->Columns.end());
            EXPECT_TRUE(bytes == *expected);
        }
    }
} // namespace GenerationDeterminismTests
