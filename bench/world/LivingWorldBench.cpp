// The living world's main-thread cost, on one core: a generated world with the chunks of the default
// view (every chunk within 128 cells of the origin, generated and lit), a lake of water sources
// draining down a valley cut downhill from it, and a forest fire lit in the tree tops, over 60 s of
// game time at 60 frames a second. Timed per frame (on the clock, and the main thread's processor
// time of the whole frame loop, which another program taking the core does not inflate): the block
// polling (which runs the pollable handlers of the world: cacti, grass, plants and crops, farmland,
// saplings, leaves and snow), the two fluids' handlers, the fire's handler, the growth (the updates
// of the handlers that write what the polling gathered: the cell change queue, grass, farmland,
// saplings, leaf decay and the seasonal leaves' falling leaves) and the handlers' reactions to the
// cells these changed (the terrain's processing of modified cells). The light and meshing of the
// changed chunks is the terrain updater's work on its own thread and is not counted here.
//   taskset -c 5 build/release/bench/bench_world --benchmark_filter=LivingWorld
// Counters (per frame, in milliseconds unless named otherwise): "poll_ms", "fluids_ms", "fire_ms",
// "growth_ms", "changes_ms", "total_ms" (their sum), "worst_frame_ms" (the dearest frame),
// "cpu_frame_ms" (processor time per frame, the clock's and the game clock's steps included),
// "fluid_cells_per_s" (cells the water and magma flow steps visited, per second of game time),
// "valley_water_cells" (the water in the valley at the end), "fires_peak" and "fires_end" (fire
// cells burning at the most and at the end), "lake_cells" and "fires_lit" (how the scene started).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/GameProcess.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/plants/FarmlandBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/GrassBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/LeafDecayBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SaplingBehaviourSubsystem.h"
#include "game/subsystems/blocks/plants/SeasonalLeavesBehaviourSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/CellChangeQueueSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace LivingWorldBenchTests
{
    namespace
    {
        constexpr int Granite = 3;
        constexpr int Water = 18;
        constexpr float FrameStep = 1.0f / 60.0f;
        constexpr int Frames = 60 * 60;

        using Clock = std::chrono::steady_clock;

        Clock::time_point Now()
        {
            return Clock::now();
        }

        double Seconds(Clock::time_point start)
        {
            return std::chrono::duration<double>(Now() - start).count();
        }

        struct LivingScene
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            Game::TerrainSubsystem* terrainSubsystem = nullptr;
            Game::Terrain* terrain = nullptr;
            Game::GameClockSubsystem* clock = nullptr;
            Game::BlockPollSubsystem* poll = nullptr;
            Game::Fluid18BehaviourSubsystem* water = nullptr;
            Game::Fluid92BehaviourSubsystem* magma = nullptr;
            Game::FireBehaviourSubsystem* fire = nullptr;
            Game::WorldInfoSubsystem* worldInfo = nullptr;
            // The handlers that write the growth the polling gathered.
            std::vector<Game::Updatable*> growth;
            int lakeCells = 0;
            int firesLit = 0;

            LivingScene()
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                auto names = GameTests::AllWorldSubsystems();
                for (const char* name :
                     {"BlockPollSubsystem", "CellChangeQueueSubsystem", "CactusBehaviourSubsystem",
                      "GrassBehaviourSubsystem", "PlantsBehaviourSubsystem", "FarmlandBehaviourSubsystem",
                      "SaplingBehaviourSubsystem", "LeafDecayBehaviourSubsystem", "SeasonalLeavesBehaviourSubsystem",
                      "SurfaceLayerBehaviourSubsystem"})
                    if (std::find(names.begin(), names.end(), name) == names.end())
                        names.push_back(name);
                world = GameTests::BuildWorld(names, "data:Worlds/Bench");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                poll = world->FindSubsystem<Game::BlockPollSubsystem>(true);
                water = world->FindSubsystem<Game::Fluid18BehaviourSubsystem>(true);
                magma = world->FindSubsystem<Game::Fluid92BehaviourSubsystem>(true);
                fire = world->FindSubsystem<Game::FireBehaviourSubsystem>(true);
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                growth = {world->FindSubsystem<Game::CellChangeQueueSubsystem>(true),
                          world->FindSubsystem<Game::GrassBehaviourSubsystem>(true),
                          world->FindSubsystem<Game::FarmlandBehaviourSubsystem>(true),
                          world->FindSubsystem<Game::SaplingBehaviourSubsystem>(true),
                          world->FindSubsystem<Game::LeafDecayBehaviourSubsystem>(true),
                          world->FindSubsystem<Game::SeasonalLeavesBehaviourSubsystem>(true)};
                // The default view reaches 128 cells: chunks -8..7 hold every chunk within it.
                GameTests::GenerateReadyChunks(*terrainSubsystem, -8, 7);
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                BuildLakeAndValley();
                LightForestFire();
                terrainSubsystem->ProcessModifiedCells();
            }

            ~LivingScene()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }

            int Ground(int x, int z) const
            {
                int y = 250;
                while (y > 1 && terrain->ReadCellContent(x, y, z) == 0)
                    --y;
                return y;
            }

            // A basin of granite 16 x 16 cells, 12 above the ground at its corner, holding water
            // sources 4 deep; its +X wall is open into a valley 3 wide and 48 long that falls one cell
            // every 3 cells, walled and floored with granite, down to the ground beyond.
            void BuildLakeAndValley()
            {
                const int top = Ground(-16, 0) + 12;
                auto put = [&](int x, int y, int z, int value) { terrainSubsystem->ChangeCell(x, y, z, value); };
                for (int x = -17; x <= 0; ++x)
                    for (int z = -9; z <= 8; ++z)
                    {
                        put(x, top - 1, z, Granite);
                        bool wall = x == -17 || z == -9 || z == 8;
                        for (int y = top; y < top + 6; ++y)
                        {
                            if (wall)
                                put(x, y, z, Granite);
                            else if (y < top + 4)
                            {
                                put(x, y, z, Game::CellValue::Make(Water, 0, 0));
                                ++lakeCells;
                            }
                            else
                                put(x, y, z, 0);
                        }
                    }
                for (int x = 1; x <= 48; ++x)
                {
                    int floor = top - 1 - x / 3;
                    for (int z = -3; z <= 3; ++z)
                    {
                        bool wall = z == -3 || z == 3;
                        for (int y = floor - 2; y <= floor; ++y)
                            put(x, y, z, Granite);
                        for (int y = floor + 1; y < floor + 8; ++y)
                            put(x, y, z, wall && y < floor + 3 ? Granite : 0);
                    }
                }
            }

            // The water cells in the valley below the lake, at every height.
            int ValleyWaterCells() const
            {
                int count = 0;
                for (int x = 1; x <= 48; ++x)
                    for (int z = -2; z <= 2; ++z)
                        for (int y = 1; y < 255; ++y)
                            count += terrain->ReadCellContent(x, y, z) == Water ? 1 : 0;
                return count;
            }

            // Fires in the first 40 tree tops (leaves with air above them) found away from the lake.
            void LightForestFire()
            {
                for (int x = -120; x < 120 && firesLit < 40; x += 3)
                    for (int z = 40; z < 120 && firesLit < 40; z += 3)
                    {
                        int y = Ground(x, z);
                        int value = terrain->ReadCell(x, y, z);
                        if (Game::BlockRegistry::Block(value)->Flammability > 0.0f &&
                            fire->SetCellOnFire(x, y, z, 1.0f))
                            ++firesLit;
                    }
            }
        };

        void LivingWorld(benchmark::State& state)
        {
            Tests::GlTestContext context;
            LivingScene living;
            double pollSeconds = 0.0, fluidSeconds = 0.0, fireSeconds = 0.0, growthSeconds = 0.0, changeSeconds = 0.0;
            double worstFrame = 0.0;
            long long frames = 0;
            std::size_t firesPeak = 0;
            const double cpuStart = Bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            for (auto _ : state)
            {
                for (int frame = 0; frame < Frames; ++frame)
                {
                    living.clock->FixedTimeStep(FrameStep);
                    living.clock->TimeSpeed(1.0f);
                    living.clock->Update();
                    living.worldInfo->TotalGameTime(living.worldInfo->TotalGameTime() + FrameStep);
                    auto frameStart = Now();
                    auto start = frameStart;
                    living.poll->Update(FrameStep);
                    pollSeconds += Seconds(start);
                    start = Now();
                    living.water->Update(FrameStep);
                    living.magma->Update(FrameStep);
                    fluidSeconds += Seconds(start);
                    start = Now();
                    living.fire->Update(FrameStep);
                    fireSeconds += Seconds(start);
                    start = Now();
                    for (Game::Updatable* handler : living.growth)
                        handler->Update(FrameStep);
                    growthSeconds += Seconds(start);
                    start = Now();
                    living.terrainSubsystem->ProcessModifiedCells();
                    changeSeconds += Seconds(start);
                    worstFrame = std::max(worstFrame, Seconds(frameStart));
                    firesPeak = std::max(firesPeak, living.fire->Fires().size());
                    ++frames;
                }
            }
            const double cpuSeconds = Bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
            double n = static_cast<double>(frames);
            state.counters["poll_ms"] = 1000.0 * pollSeconds / n;
            state.counters["fluids_ms"] = 1000.0 * fluidSeconds / n;
            state.counters["fire_ms"] = 1000.0 * fireSeconds / n;
            state.counters["growth_ms"] = 1000.0 * growthSeconds / n;
            state.counters["changes_ms"] = 1000.0 * changeSeconds / n;
            state.counters["total_ms"] =
                1000.0 * (pollSeconds + fluidSeconds + fireSeconds + growthSeconds + changeSeconds) / n;
            state.counters["worst_frame_ms"] = 1000.0 * worstFrame;
            state.counters["cpu_frame_ms"] = 1000.0 * cpuSeconds / n;
            auto fluidCells = living.water->SteppedCellCount() + living.magma->SteppedCellCount();
            state.counters["fluid_cells_per_s"] = static_cast<double>(fluidCells) / (n * FrameStep);
            state.counters["valley_water_cells"] = living.ValleyWaterCells();
            state.counters["fires_peak"] = static_cast<double>(firesPeak);
            state.counters["fires_end"] = static_cast<double>(living.fire->Fires().size());
            state.counters["lake_cells"] = living.lakeCells;
            state.counters["fires_lit"] = living.firesLit;
        }
        BENCHMARK(LivingWorld)->Iterations(1)->Unit(benchmark::kMillisecond);
    } // namespace
} // namespace LivingWorldBenchTests
