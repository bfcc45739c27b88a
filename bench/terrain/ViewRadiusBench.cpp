// Everything a new world does before the player sees it, on one core: generate, light and mesh every
// chunk whose centre lies within 128 cells of the viewer, from nothing (seed 1234, each generator,
// the shipped block table, the crossed sprites trimmed to the shipped atlas as in the game). Also the
// memory a loaded chunk holds with its geometry.
//   taskset -c 2 tools/bench bench_terrain --benchmark_filter=ViewRadius
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchRuns.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/terrain/AtlasTileTrims.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "tests/game/generation/GenerationWorld.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/BuildPaths.h"

namespace ViewRadiusBenchTests
{
    namespace
    {
        // The static's initialiser runs on the first call only, so the five registered cases share
        // one block table setup. The benchmark calls this before it makes a world or a generator.
        void InitializeBlocksOnce()
        {
            static bool done = []
            {
                GameTests::InitializeBlocks();
                return true;
            }();
            (void)done;
        }

        // The sprite trims the game reads from the shipped atlas.
        std::shared_ptr<const Game::AtlasTileTrims> ShippedAtlasTrims()
        {
            // The atlas is decoded once per process and the result shared by later calls. The
            // first call comes inside the first case's loop but before its t0, so the decoding
            // reaches that iteration's total time and none of the per-phase counters. If the
            // initialiser throws, the static stays unset and the next call tries again.
            static const std::shared_ptr<const Game::AtlasTileTrims> trims = []
            {
                std::ifstream file(Tests::AppDir() + "/../generated/content/Textures/Blocks.png", std::ios::binary);
                if (!file)
                    throw std::runtime_error("the generated block atlas is missing");
                auto image = Engine::ImageFile::Load(file);
                return std::make_shared<const Game::AtlasTileTrims>(*image);
            }();
            return trims;
        }

        // The chunk coordinates whose centres lie within the radius of (8, 8).
        std::vector<Engine::Point2> ChunksWithin(float radius)
        {
            std::vector<Engine::Point2> coords;
            // The division drops the fraction and the + 1 makes up for it: a radius of 128 gives 8
            // + 1 = 9, so 19 x 19 coordinates are tried and the distance test below discards the
            // corners.
            int reach = static_cast<int>(radius / 16.0f) + 1;
            for (int cx = -reach; cx <= reach; ++cx)
                for (int cz = -reach; cz <= reach; ++cz)
                {
                    // A chunk's centre is (cx * 16 + 8, cz * 16 + 8), so the 8s cancel against the
                    // viewer's (8, 8) and only the multiples of 16 remain. The limit is inclusive.
                    // For 128, chunk (8, 0) lies at exactly 128 and is kept, while (8, 1) gives
                    // 16384 + 256 = 16640 against 16384 and is left out. That makes 197 chunks in
                    // all.
                    float dx = static_cast<float>(cx * 16), dz = static_cast<float>(cz * 16);
                    if (dx * dx + dz * dz <= radius * radius)
                        coords.emplace_back(cx, cz);
                }
            return coords;
        }

