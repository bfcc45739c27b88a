// The player's own components and the entity storage, on one core, in a generated world of the
// shipped templates (6 x 6 chunks around the origin):
//   taskset -c 2 tools/bench bench_player --benchmark_filter='PlayerComponents|EntityStorage'
// PlayerComponents: one step of 1/60 s of every updatable component of the shipped player (vital
// statistics, clothing, sleep, sickness, flu, level, overlays, body, motion, miner, interface...) in
// the normal mode, the player walking; the counter "player_step" is one step.
// EntityStorage: 2,000 creatures stored by a camera far away and restored by four near them; the
// counters are the time per creature and per area (one chunk column) of a store and restore.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchRuns.h"
#include "engine/math/RandomGenerator.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace SurvivalBenchTests
{
    namespace
    {
        struct SurvivalWorld
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;

            SurvivalWorld()
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::CreatureWorldSubsystems(), "data:Worlds/Bench",
                                              GameTests::ShippedEntityTemplates({"Player", "Meadowbuck"}));
                GameTests::GenerateReadyChunks(*world->FindSubsystem<Game::TerrainSubsystem>(true), -3, 2);
                world->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings->GameMode = Game::GameMode::Normal;
            }

            ~SurvivalWorld()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }
        };

        void PlayerComponents(benchmark::State& state)
        {
            Tests::GlTestContext context;
            SurvivalWorld survival;
            Entities::EntityContainer& world = *survival.world;
            auto entity = GameTests::CreateEntity(world, "Player");
            auto* player = entity->FindComponent<Game::PlayerComponent>(true);
            auto record = std::make_shared<Game::PlayerData>(world);
            record->PlayerIndex(1);
            player->PlayerData(record.get());
            Game::Terrain& terrain = *world.FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
            player->Body()->Position(Engine::Vector3(0.5f, static_cast<float>(terrain.ScanTopHeight(0, 0) + 1), 0.5f));
            world.AddEntity(entity);
            std::vector<Game::Updatable*> components;
            auto all = entity->Components();
            for (int i = 0; i < all.Count(); ++i)
                if (auto* updatable = dynamic_cast<Game::Updatable*>(all[i].get()))
                    components.push_back(updatable);
            std::stable_sort(components.begin(), components.end(),
                             [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            auto* clock = world.FindSubsystem<Game::GameClockSubsystem>(true);
            Engine::RandomGenerator random(3);
            Engine::Vector2 walk(0.0f, 1.0f);
            int step = 0;
            for (auto _ : state)
            {
                state.PauseTiming();
                ++Engine::Time::FrameIndex;
                Engine::Time::FrameDuration = 1.0f / 60.0f;
                Engine::Time::FrameStartTime += 1.0 / 60.0;
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                if (++step % 120 == 0)
                    walk = random.ScaledVector2(1.0f);
                Engine::Vector3 p = player->Body()->Position();
                if (p.X * p.X + p.Z * p.Z > 30.0f * 30.0f)
                    walk = Engine::Vector2::Normalize(Engine::Vector2(-p.X, -p.Z));
                state.ResumeTiming();
                player->BodyMotion()->WalkOrder(walk);
                for (Game::Updatable* component : components)
                    component->Update(1.0f / 60.0f);
            }
            state.counters["player_step"] = benchmark::Counter(
                static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            (void)world.RemoveEntity(*entity, true);
        }
        BENCHMARK(PlayerComponents)->Unit(benchmark::kMicrosecond);

        void EntityStorage(benchmark::State& state)
        {
            Tests::GlTestContext context;
            SurvivalWorld survival;
            Entities::EntityContainer& world = *survival.world;
            // A tenth of them in a run once each (CW_BENCH_ONCE), spread over the same areas: the test build
            // stores and restores the 2,000 in twenty seconds.
            const int count = Bench::Count(2000, 200);
            std::vector<std::shared_ptr<Entities::Entity>> placed =
                GameTests::PlaceOnGround(world, "Meadowbuck", count, 11);
            placed.clear();
            auto* storage = world.FindSubsystem<Game::EntityStorageSubsystem>(true);
            const std::vector<Engine::Vector3> far{Engine::Vector3(1000.0f, 80.0f, 1000.0f)};
            // Four cameras whose ranges cover every area of the creatures (x and z in -40..39).
            const std::vector<Engine::Vector3> near{
                Engine::Vector3(-24.0f, 80.0f, -24.0f), Engine::Vector3(24.0f, 80.0f, -24.0f),
                Engine::Vector3(-24.0f, 80.0f, 24.0f), Engine::Vector3(24.0f, 80.0f, 24.0f)};
            std::size_t areas = 0;
            for (auto _ : state)
            {
                storage->Store(far);
                areas = 0;
                for (const auto& [point, area] : storage->Areas())
                    areas += area->StoredEntities.empty() ? 0 : 1;
                storage->Restore(near);
            }
            double cycles = static_cast<double>(state.iterations());
            state.counters["stored"] = static_cast<double>(count);
            state.counters["areas"] = static_cast<double>(areas);
            state.counters["per_creature"] =
                benchmark::Counter(cycles * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            state.counters["per_area"] =
                benchmark::Counter(cycles * static_cast<double>(std::max<std::size_t>(areas, 1)),
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(EntityStorage)->Unit(benchmark::kMillisecond);
    } // namespace
} // namespace SurvivalBenchTests
