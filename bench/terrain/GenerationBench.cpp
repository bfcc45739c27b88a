// Terrain generation per chunk over 64 chunks of sea, shore, plains and hills around the shore lines'
// origin, seed 1234: the shape passes (climate and cells of both halves) and the surface layers of
// the newest noise generator, and all four passes of each generator (the underground steps replay
// the features of the chunks around; the shipped block table). Run on one core:
//   taskset -c 2 tools/bench bench_terrain --benchmark_filter=Generation
// The time of one iteration is the time of one chunk.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/generation/TerrainGeneratorD.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"
#include "tests/game/support/TestWorld.h"

namespace GenerationBenchTests
{
    namespace
    {
        struct GenerationSetup
        {
            GenerationTests::GenerationWorld World = GenerationTests::MakeGenerationWorld(1234);
            Game::TerrainGeneratorD Generator{*World.Owner};
            std::vector<std::unique_ptr<Game::TerrainChunk>> Chunks;
            Game::NoiseTerrainGenerator::ContentFlags SeeThrough = GenerationTests::AirAndWater();

            GenerationSetup()
            {
                for (int i = 0; i < 8; ++i)
                    for (int k = 0; k < 8; ++k)
                        Chunks.push_back(std::make_unique<Game::TerrainChunk>(nullptr, -25 + 3 * i, -25 + 3 * k));
            }
        };

        // One chunk an iteration, going round the 64.
        void Generate(benchmark::State& state, bool surface)
        {
            GenerationSetup setup;
            std::size_t next = 0;
            for (auto _ : state)
            {
                Game::TerrainChunk& chunk = *setup.Chunks[next++ % setup.Chunks.size()];
                setup.Generator.GenerateChunkPass1(chunk);
                setup.Generator.GenerateChunkPass2(chunk);
                if (surface)
                    setup.Generator.LaySurfaceLayers(chunk, setup.SeeThrough);
                benchmark::DoNotOptimize(chunk.Cells.data());
            }
        }

        void GenerationShapeAndSurface(benchmark::State& state)
        {
            Generate(state, true);
        }
        BENCHMARK(GenerationShapeAndSurface)->Unit(benchmark::kMicrosecond);

        void GenerationShapeOnly(benchmark::State& state)
        {
            Generate(state, false);
        }
        BENCHMARK(GenerationShapeOnly)->Unit(benchmark::kMicrosecond);

        // One chunk an iteration through the four passes, going round the same 64 chunks.
        void GenerationAllPasses(benchmark::State& state, Game::ContentGeneratorKind kind)
        {
            static bool blocks = []
            {
                GameTests::InitializeBlocks();
                return true;
            }();
            (void)blocks;
            GenerationTests::GenerationWorld world =
                GenerationTests::MakeGenerationWorld(1234, GenerationTests::SettingsOfKind(kind));
            std::unique_ptr<Game::ContentGenerator> generator = GenerationTests::MakeGenerator(world, kind);
            // The oldest terrain's first sets put the land's corner far out: go round it there.
            Engine::Vector3 corner = generator->FindSpawnPosition();
            int baseX = static_cast<int>(corner.X) / 16 - 12, baseZ = static_cast<int>(corner.Z) / 16 - 12;
            std::size_t next = 0;
            for (auto _ : state)
            {
                std::size_t i = next++ % 64;
                Game::TerrainChunk chunk(nullptr, baseX + 3 * static_cast<int>(i / 8),
                                         baseZ + 3 * static_cast<int>(i % 8));
                generator->GenerateChunkPass1(chunk);
                generator->GenerateChunkPass2(chunk);
                generator->GenerateChunkPass3(chunk);
                generator->GenerateChunkPass4(chunk);
                benchmark::DoNotOptimize(chunk.Cells.data());
            }
        }
        BENCHMARK_CAPTURE(GenerationAllPasses, D, Game::ContentGeneratorKind::D)->Unit(benchmark::kMicrosecond);
        BENCHMARK_CAPTURE(GenerationAllPasses, C, Game::ContentGeneratorKind::C)->Unit(benchmark::kMicrosecond);
        BENCHMARK_CAPTURE(GenerationAllPasses, B, Game::ContentGeneratorKind::B)->Unit(benchmark::kMicrosecond);
        BENCHMARK_CAPTURE(GenerationAllPasses, A, Game::ContentGeneratorKind::A)->Unit(benchmark::kMicrosecond);
        BENCHMARK_CAPTURE(GenerationAllPasses, Flat, Game::ContentGeneratorKind::Flat)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace GenerationBenchTests
