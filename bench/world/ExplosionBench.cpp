// One explosion in a generated world, on one core: from the blast (the pressure front, the broken
// cells, debris, smoke, pushes and the sound) until every chunk it touched is lit and meshed again,
// the terrain's work done on the main thread as in the tests. The world: the shipped block table,
// the world's own generator, 6 x 6 chunks around the origin, lit. The blast goes off two cells
// under the ground at the origin, with the pressure of the strongest explosive block (a powder keg,
// 80) and, for scale, larger ones that only a direct request can make.
//   taskset -c 5 build/release/bench/bench_world --benchmark_filter=Explosion
// Counters: "cells" broken per blast, "blast_ms" the explosion's own update (the rest of the time is
// the terrain's light and meshing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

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
            Game::SettingsManager::TerrainUpdateSwitch(false);
            GameTests::InitializeBlocks();
            world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Bench");
            terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
            explosions = world->FindSubsystem<Game::ExplosionSubsystem>(true);
            items = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
            GameTests::GenerateReadyChunks(*terrainSubsystem, -3, 2);
            // A viewer over the origin keeps the chunks and lets the terrain work on them.
            terrainSubsystem->Updater()->SetUpdateLocation(0, Engine::Vector2(0.0f, 0.0f), 40.0f, 40.0f);
            // The first frames build every chunk's geometry.
            while (!AllReady())
                terrainSubsystem->Update(1.0f / 60.0f);
            for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
                cells.emplace_back(chunk->Cells.begin(), chunk->Cells.end());
            ground = 255;
            while (ground > 0 && terrainSubsystem->Terrain()->ReadCellContent(0, ground, 0) == 0)
                --ground;
        }

        ~BlastWorld()
        {
            world->Dispose();
            unsetenv("XDG_DATA_HOME");
        }

        bool AllReady() const
        {
            for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
                if (chunk->State < 9)
                    return false;
            return true;
        }

        // The cells as generated, every chunk meshed, no items.
        void Restore()
        {
            std::size_t i = 0;
            for (Game::TerrainChunk* chunk : *terrainSubsystem->Terrain()->AllChunks())
            {
                if (!std::equal(cells[i].begin(), cells[i].end(), chunk->Cells.begin()))
                {
                    std::copy(cells[i].begin(), cells[i].end(), chunk->Cells.begin());
                    chunk->State = std::min(chunk->State, 5);
                }
                ++i;
            }
            for (const auto& item : items->DroppedItems())
                item->ToRemove = true;
            items->Update(0.0f);
            while (!AllReady())
                terrainSubsystem->Update(1.0f / 60.0f);
        }
    };

    void Explosion(benchmark::State& state)
    {
        Tests::GlTestContext context;
        BlastWorld blast;
        float pressure = static_cast<float>(state.range(0));
        double blastSeconds = 0.0;
        long long broken = 0;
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
            while (!blast.AllReady())
                blast.terrainSubsystem->Update(1.0f / 60.0f);
        }
        double n = static_cast<double>(state.iterations());
        state.counters["cells"] = static_cast<double>(broken) / n;
        state.counters["blast_ms"] = 1000.0 * blastSeconds / n;
    }
    BENCHMARK(Explosion)->Arg(80)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);
} // namespace
