// Light and meshing of one chunk in the middle of 3 x 3 loaded chunks of generated-like terrain:
// layered ground around height 64 under open sky, trees with leaves that let light through, cave
// pockets, plants and a few torches.
// Run: taskset -c 2 tools/bench bench_terrain --benchmark_filter='Light|Mesh|Slice'
// The figures to read are the real times per iteration: each iteration lights or meshes one chunk.
// A core shared with other work stretches the real time but not the CPU time: give both, with the load.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/game/terrain/support/DenseChunk.h"

namespace LightMeshBenchTests
{
    namespace
    {
        using namespace Game;
        using World = Game::Testing::DenseChunkWorld;

        World& GetWorld()
        {
            static World world;
            return world;
        }

        // Sky light straight down every column of the chunk, with the column heights.
        void BM_SkyLight(benchmark::State& state)
        {
            World& world = GetWorld();
            for (auto _ : state)
                world.light.GenerateChunkSunLightAndHeight(*world.centre, 15);
            world.RestoreSkyLight();
            for (TerrainChunk* chunk : *world.terrain.AllChunks())
                world.LightSteps(*chunk);
        }
        BENCHMARK(BM_SkyLight)->Unit(benchmark::kMicrosecond);

        // The whole light of a chunk: sky light, then its sources, the light across its sides and the
        // spread, starting each time from the neighbours' sky light only.
        void BM_ChunkLight(benchmark::State& state)
        {
            World& world = GetWorld();
            long long before = world.light.LightSourcesPropagated;
            for (auto _ : state)
            {
                state.PauseTiming();
                world.RestoreSkyLight();
                state.ResumeTiming();
                world.light.GenerateChunkSunLightAndHeight(*world.centre, 15);
                world.LightSteps(*world.centre);
            }
            state.counters["sources"] = static_cast<double>(world.light.LightSourcesPropagated - before) /
                                        static_cast<double>(state.iterations());
            world.RestoreSkyLight();
            for (TerrainChunk* chunk : *world.terrain.AllChunks())
                world.LightSteps(*chunk);
        }
        BENCHMARK(BM_ChunkLight)->Unit(benchmark::kMicrosecond);

        // Slice hashes and the vertices of all 16 slices of a lit chunk.
        void BM_MeshChunk(benchmark::State& state)
        {
            World& world = GetWorld();
            for (auto _ : state)
            {
                world.centre->Geometry->InvalidateSliceContentsHashes();
                world.Mesh();
            }
            state.counters["vertices"] = static_cast<double>(world.Vertices());
        }
        BENCHMARK(BM_MeshChunk)->Unit(benchmark::kMicrosecond);

        // An unchanged chunk: the hashes, and every slice skipped.
        void BM_SliceHashesUnchanged(benchmark::State& state)
        {
            World& world = GetWorld();
            world.Mesh();
            for (auto _ : state)
                world.Mesh();
        }
        BENCHMARK(BM_SliceHashesUnchanged)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace LightMeshBenchTests
