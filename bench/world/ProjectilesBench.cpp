// Projectiles in flight on one core: one update of the projectile subsystem with 500 arrows flying
// over the generated terrain of a new world (the shipped block table, 6 x 6 chunks around the origin),
// each swept through the bodies and the cells every step. The arrows are launched high and fast in
// all directions from a ring above the ground so that they keep flying during the measurement; the
// whole set is renewed every 4 s of game time, outside the timing.
//   taskset -c 5 build/release/bench/bench_world --benchmark_filter=ProjectileStep
// The counter "projectile_step" is the time of one projectile's step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/math/RandomGenerator.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/ProjectileSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace ProjectilesBenchTests
{
    namespace
    {
        constexpr int Arrow = 192;

        struct ProjectileWorld
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            Game::GameClockSubsystem* clock = nullptr;
            Game::WorldInfoSubsystem* worldInfo = nullptr;
            Game::ProjectileSubsystem* projectiles = nullptr;
            Engine::RandomGenerator random{7};

            ProjectileWorld()
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                // The test world already holds the projectiles and the handlers the block table names.
                for (const char* name : {"ProjectileSubsystem", "ArrowBehaviourSubsystem"})
                    if (std::find(names.begin(), names.end(), name) == names.end())
                        names.push_back(name);
                world = GameTests::BuildWorld(names, "data:Worlds/Bench");
                GameTests::GenerateReadyChunks(*world->FindSubsystem<Game::TerrainSubsystem>(true), -3, 2);
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                projectiles = world->FindSubsystem<Game::ProjectileSubsystem>(true);
            }

            ~ProjectileWorld()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }

            void Launch(int count)
            {
                for (const auto& projectile : projectiles->Projectiles())
                    projectile->ToRemove = true;
                Step();
                Step();
                for (int i = 0; i < count; ++i)
                {
                    float angle = random.Float(0.0f, 6.2831855f);
                    Engine::Vector3 position(20.0f * std::cos(angle), random.Float(90.0f, 110.0f),
                                             20.0f * std::sin(angle));
                    Engine::Vector3 velocity(random.Float(-8.0f, 8.0f), random.Float(15.0f, 25.0f),
                                             random.Float(-8.0f, 8.0f));
                    projectiles->AddProjectile(Game::CellValue::Make(Arrow, 0, 0), position, velocity,
                                               Engine::Vector3::Zero, nullptr);
                }
            }

            void Step()
            {
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                worldInfo->TotalGameTime(worldInfo->TotalGameTime() + 1.0 / 60.0);
                projectiles->Update(1.0f / 60.0f);
            }
        };

        void ProjectileStep(benchmark::State& state)
        {
            Tests::GlTestContext context;
            int count = static_cast<int>(state.range(0));
            ProjectileWorld flying;
            flying.Launch(count);
            int steps = 0;
            for (auto _ : state)
            {
                flying.Step();
                if (++steps % 240 == 0)
                {
                    state.PauseTiming();
                    flying.Launch(count);
                    state.ResumeTiming();
                }
            }
            state.counters["projectile_step"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(ProjectileStep)->Arg(500)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace ProjectilesBenchTests
