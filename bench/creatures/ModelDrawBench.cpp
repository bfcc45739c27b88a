// The drawing of creature models, on one core: per frame, the model drawing's four passes
// (visibility, animation, light, bone transforms, one instanced draw call per model, the ground
// shadows) for 50 and for 200 four-legged creatures walking on a flat floor, all in view of a camera
// above them, into an offscreen target through Mesa. A pixel is read back after each frame so that
// the GL work is done within it.
//   taskset -c 2 tools/bench bench_creatures --benchmark_filter=ModelDraw
// The counter "model_frame" is the time of one creature's model in one frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/RandomGenerator.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/ShadowSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/ModelDrawSubsystem.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace ModelDrawBenchTests
{
    namespace
    {
        // The placing loop picks a kind with i % 5, so the 5 there has to change with the length
        // of this list.
        const char* const Kinds[] = {"Meadowbuck", "Grassmare", "Patchcow", "Greyprowler", "Tallneck"};

        std::string Templates()
        {
            std::string xml;
            // The guids run 0x600, 0x610, 0x620, 0x630 and 0x640, one start per kind, 16 apart.
            int guid = 0x600;
            for (const char* kind : Kinds)
            {
                xml += GameTests::CreatureTemplate(kind, guid, "Game::CreatureHub", {}, {},
                                                   GameTests::FourLeggedModel(kind));
                guid += 0x10;
            }
            return xml;
        }

        // Owns the world with its floor and creatures for one benchmark run. A GL context has to
        // exist before it is built and until it is gone, so ModelDraw declares the context first.
        struct CreatureWorld
        {
            // Declared first and so destroyed last: the folder outlives the world and the
            // entities.
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            std::vector<std::shared_ptr<Entities::Entity>> entities;
            // Plain pointers into the entities held above, valid only as long as those are.
            std::vector<Game::CreatureHub*> creatures;

            explicit CreatureWorld(int count)
            {
                // Set before the world is built, so that a lookup of the user data folder from
                // here on finds the temporary one; the 1 replaces a value already set.
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Bench", Templates());
                Game::Terrain& terrain = *world->FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
                // Granite up to y 5, open sky above.
                for (int cx = -2; cx <= 1; ++cx)
                    for (int cz = -2; cz <= 1; ++cz)
                    {
                        // Chunks -2 to 1 of 16 cells cover -32 to 31 in x and z, well beyond the
                        // -12 to 12 in which the creatures are placed.
                        Game::TerrainChunk& chunk = *terrain.AllocateChunk(cx, cz);
                        chunk.State = 9;
                        for (int x = 0; x < 16; ++x)
                            for (int z = 0; z < 16; ++z)
                                for (int y = 0; y < 64; ++y)
                                    chunk.WriteCellLocal(x, y, z, y < 5 ? 3 : Game::CellValue::Make(0, 15, 0));
                    }
                auto* info = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                // A fixed seed, so that repeated runs of one build place the creatures alike and
                // their times can be compared.
                Engine::RandomGenerator random(77);
                for (int i = 0; i < count; ++i)
                {
                    // The kinds take turns: creature 7 is a Patchcow (7 % 5 = 2), and 50 creatures
                    // make ten of each kind.
                    auto entity = GameTests::CreateEntity(*world, Kinds[i % 5]);
                    auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                    // Cells 0 to 4 are solid, so y 5 is the top of the floor and the feet stand on
                    // it.
                    hub->Body()->Position(
                        Engine::Vector3(random.Float(-12.0f, 12.0f), 5.0f, random.Float(-12.0f, 12.0f)));
                    // Dated 100 back from the present game time, so that no creature counts as
                    // just spawned in the measured frames. It is set before AddEntity, as the
                    // position is.
                    hub->Spawn()->SpawnTime(info->TotalGameTime() - 100.0);
                    world->AddEntity(entity);
                    entities.push_back(entity);
                    creatures.push_back(hub);
                }
            }

            ~CreatureWorld()
            {
                // The world is disposed while the variable still names the temporary folder.
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }
        };

        void ModelDraw(benchmark::State& state)
        {
            Tests::GlTestContext context;
            int count = static_cast<int>(state.range(0));
            CreatureWorld creatureWorld(count);
            auto* models = creatureWorld.world->FindSubsystem<Game::ModelDrawSubsystem>(true);
            auto* shadows = creatureWorld.world->FindSubsystem<Game::ShadowSubsystem>(true);
            auto* clock = creatureWorld.world->FindSubsystem<Game::GameClockSubsystem>(true);
            auto* sky = creatureWorld.world->FindSubsystem<Game::SkySubsystem>(true);
            // The loop does not update the sky, so its view values are set here by hand. The
            // camera is about 33 from the point it looks at (25 down, 22 across), far inside both
            // 128 and 1000.
            sky->VisibilityRange(128.0f);
            sky->FogYMultiplier(1.0f);
            sky->ViewHazeStart(1000.0f);
            auto target = std::make_shared<Engine::RenderTarget>(512, 512, 1, Engine::TextureFormat::Rgba8888,
                                                                 Engine::DepthFormat::Depth16);
            GameTests::TestCamera camera(1, Engine::Vector3(0.0f, 30.0f, 22.0f), Engine::Vector3(0.0f, 5.0f, 0.0f),
                                         Engine::Vector3(0.0f, 1.0f, 0.0f));
            Engine::RandomGenerator random(5);
            // The loop steps no bodies, so these velocities leave the creatures where they stand,
            // in view, and only give them a walking speed of at most about 4.2.
            for (Game::CreatureHub* hub : creatureWorld.creatures)
                hub->Body()->Velocity(Engine::Vector3(random.Float(-3.0f, 3.0f), 0.0f, random.Float(-3.0f, 3.0f)));
            for (auto _ : state)
            {
                // A fixed step makes game time advance by the same amount per frame however long
                // the drawing takes. The speed is set again each frame because a world without
                // players stands still.
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                // The gait advances as the game runs; the drawing is what is measured with it.
                for (Game::CreatureHub* hub : creatureWorld.creatures)
                    hub->CreatureModel()->Update(1.0f / 60.0f);
                // No game loop runs here to count frames, so the index is advanced by hand;
                // otherwise work kept per frame index would look already done from the second pass
                // on.
                ++Engine::Time::FrameIndex;
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Engine::Vector4(0.3f, 0.5f, 0.9f, 1.0f), 1.0f);
                for (int order : models->DrawOrders())
                    models->Draw(camera, order);
                shadows->Draw(camera, shadows->DrawOrders()[0]);
                // The pixel is the middle of the 512 x 512 target and must be read before the
                // target is unbound below. DoNotOptimize keeps the unused result from being
                // dropped.
                benchmark::DoNotOptimize(Tests::GlTestContext::ReadPixel(256, 256));
                Engine::GraphicsDevice::RenderTarget(nullptr);
            }
            // The per-creature time below divides by count, not by the models drawn. This figure
            // shows whether the two agree: with models out of view, model_frame would come out too
            // low.
            state.counters["models_drawn"] = models->ModelsDrawn();
            // Rate and invert together give time / (iterations * count): 1000 frames of 50
            // creatures in 2 s make 40 microseconds each.
            state.counters["model_frame"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
            // Released here while the context, the first local and so the last destroyed, still
            // exists.
            target->Dispose();
        }
        // The time column is a whole frame with all creatures. Comparing model_frame at 50 and at
        // 200 shows how much of a frame is a fixed cost shared among them.
        BENCHMARK(ModelDraw)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace ModelDrawBenchTests
