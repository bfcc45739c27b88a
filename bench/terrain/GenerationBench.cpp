// Terrain generation per chunk: the shape passes (climate and cells of both halves) and the surface
// layers of the newest noise generator, over 64 chunks of sea, shore, plains and hills around the
// shore lines' origin, seed 1234. Run on one core:
//   taskset -c 2 tools/bench bench_terrain --benchmark_filter=Generation
// The time of one iteration is the time of one chunk.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/generation/TerrainGeneratorD.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/generation/GenerationWorld.h"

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
} // namespace
