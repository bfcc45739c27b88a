// The physics of bodies in a generated world, on one core: one body update (shaking, gravity, drag,
// neighbours, the freeing test and the collision-resolved movement) per body per step of 1/60 s,
// for 1 and for 200 bodies walking about on the terrain of a new world (the shipped block table,
// the world's own generator, 6 x 6 chunks around the origin).
//   taskset -c 2 tools/bench bench_player --benchmark_filter=BodyUpdate
// The counter "body_step" is the time of one body's update.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/BodyTemplate.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace BodyBenchTests
{
    namespace
    {
        struct BodyWorld
        {
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            std::vector<std::shared_ptr<Entities::Entity>> entities;
            std::vector<Game::BodyComponent*> bodies;

            explicit BodyWorld(int count)
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Bench",
                                              GameTests::BodyTemplate("Walker", 0, "0.6, 1.8, 0.6", true, 0.5f));
                GameTests::GenerateReadyChunks(*world->FindSubsystem<Game::TerrainSubsystem>(true), -3, 2);
                entities = GameTests::PlaceOnGround(*world, "Walker", count, 77);
                for (const auto& entity : entities)
                    bodies.push_back(entity->FindComponent<Game::BodyComponent>(true));
            }

            ~BodyWorld()
            {
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }
        };

        void BodyUpdate(benchmark::State& state)
        {
            Tests::GlTestContext context;
            int count = static_cast<int>(state.range(0));
            BodyWorld bodyWorld(count);
            auto* clock = bodyWorld.world->FindSubsystem<Game::GameClockSubsystem>(true);
            Engine::RandomGenerator random(5);
            // Every body walks, turning now and then, so that none of them rests.
            std::vector<Engine::Vector2> walks(static_cast<std::size_t>(count));
            for (auto& walk : walks)
                walk = random.ScaledVector2(3.0f);
            int step = 0;
            for (auto _ : state)
            {
                // A world without players stands still: keep the clock going at normal speed.
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                for (std::size_t i = 0; i < walks.size(); ++i)
                {
                    Game::BodyComponent& body = *bodyWorld.bodies[i];
                    // Bodies that wander far turn back towards the middle of the generated land.
                    Engine::Vector3 p = body.Position();
                    if (p.X * p.X + p.Z * p.Z > 30.0f * 30.0f)
                        walks[i] = Engine::Vector2::Normalize(Engine::Vector2(-p.X, -p.Z)) * 3.0f;
                    else if (++step % 120 == 0)
                        walks[i] = random.ScaledVector2(3.0f);
                    body.Velocity(Engine::Vector3(walks[i].X, body.Velocity().Y, walks[i].Y));
                    body.Update(1.0f / 60.0f);
                }
            }
            state.counters["body_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        }
        BENCHMARK(BodyUpdate)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace BodyBenchTests
