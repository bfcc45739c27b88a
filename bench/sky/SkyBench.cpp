// The sky and the weather during a storm, on one core: the CPU time of one frame of their updates
// (the sky's light, the weather's schedule, rain sound and lightning, the shafts' and splashes' steps)
// and their drawing in two views (the dome, the stars, the sun and the moon, the clouds, the bolt,
// the shafts kept around each camera and their drops queued and flushed), with both cameras walking
// over a bedrock floor in full rain. The views are drawn into an 8 x 8 target, so that Mesa's
// rasterizing costs next to nothing beside our own code.
//   taskset -c 5 build/release/bench/bench_sky
// The row's time is that of one frame; the counters give the shafts of both views and the drops
// falling in them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench/BenchRuns.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Time.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/PrecipitationShaftParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/FrozenCamera.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace SkyBenchTests
{
    namespace
    {
        using Engine::Vector3;

        struct StormWorld
        {
            Tests::GlTestContext context;
            Tests::TempFolder userData;
            std::unique_ptr<Entities::EntityContainer> world;
            Game::GameClockSubsystem* clock = nullptr;
            Game::SkySubsystem* sky = nullptr;
            Game::WeatherSubsystem* weather = nullptr;
            Game::ParticleSubsystem* particles = nullptr;
            std::unique_ptr<Game::GameViewWidget> views[2];
            std::unique_ptr<Game::FrozenCamera> cameras[2];
            std::shared_ptr<Engine::RenderTarget> target;
            int frame = 0;

            StormWorld()
            {
                setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
                GameTests::InitializeBlocks();
                Game::SettingsManager::VisibilityRange(128);
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Bench");
                clock = world->FindSubsystem<Game::GameClockSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                weather = world->FindSubsystem<Game::WeatherSubsystem>(true);
                particles = world->FindSubsystem<Game::ParticleSubsystem>(true);
                // A bedrock floor, rainy and mild, with its top at y 63.
                Game::Terrain& terrain = *world->FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
                for (int cx = -3; cx <= 3; ++cx)
                    for (int cz = -3; cz <= 3; ++cz)
                    {
                        Game::TerrainChunk* chunk = terrain.AllocateChunk(cx, cz);
                        chunk->State = 9;
                        for (int x = 0; x < 16; ++x)
                            for (int z = 0; z < 16; ++z)
                            {
                                for (int y = 0; y < 64; ++y)
                                    chunk->WriteCellLocal(x, y, z, Game::CellValue::Make(1, 0, 0));
                                terrain.SetTopHeight(cx * 16 + x, cz * 16 + z, 63);
                                terrain.SetTemperature(cx * 16 + x, cz * 16 + z, 10);
                                terrain.SetHumidity(cx * 16 + x, cz * 16 + z, 12);
                            }
                    }
                weather->StartPrecipitation();
                weather->LightningIntensity(1.0f);
                target = std::make_shared<Engine::RenderTarget>(8, 8, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                for (int i = 0; i < 2; ++i)
                {
                    views[i] = std::make_unique<Game::GameViewWidget>(nullptr, i);
                    GameTests::PlaceView(*views[i], Engine::Vector2(8.0f, 8.0f));
                    cameras[i] = std::make_unique<Game::FrozenCamera>(*views[i]);
                    views[i]->ActiveCamera(cameras[i].get());
                }
                // Up to full rain before measuring.
                for (int i = 0; i < 120; ++i)
                    Frame();
            }

            ~StormWorld()
            {
                target->Dispose();
                world->Dispose();
                unsetenv("XDG_DATA_HOME");
            }

            void Frame()
            {
                ++frame;
                ++Engine::Time::FrameIndex;
                clock->FixedTimeStep(1.0f / 60.0f);
                clock->TimeSpeed(1.0f);
                clock->Update();
                sky->Update(1.0f / 60.0f);
                weather->Update(1.0f / 60.0f);
                particles->Update(1.0f / 60.0f);
                // A strike now and then, as a storm's would come.
                if (frame % 90 == 0)
                    sky->MakeLightningStrike(Vector3(20.0f, 63.0f, 4.0f), false);
                Engine::GraphicsDevice::RenderTarget(target);
                for (int i = 0; i < 2; ++i)
                {
                    // Walking 4 units a second, the two views apart.
                    float walked = 4.0f * static_cast<float>(frame) / 60.0f;
                    Vector3 eye(static_cast<float>(i) * 20.0f - 10.0f + std::fmod(walked, 30.0f), 65.6f, 0.5f);
                    cameras[i]->SetupView(eye, Vector3(1.0f, -0.1f, 0.2f), Vector3(0.0f, 1.0f, 0.0f));
                    cameras[i]->PrepareForDrawing(std::nullopt);
                    sky->Draw(*cameras[i], sky->DrawOrders()[0]);
                    sky->Draw(*cameras[i], sky->DrawOrders()[1]);
                    weather->Draw(*cameras[i], 50);
                    particles->Draw(*cameras[i], 300);
                    sky->Draw(*cameras[i], sky->DrawOrders()[2]);
                }
                Engine::GraphicsDevice::RenderTarget(nullptr);
            }
        };

        void StormFrame(benchmark::State& state)
        {
            StormWorld storm;
            for (auto _ : state)
                storm.Frame();
            // The shafts of both views, and the drops falling in them at the end.
            int shafts = 0, drops = 0;
            for (const auto& system : storm.particles->ParticleSystems())
                if (auto* shaft = dynamic_cast<Game::PrecipitationShaftParticleSystem*>(system.get()))
                {
                    ++shafts;
                    for (const auto& drop : shaft->Drops())
                        drops += drop.IsActive ? 1 : 0;
                }
            state.counters["shafts"] = shafts;
            state.counters["drops"] = drops;
        }
        BENCHMARK(StormFrame)->Unit(benchmark::kMicrosecond)->MinTime(Bench::MinTime(3.0));
    } // namespace
} // namespace SkyBenchTests
