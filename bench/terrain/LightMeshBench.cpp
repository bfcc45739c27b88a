// Light and meshing of one chunk in the middle of 3 x 3 loaded chunks of generated-like terrain:
// layered ground around height 64 under open sky, trees with leaves that let light through, cave
// pockets, plants and a few torches.
// Run: taskset -c 2 tools/bench bench_terrain --benchmark_filter='Light|Mesh|Slice'
// The figures to read are the real times per iteration: each iteration lights or meshes one chunk.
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
#include "game/terrain/TerrainMesher.h"

namespace
{
    using namespace Game;

    constexpr int Air = 0, Bedrock = 1, Dirt = 2, Granite = 3, Sand = 7, Wood = 9, Leaves = 12, Basalt = 67, Plant = 19,
                  Torch = 31;

    // A crossed-quad plant in the alpha-tested subset.
    class PlantBlock : public InvisibleBlock
    {
    public:
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override
        {
            generator.GenerateCrossfaceVertices(value, x, y, z, Engine::Color::White, AtlasSlot,
                                                *geometry.SubsetAlphaTest);
        }
    };

    class BenchBlockTable : public BlockRegistry
    {
    public:
        BenchBlockTable()
        {
            auto air = std::make_unique<InvisibleBlock>();
            air->IsTransparent = true;
            blockLookup.fill(air.get());
            owned.push_back(std::move(air));
            for (int content : {Bedrock, Dirt, Granite, Sand, Wood, Basalt})
                Install(content, std::make_unique<CubeBlock>());
            auto leaves = std::make_unique<CutoutCubeBlock>();
            leaves->IsTransparent = true;
            leaves->ShowsFacesToSameContent = true;
            leaves->LightAttenuation = 1;
            Install(Leaves, std::move(leaves));
            auto plant = std::make_unique<PlantBlock>();
            plant->IsTransparent = true;
            plant->AtlasSlot = 40;
            Install(Plant, std::move(plant));
            auto torch = std::make_unique<PlantBlock>();
            torch->IsTransparent = true;
            torch->EmittedLight = 15;
            Install(Torch, std::move(torch));
        }

    private:
        void Install(int content, std::unique_ptr<BlockType> block)
        {
            block->BlockIndex = content;
            block->AtlasSlot = content;
            blockLookup[static_cast<std::size_t>(content)] = block.get();
            owned.push_back(std::move(block));
        }

        std::vector<std::unique_ptr<BlockType>> owned;
    };

    std::uint32_t Hash(int x, int z)
    {
        auto h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(z) * 0xD8163841u;
        h ^= h >> 13;
        h *= 0x9E3779B1u;
        return h ^ (h >> 16);
    }

    int SurfaceHeight(int x, int z)
    {
        float h = 64.0f + 6.0f * std::sin(static_cast<float>(x) * 0.11f) +
                  5.0f * std::cos(static_cast<float>(z) * 0.13f) + 3.0f * std::sin(static_cast<float>(x + z) * 0.07f);
        return static_cast<int>(h);
    }

    bool IsCave(int x, int y, int z)
    {
        float v = std::sin(static_cast<float>(x) * 0.21f) * std::cos(static_cast<float>(z) * 0.17f) +
                  std::sin(static_cast<float>(y) * 0.25f + static_cast<float>(x) * 0.05f);
        return v > 1.45f;
    }

    struct World
    {
        BenchBlockTable blocks;
        Terrain terrain;
        TerrainMesher mesher{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
        ChunkLightPass light{terrain};
        ChunkGeometryPass geometry{terrain, mesher};
        TerrainChunk* centre = nullptr;
        // The cells and columns of the nine chunks after the sky light step, for restoring.
        std::vector<std::vector<int>> skyCells, skyColumns;

        World()
        {
            LightingTables::Initialize();
            for (int cx = -1; cx <= 1; ++cx)
                for (int cz = -1; cz <= 1; ++cz)
                    Generate(*terrain.AllocateChunk(cx, cz));
            centre = terrain.ChunkAtCoords(0, 0);
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                light.GenerateChunkSunLightAndHeight(*chunk, 15);
                chunk->ThreadState = 6;
            }
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                skyCells.push_back(chunk->Cells);
                skyColumns.push_back(chunk->Columns);
            }
            for (TerrainChunk* chunk : *terrain.AllChunks())
                LightSteps(*chunk);
        }