        void ViewRadius128FromNothing(benchmark::State& state, Game::ContentGeneratorKind kind)
        {
            InitializeBlocksOnce();
            GenerationTests::GenerationWorld world =
                GenerationTests::MakeGenerationWorld(1234, GenerationTests::SettingsOfKind(kind));
            // Made from the world above, which is declared first and so is destroyed after it. One
            // generator serves all iterations of a case; the terrain is what starts afresh.
            std::unique_ptr<Game::ContentGenerator> generatorOfKind = GenerationTests::MakeGenerator(world, kind);
            const Game::ContentGenerator& generator = *generatorOfKind;
            std::vector<Engine::Point2> coords = ChunksWithin(128.0f);
            // These three add up seconds over all iterations and are divided by the iteration
            // count at the end.
            double generate = 0, light = 0, mesh = 0;
            double bytesPerChunk = 0;
            for (auto _ : state)
            {
                // A new terrain for each iteration keeps cells, light and geometry of the previous
                // one from shortening the work.
                Game::Terrain terrain;
                Game::TerrainMesher mesher(&terrain, nullptr, nullptr, nullptr, nullptr, nullptr);
                Game::ChunkLightPass lightPass(terrain);
                Game::ChunkGeometryPass geometryPass(terrain, mesher);
                // The pass is new in each iteration, so it needs the trims again, and it gets them
                // before any vertices are generated.
                geometryPass.SpriteTrims(ShippedAtlasTrims());
                std::vector<Game::TerrainChunk*> chunks;
                // Every chunk is allocated before the first one is generated. This happens ahead
                // of t0, so it counts in the benchmark's own time per iteration but in none of the
                // three phase counters.
                for (const Engine::Point2& c : coords)
                    chunks.push_back(terrain.AllocateChunk(c.X, c.Y));

                auto t0 = std::chrono::steady_clock::now();
                for (Game::TerrainChunk* chunk : chunks)
                {
                    // One chunk goes through its four passes in number order before the next chunk
                    // starts.
                    generator.GenerateChunkPass1(*chunk);
                    generator.GenerateChunkPass2(*chunk);
                    generator.GenerateChunkPass3(*chunk);
                    generator.GenerateChunkPass4(*chunk);
                }
                auto t1 = std::chrono::steady_clock::now();
                // Sky light and heights are finished for the whole set before any block light
                // spreads, so the edge step below never meets a neighbour in the set that still
                // lacks them.
                for (Game::TerrainChunk* chunk : chunks)
                    lightPass.GenerateChunkSunLightAndHeight(*chunk, 15);
                for (Game::TerrainChunk* chunk : chunks)
                {
                    // The source list belongs to the pass and is shared by all chunks. Without the
                    // clear, the sources of earlier chunks would be propagated again with each
                    // later one. The list is then filled from the chunk itself and its four sides
                    // before the single propagation.
                    lightPass.LightSources.Clear();
                    lightPass.GenerateChunkLightSources(*chunk);
                    for (int face = 0; face < 4; ++face)
                        lightPass.GenerateChunkEdgeLightSources(*chunk, face);
                    lightPass.PropagateLightSources();
                }
                auto t2 = std::chrono::steady_clock::now();
                for (Game::TerrainChunk* chunk : chunks)
                {
                    // The slice hashes are computed before the vertices of passes 0 and 1, and
                    // their cost is part of the mesh time.
                    geometryPass.CalculateChunkSliceContentsHashes(*chunk);
                    geometryPass.GenerateChunkVertices(*chunk, 0);
                    geometryPass.GenerateChunkVertices(*chunk, 1);
                }
                auto t3 = std::chrono::steady_clock::now();
                generate += std::chrono::duration<double>(t1 - t0).count();
                light += std::chrono::duration<double>(t2 - t1).count();
                mesh += std::chrono::duration<double>(t3 - t2).count();

                // Cells, columns and the geometry lists as allocated.
                double bytes = 0;
                for (Game::TerrainChunk* chunk : chunks)
                {
                    // Capacity is counted rather than size, so room reserved but not filled is
                    // included. The sizes of the chunk, slice and subset objects themselves are
                    // not added.
                    bytes += static_cast<double>(chunk->Cells.capacity() * sizeof(int) +
                                                 chunk->Columns.capacity() * sizeof(int));
                    for (const auto& slice : chunk->Geometry->Slices)
                        for (const auto& subset : slice->Subsets)
                            bytes += static_cast<double>(subset->Vertices->Capacity()) * sizeof(Game::TerrainVertex) +
                                     static_cast<double>(subset->Indices->Capacity()) * sizeof(std::uint16_t);
                }
                // Overwritten rather than summed, so the reported figure is that of the last
                // iteration. The divisor cannot be zero, as chunk (0, 0) is always within the
                // radius.
                bytesPerChunk = bytes / static_cast<double>(chunks.size());
            }
            double runs = static_cast<double>(state.iterations());
            state.counters["chunks"] = static_cast<double>(coords.size());
            // Seconds over all runs become milliseconds per chunk: 5.91 s over 3 runs of 197
            // chunks is 5.91 / 3 / 197 * 1000 = 10 ms.
            state.counters["generate_ms_per_chunk"] = generate / runs / static_cast<double>(coords.size()) * 1e3;
            state.counters["light_ms_per_chunk"] = light / runs / static_cast<double>(coords.size()) * 1e3;
            state.counters["mesh_ms_per_chunk"] = mesh / runs / static_cast<double>(coords.size()) * 1e3;
            state.counters["KiB_per_chunk"] = bytesPerChunk / 1024.0;
        }
        // The second argument becomes the suffix of the row's name and the third is passed as the
        // kind. Setting the iterations explicitly stops the library from choosing its own count
        // for such a long case.
        BENCHMARK_CAPTURE(ViewRadius128FromNothing, D, Game::ContentGeneratorKind::D)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Bench::Iterations(3));
        BENCHMARK_CAPTURE(ViewRadius128FromNothing, C, Game::ContentGeneratorKind::C)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Bench::Iterations(3));
        BENCHMARK_CAPTURE(ViewRadius128FromNothing, B, Game::ContentGeneratorKind::B)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Bench::Iterations(3));
        BENCHMARK_CAPTURE(ViewRadius128FromNothing, A, Game::ContentGeneratorKind::A)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Bench::Iterations(3));
        BENCHMARK_CAPTURE(ViewRadius128FromNothing, Flat, Game::ContentGeneratorKind::Flat)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Bench::Iterations(3));
    } // namespace
} // namespace ViewRadiusBenchTests
