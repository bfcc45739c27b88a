#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "tests/game/terrain/support/TestBlocks.h"

namespace LightPassTests
{
    using namespace Game;
    using Game::Testing::TestBlockTable;

    namespace
    {
        constexpr int Stone = 1;
        constexpr int Glass = 2;  // transparent, attenuation 0
        constexpr int Leaves = 3; // transparent, attenuation 2
        constexpr int Filter = 4; // transparent, attenuation 3
        constexpr int Torch = 5;  // transparent, emits 15
        constexpr int Glow = 6;   // opaque, emits 10

        class LightPassTest : public ::testing::Test
        {
        protected:
            LightPassTest()
            {
                blocks.Add(Stone);
                blocks.Add(Glass).IsTransparent = true;
                auto& leaves = blocks.Add(Leaves);
                leaves.IsTransparent = true;
                leaves.LightAttenuation = 2;
                auto& filter = blocks.Add(Filter);
                filter.IsTransparent = true;
                filter.LightAttenuation = 3;
                auto& torch = blocks.Add(Torch);
                torch.IsTransparent = true;
                torch.EmittedLight = 15;
                blocks.Add(Glow).EmittedLight = 10;
            }

            int Light(int x, int y, int z) const { return terrain.ReadCellLight(x, y, z); }
            void Set(int x, int y, int z, int content) { terrain.WriteCellUnchecked(x, y, z, content); }
            void FillColumn(TerrainChunk& chunk, int x, int z, int fromY, int toY, int content)
            {
                for (int y = fromY; y <= toY; ++y)
                    chunk.WriteCellLocal(x, y, z, content);
            }
            void FillChunk(TerrainChunk& chunk, int fromY, int toY, int content)
            {
                for (int x = 0; x < 16; ++x)
                    for (int z = 0; z < 16; ++z)
                        FillColumn(chunk, x, z, fromY, toY, content);
            }
            // Both light steps for every chunk, in the order the updater would run them.
            void LightAll(int skyLight)
            {
                for (TerrainChunk* chunk : *terrain.AllChunks())
                {
                    pass.GenerateChunkSunLightAndHeight(*chunk, skyLight);
                    chunk->ThreadState = 6;
                }
                for (TerrainChunk* chunk : *terrain.AllChunks())
                {
                    pass.LightSources.Clear();
                    pass.GenerateChunkLightSources(*chunk);
                    for (int face = 0; face < 4; ++face)
                        pass.GenerateChunkEdgeLightSources(*chunk, face);
                    pass.PropagateLightSources();
                    chunk->ThreadState = 7;
                }
            }

            // A cell the main thread keeps changing (only its data bits) and the content it keeps.
            struct Target
            {
                int X, Y, Z, Content;
            };

            // A worker lights the chunk over and over, as the updater's steps 5 and 6 do, while this
            // thread changes each target in turn, as TerrainSubsystem::ChangeCell stores it, and checks
            // that the value it stored before is still there. Answers how many were lost; data ends with
            // the data bits stored last, passes with the worker's passes.
            int ChangeWhileAWorkerLights(TerrainChunk& lit, const std::vector<Target>& targets, std::vector<int>& data,
                                         int& passes)
            {
                data.assign(targets.size(), 1);
                for (std::size_t i = 0; i < targets.size(); ++i)
                    Set(targets[i].X, targets[i].Y, targets[i].Z, CellValue::Make(targets[i].Content, 0, 1));
                std::atomic<bool> stop = false;
                std::atomic<int> done = 0;
                std::thread worker(
                    [&]
                    {
                        while (!stop.load())
                        {
                            pass.GenerateChunkSunLightAndHeight(lit, 15);
                            lit.ThreadState = 6;
                            pass.LightSources.Clear();
                            pass.GenerateChunkLightSources(lit);
                            for (int face = 0; face < 4; ++face)
                                pass.GenerateChunkEdgeLightSources(lit, face);
                            pass.PropagateLightSources();
                            lit.ThreadState = 7;
                            done.fetch_add(1);
                        }
                    });
                int lost = 0;
                auto start = std::chrono::steady_clock::now();
                while (done.load() < 300 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
                {
                    for (std::size_t i = 0; i < targets.size(); ++i)
                    {
                        const Target& t = targets[i];
                        int value = terrain.ReadCell(t.X, t.Y, t.Z);
                        if (CellValue::Content(value) != t.Content || CellValue::Data(value) != data[i])
                            ++lost;
                        data[i] = (data[i] + 1) & 0xFFFF;
                        terrain.WriteCellUnchecked(t.X, t.Y, t.Z, CellValue::Make(t.Content, 0, data[i]));
                    }
                }
                stop = true;
                worker.join();
                passes = done.load();
                for (std::size_t i = 0; i < targets.size(); ++i)
                    EXPECT_EQ(CellValue::Data(terrain.ReadCell(targets[i].X, targets[i].Y, targets[i].Z)), data[i])
                        << i;
                return lost;
            }

            TestBlockTable blocks;
            Terrain terrain;
            ChunkLightPass pass{terrain};
        };
    } // namespace