        void Generate(TerrainChunk& chunk)
        {
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    const int wx = chunk.Origin.X + x, wz = chunk.Origin.Y + z;
                    const int h = SurfaceHeight(wx, wz);
                    for (int y = 0; y <= h; ++y)
                    {
                        int content = y == 0       ? Bedrock
                                      : y < h - 20 ? Basalt
                                      : y < h - 3  ? Granite
                                      : h < 60     ? Sand
                                                   : Dirt;
                        if (y > 4 && y < h - 5 && IsCave(wx, y, wz))
                            content = (Hash(wx * 7 + y, wz) % 60u == 0u) ? Torch : Air;
                        chunk.WriteCellLocal(x, y, z, content);
                    }
                    const std::uint32_t r = Hash(wx, wz);
                    if (r % 150u == 0u)
                        chunk.WriteCellLocal(x, h + 1, z, Torch);
                    else if (r % 6u == 0u)
                        chunk.WriteCellLocal(x, h + 1, z, Plant);
                }
            }
            // Trees whose crowns may reach across the chunk's sides.
            for (int tx = chunk.Origin.X - 2; tx < chunk.Origin.X + 18; ++tx)
            {
                for (int tz = chunk.Origin.Y - 2; tz < chunk.Origin.Y + 18; ++tz)
                {
                    if (Hash(tx * 3, tz * 5) % 40u != 0u)
                        continue;
                    const int base = SurfaceHeight(tx, tz) + 1;
                    auto put = [&](int x, int y, int z, int content)
                    {
                        const int lx = x - chunk.Origin.X, lz = z - chunk.Origin.Y;
                        if (lx >= 0 && lx < 16 && lz >= 0 && lz < 16 && chunk.ReadCellContentLocal(lx, y, lz) != Wood)
                            chunk.WriteCellLocal(lx, y, lz, content);
                    };
                    for (int y = base + 3; y <= base + 6; ++y)
                        for (int dx = -2; dx <= 2; ++dx)
                            for (int dz = -2; dz <= 2; ++dz)
                                if (std::abs(dx) + std::abs(dz) + std::max(0, y - base - 5) * 2 <= 3)
                                    put(tx + dx, y, tz + dz, Leaves);
                    for (int y = base; y < base + 5; ++y)
                        put(tx, y, tz, Wood);
                }
            }
        }

        void LightSteps(TerrainChunk& chunk)
        {
            light.LightSources.Clear();
            light.GenerateChunkLightSources(chunk);
            for (int face = 0; face < 4; ++face)
                light.GenerateChunkEdgeLightSources(chunk, face);
            light.PropagateLightSources();
        }

        void RestoreSkyLight()
        {
            int i = 0;
            for (TerrainChunk* chunk : *terrain.AllChunks())
            {
                std::copy(skyCells[static_cast<std::size_t>(i)].begin(), skyCells[static_cast<std::size_t>(i)].end(),
                          chunk->Cells.begin());
                std::copy(skyColumns[static_cast<std::size_t>(i)].begin(),
                          skyColumns[static_cast<std::size_t>(i)].end(), chunk->Columns.begin());
                ++i;
            }
        }

        void Mesh()
        {
            geometry.CalculateChunkSliceContentsHashes(*centre);
            geometry.GenerateChunkVertices(*centre, 0);
            geometry.GenerateChunkVertices(*centre, 1);
        }

        int Vertices() const
        {
            int n = 0;
            for (const auto& slice : centre->Geometry->Slices)
                for (const auto& subset : slice->Subsets)
                    n += subset->Vertices->Count();
            return n;
        }
    };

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
        state.counters["sources"] =
            static_cast<double>(world.light.LightSourcesPropagated - before) / static_cast<double>(state.iterations());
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
}
