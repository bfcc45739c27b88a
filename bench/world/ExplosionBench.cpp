// One explosion in a generated world, on one core: from the blast (the pressure front, the broken
// cells, debris, smoke, pushes and the sound) until every chunk it touched is lit and meshed again
// (the terrain's light and geometry passes run on those chunks at once, on the same thread). The world: the shipped block table,
// the world's own generator, 6 x 6 chunks around the origin, lit. The blast goes off two cells
// under the ground at the origin, with the pressure of the strongest explosive block (a powder keg,
// 80) and, for scale, larger ones that only a direct request can make.
//   taskset -c 5 build/release/bench/bench_world --benchmark_filter=Explosion
// Counters: "cells" broken per blast, "chunks" lit and meshed again, "blast_ms" the explosion's own
// update (the rest of the time is the light and meshing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "entity/EntityContainer.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/ChunkGeometryPass.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace ExplosionBenchTests
{
    namespace
    {
        struct BlastWorld
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            Game::TerrainSubsystem* terrainSubsystem = nullptr;
            Game::ExplosionSubsystem* explosions = nullptr;
            Game::DroppedItemSubsystem* items = nullptr;
            std::vector<std::vector<int>> cells;
            int ground = 0;

            BlastWorld()
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Bench");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                explosions = world->FindSubsystem<Game::ExplosionSubsystem>(true);
                items = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
                GameTests::GenerateReadyChunks(*terrainSubsystem, -3, 2);
                light = std::make_unique<Game::ChunkLightPass>(*terrainSubsystem->Terrain());
                geometry = std::make_unique<Game::ChunkGeometryPass>(*terrainSubsystem->Terrain(),
                                                                     *terrainSubsystem->Mesher());
                for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
                {
                    cells.emplace_back(chunk->Cells.begin(), chunk->Cells.end());
                    Remesh(*chunk);
                }
                ground = 255;
                while (ground > 0 && terrainSubsystem->Terrain()->ReadCellContent(0, ground, 0) == 0)
                    --ground;
            }

            ~BlastWorld()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }

            // The chunks whose cells differ from the generated ones.
            std::vector<Game::TerrainChunk*> Changed()
            {
                std::vector<Game::TerrainChunk*> changed;
                std::size_t i = 0;
                for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
                {
                    for (std::size_t c = 0; c < cells[i].size(); ++c)
                        if (Game::CellValue::WithLight(chunk->Cells[c], 0) !=
                            Game::CellValue::WithLight(cells[i][c], 0))
                        {
                            changed.push_back(chunk);
                            break;
                        }
                    ++i;
                }
                return changed;
            }

            // The terrain's light and meshing steps for changed chunks: sky light, the light sources
            // with those across the chunk's sides, then the vertices of both passes.
            void Relight(const std::vector<Game::TerrainChunk*>& chunks)
            {
                for (Game::TerrainChunk* chunk : chunks)
                    light->GenerateChunkSunLightAndHeight(*chunk, 15);
                for (Game::TerrainChunk* chunk : chunks)
                {
                    light->LightSources.Clear();
                    light->GenerateChunkLightSources(*chunk);
                    for (int face = 0; face < 4; ++face)
                        light->GenerateChunkEdgeLightSources(*chunk, face);
                    light->PropagateLightSources();
                }
                for (Game::TerrainChunk* chunk : chunks)
                    Remesh(*chunk);
            }

            void Remesh(Game::TerrainChunk& chunk)
            {
                chunk.Geometry->InvalidateSliceContentsHashes();
                geometry->CalculateChunkSliceContentsHashes(chunk);
                geometry->GenerateChunkVertices(chunk, 0);
                geometry->GenerateChunkVertices(chunk, 1);
            }

            // The cells as generated, lit and meshed again, no items.
            void Restore()
            {
                std::vector<Game::TerrainChunk*> changed = Changed();
                std::size_t i = 0;
                for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
                {
                    if (std::find(changed.begin(), changed.end(), chunk) != changed.end())
                        std::copy(cells[i].begin(), cells[i].end(), chunk->Cells.begin());
                    ++i;
                }
                Relight(changed);
                for (const auto& item : items->DroppedItems())
                    item->ToRemove = true;
                items->Update(0.0f);
            }

            std::unique_ptr<Game::ChunkLightPass> light;
            std::unique_ptr<Game::ChunkGeometryPass> geometry;
        };

        void Explosion(benchmark::State& state)
        {
            Tests::GlTestContext context;
            BlastWorld blast;
            float pressure = static_cast<float>(state.range(0));
            double blastSeconds = 0.0;
            long long broken = 0;
            long long chunks = 0;
            for (auto _ : state)
            {
                state.PauseTiming();
                blast.Restore();
                state.ResumeTiming();
                auto start = std::chrono::steady_clock::now();
                blast.explosions->AddExplosion(0, blast.ground - 2, 0, pressure, false, false);
                blast.explosions->Update(1.0f / 60.0f);
                blastSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                broken += blast.explosions->LastBatch().CellsDestroyed;
                blast.terrainSubsystem->ProcessModifiedCells();
                std::vector<Game::TerrainChunk*> changed = blast.Changed();
                chunks += static_cast<long long>(changed.size());
                blast.Relight(changed);
            }
            double n = static_cast<double>(state.iterations());
            state.counters["cells"] = static_cast<double>(broken) / n;
            state.counters["chunks"] = static_cast<double>(chunks) / n;
            state.counters["blast_ms"] = 1000.0 * blastSeconds / n;
        }
        BENCHMARK(Explosion)->Arg(80)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
    } // namespace
} // namespace ExplosionBenchTests