    TEST_F(LightPassTest, SkyShaftAndColumnHeights)
    {
        struct Case
        {
            const char* name;
            std::vector<std::pair<int, int>> cells; // (y, content) in column (3, 5)
            int sky;
            int top, bottom, sunlight;
            std::vector<std::pair<int, int>> lights; // (y, expected light)
        };
        const Case cases[] = {
            {"empty column", {}, 15, 0, 0, 0, {{0, 15}, {100, 15}, {255, 15}}},
            {"one opaque block", {{64, Stone}}, 15, 64, 0, 65, {{255, 15}, {65, 15}, {64, 0}, {30, 0}, {0, 0}}},
            {"no sky light", {{64, Stone}}, 0, 64, 0, 65, {{255, 0}, {65, 0}, {63, 0}}},
            {"filter at the top",
             {{100, Filter}, {90, Stone}},
             15,
             100,
             0,
             91,
             {{101, 15}, {100, 12}, {99, 12}, {91, 12}, {90, 0}}},
            {"filter stops weak light", {{100, Filter}}, 3, 100, 0, 101, {{101, 3}, {100, 0}, {50, 0}}},
            {"leaves lose light",
             {{100, Leaves}, {99, Leaves}, {98, Leaves}},
             15,
             100,
             0,
             0,
             {{100, 13}, {99, 11}, {98, 9}, {97, 9}, {0, 9}}},
            {"solid ground",
             {{0, Stone}, {1, Stone}, {2, Stone}, {3, Glass}, {4, Stone}},
             15,
             4,
             3,
             5,
             {{5, 15}, {4, 0}, {3, 0}, {2, 0}, {0, 0}}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            Terrain t;
            TerrainChunk* chunk = t.AllocateChunk(0, 0);
            for (auto [y, content] : c.cells)
                chunk->WriteCellLocal(3, y, 5, content);
            // Stale light everywhere is overwritten.
            for (int y = 0; y < 256; ++y)
                chunk->WriteCellLocal(3, y, 5, CellValue::WithLight(chunk->ReadCellLocal(3, y, 5), 7));
            ChunkLightPass p(t);
            p.GenerateChunkSunLightAndHeight(*chunk, c.sky);
            EXPECT_EQ(chunk->TopHeightLocal(3, 5), c.top);
            EXPECT_EQ(chunk->BottomHeightLocal(3, 5), c.bottom);
            EXPECT_EQ(chunk->SunlightHeightLocal(3, 5), c.sunlight);
            for (auto [y, light] : c.lights)
                EXPECT_EQ(chunk->ReadCellLightLocal(3, y, 5), light) << "y " << y;
            // Content and data survive.
            for (auto [y, content] : c.cells)
                EXPECT_EQ(chunk->ReadCellContentLocal(3, y, 5), content);
        }
    }

    TEST_F(LightPassTest, ColumnSolidUpToTheTop)
    {
        TerrainChunk* chunk = terrain.AllocateChunk(0, 0);
        FillColumn(*chunk, 7, 7, 0, 255, Stone);
        pass.GenerateChunkSunLightAndHeight(*chunk, 15);
        EXPECT_EQ(chunk->TopHeightLocal(7, 7), 255);
        EXPECT_EQ(chunk->BottomHeightLocal(7, 7), 255);
        // The shaft stops at once: 256 in an 8-bit field.
        EXPECT_EQ(chunk->SunlightHeightLocal(7, 7), 0);
        for (int y = 0; y < 256; ++y)
            ASSERT_EQ(chunk->ReadCellLightLocal(7, y, 7), 0);
    }

    TEST_F(LightPassTest, EmitterInAClosedCaveFadesByOnePerStep)
    {
        // A solid chunk with a straight tunnel along x at y 100, z 8; a torch at its west end.
        TerrainChunk* chunk = terrain.AllocateChunk(0, 0);
        FillChunk(*chunk, 0, 255, Stone);
        for (int x = 0; x < 16; ++x)
            Set(x, 100, 8, 0);
        Set(0, 100, 8, Torch);
        LightAll(15);
        for (int x = 0; x < 15; ++x)
            EXPECT_EQ(Light(x, 100, 8), 15 - x) << x;
        EXPECT_EQ(Light(15, 100, 8), 0);
        // The stone around the tunnel stays dark.
        EXPECT_EQ(Light(1, 101, 8), 0);
        EXPECT_EQ(Light(1, 100, 9), 0);
        // Sources of light 1 are never queued.
        for (const LightSource& s : pass.LightSources)
            EXPECT_GE(s.Light, 2);

        // Leaves in the tunnel cost two more levels.
        Set(1, 100, 8, Leaves);
        LightAll(15);
        EXPECT_EQ(Light(1, 100, 8), 12);
        EXPECT_EQ(Light(2, 100, 8), 11);

        // An opaque emitter lights itself and its open neighbours, though nothing enters it.
        Set(0, 100, 8, 0);
        Set(1, 100, 8, 0);
        Set(8, 99, 8, Glow);
        Set(8, 98, 8, 0); // a transparent cell below, so that the emitter lies within the column's range
        LightAll(15);
        EXPECT_EQ(Light(8, 99, 8), 10);
        EXPECT_EQ(Light(8, 100, 8), 9);
        EXPECT_EQ(Light(8, 98, 8), 9);
        EXPECT_EQ(Light(5, 100, 8), 6);
    }

    TEST_F(LightPassTest, SkyLightEntersFromTheSideUnderARoof)
    {
        // Ground up to y 10 and a roof over a 5 x 5 area at y 20, in the middle chunk of 3 x 3.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
                FillChunk(*terrain.AllocateChunk(cx, cz), 0, 10, Stone);
        for (int x = 6; x <= 10; ++x)
            for (int z = 6; z <= 10; ++z)
                Set(x, 20, z, Stone);
        LightAll(15);
        EXPECT_EQ(Light(8, 21, 8), 15);
        EXPECT_EQ(Light(8, 20, 8), 0);
        // The edge of the roof gets 14 from the open column beside it; inwards one less per step.
        EXPECT_EQ(Light(6, 15, 8), 14);
        EXPECT_EQ(Light(7, 15, 8), 13);
        EXPECT_EQ(Light(8, 15, 8), 12);
        EXPECT_EQ(Light(8, 11, 8), 12);
        EXPECT_EQ(Light(8, 10, 8), 0);
    }

    TEST_F(LightPassTest, LightCrossesChunkBordersAndStopsAtMissingChunks)
    {
        // Two chunks side by side in x, dark (no sky light), with a torch next to their border.
        TerrainChunk* a = terrain.AllocateChunk(0, 0);
        TerrainChunk* b = terrain.AllocateChunk(1, 0);
        FillChunk(*a, 0, 49, Stone);
        FillChunk(*b, 0, 49, Stone);
        Set(14, 50, 3, Torch);
        LightAll(0);
        EXPECT_EQ(Light(14, 50, 3), 15);
        EXPECT_EQ(Light(16, 50, 3), 13);
        EXPECT_EQ(Light(27, 50, 3), 2);
        EXPECT_EQ(Light(28, 50, 3), 1);
        EXPECT_EQ(Light(29, 50, 3), 0);
        // Towards -X there is no chunk: nothing is written and nothing fails.
        EXPECT_EQ(Light(0, 50, 3), 1);
        EXPECT_EQ(terrain.ReadCell(-1, 50, 3), 0);

        // The same torch as seen from the other chunk's step: its edge brings the light in.
        for (int y = 50; y < 256; ++y)
            for (int x = 16; x < 32; ++x)
                for (int z = 0; z < 16; ++z)
                    terrain.WriteCellUnchecked(x, y, z, 0);
        pass.LightSources.Clear();
        pass.GenerateChunkEdgeLightSources(*b, 3);
        pass.PropagateLightSources();
        EXPECT_EQ(Light(16, 50, 3), 13);
        EXPECT_EQ(Light(20, 50, 3), 9);
    }

    TEST_F(LightPassTest, EdgeWaitsForTheNeighboursSkyLight)
    {
        TerrainChunk* a = terrain.AllocateChunk(0, 0);
        TerrainChunk* b = terrain.AllocateChunk(0, 1); // across face 0 (+Z) of a
        FillChunk(*a, 0, 255, Stone);
        for (int y = 0; y < 256; ++y)
            a->WriteCellLocal(4, y, 15, 0); // an open shaft on a's +Z edge
        FillChunk(*b, 0, 9, Stone);
        pass.GenerateChunkSunLightAndHeight(*a, 0);
        pass.GenerateChunkSunLightAndHeight(*b, 15);

        b->ThreadState = 5;
        pass.LightSources.Clear();
        pass.GenerateChunkEdgeLightSources(*a, 0);
        EXPECT_EQ(pass.LightSources.Count(), 0);
        EXPECT_EQ(a->ReadCellLightLocal(4, 100, 15), 0);

        b->ThreadState = 6;
        pass.GenerateChunkEdgeLightSources(*a, 0);
        // Light minus one, no attenuation; y from the column's bottom height (0) to 255.
        EXPECT_EQ(a->ReadCellLightLocal(4, 100, 15), 14);
        EXPECT_EQ(a->ReadCellLightLocal(4, 10, 15), 14);
        EXPECT_EQ(a->ReadCellLightLocal(4, 9, 15), 0);
        EXPECT_EQ(a->ReadCellLightLocal(5, 100, 15), 0);
        EXPECT_EQ(pass.LightSources.Count(), 246);
    }

    TEST_F(LightPassTest, QueueWalkStopsAtItsLimit)
    {
        TerrainChunk* chunk = terrain.AllocateChunk(0, 0);
        pass.GenerateChunkSunLightAndHeight(*chunk, 0);
        pass.LightSources.Clear();
        for (int i = 0; i < ChunkLightPass::MaxPropagatedLightSources; ++i)
            pass.LightSources.Add(LightSource{3, 3, 3, 1});
        pass.LightSources.Add(LightSource{8, 8, 8, 15});
        pass.PropagateLightSources();
        EXPECT_EQ(Light(9, 8, 8), 0);

        pass.LightSources.Clear();
        pass.LightSources.Add(LightSource{8, 8, 8, 15});
        pass.PropagateLightSources();
        EXPECT_EQ(Light(9, 8, 8), 14);
    }

    TEST_F(LightPassTest, PropagationGivesTheBrightestPathEverywhere)
    {
        // Random caves of air, leaves, filters and torches in two chunks under a stone lid, lit without
        // sky; compared with a plain relaxation of the rule "a transparent cell has the brightest of its
        // own emission and each neighbour's light minus one minus its attenuation".
        Engine::RandomGenerator random(7);
        for (int cx = 0; cx < 2; ++cx)
            FillChunk(*terrain.AllocateChunk(cx, 0), 21, 255, Stone);
        const int contents[] = {0, 0, 0, 0, Stone, Stone, Leaves, Filter, Glass, Torch};
        for (int x = 0; x < 32; ++x)
            for (int z = 0; z < 16; ++z)
                for (int y = 0; y <= 20; ++y)
                {
                    int content = y == 0 ? Stone : contents[random.Int(0, 9)];
                    if (content == Torch && random.Bool(0.8f))
                        content = 0;
                    // Light coming in across a chunk side does not pay the attenuation of the cell it
                    // enters, so the border columns hold no attenuating blocks here.
                    if ((x == 15 || x == 16) && (content == Leaves || content == Filter))
                        content = Glass;
                    Set(x, y, z, content);
                }
        LightAll(0);

        std::vector<int> expected(32 * 16 * 21, 0);
        auto at = [](int x, int y, int z) { return x + 32 * (z + 16 * y); };
        for (bool changed = true; changed;)
        {
            changed = false;
            for (int y = 0; y <= 20; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 32; ++x)
                    {
                        const BlockType* block = BlockRegistry::Block(terrain.ReadCell(x, y, z));
                        if (!block->IsTransparent)
                            continue;
                        int best = block->EmittedLight;
                        const int d[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
                        for (const auto& o : d)
                        {
                            int nx = x + o[0], ny = y + o[1], nz = z + o[2];
                            if (nx < 0 || nx >= 32 || ny < 0 || ny > 20 || nz < 0 || nz >= 16)
                                continue;
                            best = std::max(best, expected[at(nx, ny, nz)] - 1 - block->LightAttenuation);
                        }
                        if (best > expected[at(x, y, z)])
                        {
                            expected[at(x, y, z)] = best;
                            changed = true;
                        }
                    }
        }
        int lit = 0;
        for (int y = 0; y <= 20; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 32; ++x)
                {
                    ASSERT_EQ(Light(x, y, z), expected[at(x, y, z)]) << x << " " << y << " " << z;
                    lit += expected[at(x, y, z)] > 0;
                }
        EXPECT_GT(lit, 2000);
    }

    TEST_F(LightPassTest, CellsTheMainThreadChangesWhileAWorkerLightsKeepTheirNewValues)
    {
        // Ground up to y 63; a glass shaft open to the sky in column (3, 3); a closed stone room with a
        // torch on its floor. The main thread has been handed the chunk.
        TerrainChunk* chunk = terrain.AllocateChunk(0, 0);
        chunk->MainThreadSeesCells = true;
        FillChunk(*chunk, 0, 63, Stone);
        FillColumn(*chunk, 3, 3, 64, 79, Glass);
        for (int x = 8; x <= 14; ++x)
            for (int z = 8; z <= 14; ++z)
                FillColumn(*chunk, x, z, 64, 72, x == 8 || x == 14 || z == 8 || z == 14 ? Stone : 0);
        for (int x = 9; x <= 13; ++x)
            for (int z = 9; z <= 13; ++z)
                Set(x, 72, z, Stone);
        Set(11, 65, 11, Torch);

        // The cells the main thread keeps changing: the shaft, which the sky light step writes, and air
        // around the torch, which the spread of its light writes.
        std::vector<Target> targets;
        for (int y = 64; y <= 79; ++y)
            targets.push_back({3, y, 3, Glass});
        for (int x = 10; x <= 12; ++x)
            for (int z = 10; z <= 12; ++z)
                for (int y = 66; y <= 67; ++y)
                    targets.push_back({x, y, z, 0});
        std::vector<int> data;
        int passes = 0;
        int lost = ChangeWhileAWorkerLights(*chunk, targets, data, passes);
        EXPECT_GT(passes, 10);
        EXPECT_EQ(lost, 0) << "changes undone by the light steps, over " << passes << " passes";

        // The chunk lit again (as a changed cell's chunk is) has its full light.
        LightAll(15);
        for (int y = 64; y <= 79; ++y)
            EXPECT_EQ(Light(3, y, 3), 15) << y;
        EXPECT_EQ(Light(11, 65, 11), 15);
        EXPECT_EQ(Light(11, 66, 11), 14);
        EXPECT_EQ(Light(10, 67, 12), 11);
        EXPECT_EQ(Light(9, 71, 9), 5);
    }

    TEST_F(LightPassTest, LightFromAChunkTheMainThreadDoesNotSeeKeepsTheChangesInASeenNeighbour)
    {
        // Two chunks of ground up to y 63 under a stone roof at y 80: a dark hall across their border.
        // The worker lights the chunk at x 16..31, which the main thread has not been handed (its cells
        // take plain stores), over and over; the torch near its border sends light into the chunk at
        // x 0..15, which the main thread sees and keeps changing.
        TerrainChunk* seen = terrain.AllocateChunk(0, 0);
        seen->MainThreadSeesCells = true;
        TerrainChunk* unseen = terrain.AllocateChunk(1, 0);
        for (TerrainChunk* chunk : {seen, unseen})
        {
            FillChunk(*chunk, 0, 63, Stone);
            FillChunk(*chunk, 80, 80, Stone);
        }
        Set(17, 65, 8, Torch);
        LightAll(15);
        seen->ThreadState = 9;

        std::vector<Target> targets;
        for (int x = 12; x <= 15; ++x)
            for (int z = 7; z <= 9; ++z)
                for (int y = 65; y <= 66; ++y)
                    targets.push_back({x, y, z, 0});
        std::vector<int> data;
        int passes = 0;
        int lost = ChangeWhileAWorkerLights(*unseen, targets, data, passes);
        EXPECT_GT(passes, 10);
        EXPECT_EQ(lost, 0) << "changes undone by the light from the unseen chunk, over " << passes << " passes";

        // Lit again once more, the light reaches across the border as it should: the torch 15 at x 17,
        // 14 at x 16, 13 at x 15 and 10 at x 12 on its row.
        LightAll(15);
        EXPECT_EQ(Light(17, 65, 8), 15);
        EXPECT_EQ(Light(16, 65, 8), 14);
        EXPECT_EQ(Light(15, 65, 8), 13);
        EXPECT_EQ(Light(12, 65, 8), 10);
    }
} // namespace LightPassTests
