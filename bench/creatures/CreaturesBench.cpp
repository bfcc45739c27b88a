// Creatures in a generated world, on one core: per creature and step of 1/60 s, the behaviours and
// their selector, the locomotion and the steering, the body motion and the body update with
// collision, for 50 and for 200 creatures roaming the terrain of a new world (the shipped block
// table, the world's own generator, 6 x 6 chunks around the origin, lit).
//   taskset -c 5 build/release/bench/bench_creatures --benchmark_filter=CreatureStep
// The counter "creature_step" is the time of one creature's update. BehaviourStep does the same with
// every behaviour in use: hunters (chase, stroll, look around, step aside, stare, howl, eat, approach
// and avoid players) among herd animals (herd, flee, stampede, eat, look around, step aside, stare,
// answer calls, hide, lay eggs), half and half:
//   taskset -c 5 build/release/bench/bench_creatures --benchmark_filter=BehaviourStep
// After the measured steps, both step their creatures two seconds more timing each updatable on its
// own: the further counters, one for each kind of part (BodyComponent, SteeringComponent, ...), give
// its time per step divided by all the benchmark's creatures (each with the cost of two clock reads),
// which shows where a step goes on a machine whose cache and cycle counters cannot be read.
// ChasePathSearch is one path search of a persistent chase (at most 500 positions checked) from a
// hunter to prey 20 cells away across the generated terrain, as the path worker serves it:
//   taskset -c 5 build/release/bench/bench_creatures --benchmark_filter=ChasePathSearch
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bench/BenchRuns.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PathfindingSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace CreaturesBenchTests
{
    namespace
    {
        struct CreatureWorld
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            std::vector<std::shared_ptr<Entities::Entity>> entities;
            std::vector<Game::Updatable*> updatables;
            Game::GameClockSubsystem* clock = nullptr;
            Game::WorldInfoSubsystem* worldInfo = nullptr;

            // Every creature roams with the whole set of moving parts.
            static std::string Grazers()
            {
                std::vector<GameTests::ExtraComponent> parts = GameTests::MovingParts();
                parts.push_back({"Game::RoamBehaviour", {}});
                parts.push_back({"Game::WanderBehaviour", {{"KeepWandering", "bool", "true"}}});
                parts.push_back({"Game::BehaviourSelector", {}});
                return GameTests::CreatureWithComponents("Grazer", 0x500, parts, {{"BoxSize", "0.8, 1.2, 0.8"}});
            }

            // Hunters and a herd with every behaviour of the land creatures.
            static std::string HuntersAndHerd()
            {
                std::vector<GameTests::ExtraComponent> hunter = GameTests::MovingParts();
                hunter.insert(
                    hunter.end(),
                    {{"Game::MinerComponent", {{"MeleePower", "float", "2"}, {"AutoInteractRate", "float", "0"}}},
                     {"Game::ChaseBehaviour",
                      {{"DayChaseRange", "float", "14"},
                       {"NightChaseRange", "float", "22"},
                       {"DayChaseTime", "float", "20"},
                       {"NightChaseTime", "float", "35"},
                       {"AutoChaseMask", "int", "2"},
                       {"AutoChaseProbability", "float", "0.3"},
                       {"ChaseWhenAttackedProbability", "float", "1"},
                       {"ChaseOnTouchProbability", "float", "0.75"}}},
                     {"Game::RandomWalkBehaviour", {}},
                     {"Game::LookAroundBehaviour", {}},
                     {"Game::StepAsideBehaviour", {}},
                     {"Game::StareBehaviour", {{"StareRange", "float", "10"}}},
                     {"Game::HowlBehaviour", {{"HowlSoundName", "string", "Audio/Creatures/Howl"}}},
                     {"Game::EatBehaviour", {}},
                     {"Game::ApproachPlayerBehaviour",
                      {{"DayRange", "float", "12"}, {"NightRange", "float", "8"}, {"StopDistance", "float", "3"}}},
                     {"Game::AvoidPlayerBehaviour", {{"DayRange", "float", "10"}, {"NightRange", "float", "6"}}},
                     {"Game::BehaviourSelector", {}}});
                std::vector<GameTests::ExtraComponent> grazer = GameTests::MovingParts();
                grazer.insert(grazer.end(), {{"Game::RoamBehaviour", {}},
                                             {"Game::HerdBehaviour",
                                              {{"HerdName", "string", "Herd"},
                                               {"HerdingRange", "float", "20"},
                                               {"DefendsHerd", "bool", "false"}}},
                                             {"Game::FleeBehaviour", {}},
                                             {"Game::StampedeBehaviour", {}},
                                             {"Game::EatBehaviour", {}},
                                             {"Game::LookAroundBehaviour", {}},
                                             {"Game::StepAsideBehaviour", {}},
                                             {"Game::StareBehaviour", {{"StareRange", "float", "8"}}},
                                             {"Game::AnswerCallBehaviour", {{"AnswersCalls", "bool", "true"}}},
                                             {"Game::HideBehaviour", {}},
                                             {"Game::LayEggBehaviour", {{"LayFrequency", "float", "0.01"}}},
                                             {"Game::BehaviourSelector", {}}});
                return GameTests::CreatureWithComponents("Hunter", 0x500, hunter,
                                                         {{"Category", "1"}, {"BoxSize", "0.6, 1, 0.6"}}) +
                       GameTests::CreatureWithComponents("Grazer", 0x600, grazer,
                                                         {{"Category", "2"}, {"BoxSize", "0.8, 1.2, 0.8"}});
            }

            CreatureWorld(int count, bool everyBehaviour)
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::CreatureWorldSubsystems(), "data:Worlds/Bench",
                                              everyBehaviour ? HuntersAndHerd() : Grazers());
                auto* terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                GameTests::GenerateReadyChunks(*terrainSubsystem, -3, 2);
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                if (everyBehaviour)
                {
                    entities = GameTests::PlaceOnGround(*world, "Hunter", count / 2, 77);
                    auto herd = GameTests::PlaceOnGround(*world, "Grazer", count - count / 2, 78);
                    entities.insert(entities.end(), herd.begin(), herd.end());
                }
                else
                    entities = GameTests::PlaceOnGround(*world, "Grazer", count, 77);
                for (const auto& entity : entities)
                    for (Game::Updatable* updatable : entity->FindComponents<Game::Updatable>())
                        updatables.push_back(updatable);
                std::stable_sort(updatables.begin(), updatables.end(),
                                 [](auto* a, auto* b) { return a->UpdateOrder() < b->UpdateOrder(); });
            }

            ~CreatureWorld()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }

            // The kind of each updatable, by its class name without the namespace.
            void NameKinds()
            {
                kinds.clear();
                for (Game::Updatable* updatable : updatables)
                {
                    int status = 0;
                    char* name = abi::__cxa_demangle(typeid(*updatable).name(), nullptr, nullptr, &status);
                    std::string kind = status == 0 && name ? name : typeid(*updatable).name();
                    std::free(name);
                    kinds.push_back(kind.substr(kind.rfind(':') == std::string::npos ? 0 : kind.rfind(':') + 1));
                }
            }
            std::vector<std::string> kinds;

            // One pass as the update subsystem runs it; with `seconds`, each updatable's time is added to
            // its kind's total (NameKinds first).
            void Step(std::map<std::string, double>* seconds = nullptr)
            {
                // A world without players stands still: keep the clock going at normal speed.
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                worldInfo->Update(1.0f / 60.0f);
                for (std::size_t i = 0; i < updatables.size(); ++i)
                {
                    if (i + Game::UpdatablePrefetchDistance < updatables.size())
                        Game::PrefetchUpdatable(updatables[i + Game::UpdatablePrefetchDistance]);
                    if (seconds == nullptr)
                    {
                        updatables[i]->Update(1.0f / 60.0f);
                        continue;
                    }
                    auto start = std::chrono::steady_clock::now();
                    updatables[i]->Update(1.0f / 60.0f);
                    std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
                    (*seconds)[kinds[i]] += taken.count();
                }
            }
        };

        void Steps(benchmark::State& state, bool everyBehaviour)
        {
            Tests::GlTestContext context;
            int count = static_cast<int>(state.range(0));
            CreatureWorld creatures(count, everyBehaviour);
            // Ten seconds first, so that the creatures have settled on the ground and are on their way (one
            // second in a run once each, CW_BENCH_ONCE, which shows the steps reach their figures).
            const int settle = Bench::Count(600, 60);
            for (int i = 0; i < settle; ++i)
                creatures.Step();
            for (auto _ : state)
                creatures.Step();
            creatures.NameKinds();
            std::map<std::string, double> seconds;
            const int timed = Bench::Count(120, 2);
            for (int i = 0; i < timed; ++i)
                creatures.Step(&seconds);
            for (const auto& [kind, total] : seconds)
                state.counters[kind] = benchmark::Counter(total * 1e9 / (static_cast<double>(timed) * count));
            state.counters["creature_step"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        void CreatureStep(benchmark::State& state)
        {
            Steps(state, false);
        }
        BENCHMARK(CreatureStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

        void BehaviourStep(benchmark::State& state)
        {
            Steps(state, true);
        }
        BENCHMARK(BehaviourStep)->Arg(200)->Unit(benchmark::kMicrosecond);

        void ChasePathSearch(benchmark::State& state)
        {
            Tests::GlTestContext context;
            CreatureWorld creatures(2, true);
            auto* pathfinding = creatures.world->FindSubsystem<Game::PathfindingSubsystem>(true);
            Game::Terrain& terrain = *creatures.world->FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
            auto ground = [&](int x, int z)
            {
                return Engine::Vector3(static_cast<float>(x) + 0.5f,
                                       static_cast<float>(terrain.ScanTopHeight(x, z) + 1),
                                       static_cast<float>(z) + 0.5f);
            };
            // Hunters chase from points on a ring to prey on the ring's other side.
            int searches = 0, checked = 0, found = 0;
            for (auto _ : state)
            {
                int k = searches % 16;
                int dx = (k % 4) * 5 - 10, dz = (k / 4) * 5 - 10;
                auto result = std::make_shared<Game::PathfindingResult>();
                Game::PathRequest request{
                    result, ground(dx, dz), ground(-dx + 10, -dz + 10), 1.5f, Engine::Vector3(0.6f, 1.0f, 0.6f), false,
                    500};
                pathfinding->ProcessRequest(request);
                checked += result->PositionsChecked;
                found += !result->Path.empty();
                ++searches;
            }
            state.counters["positions_checked"] = benchmark::Counter(static_cast<double>(checked) / searches);
            state.counters["with_path"] = benchmark::Counter(static_cast<double>(found) / searches);
        }
        BENCHMARK(ChasePathSearch)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace CreaturesBenchTests
