// How many hunters the spawn rules bring near a new world's spawn point, in worlds of twelve seeds made
// by the world's own generator with the shipped block table: the chunks within 64 cells of the
// generator's spawn point, lit and ready; the first activation of every area within 48 cells of the
// spawn point by day (the first spawns), then five minutes of night, in which the areas within 48
// cells are activated every 4 seconds as the entity storage's restore task does (the constant
// spawns; the creatures stand where they came).
//   build/release/bench/bench_creatures --benchmark_filter=HuntersAtTheSpawnPoint
// The counters: "worlds_with_hunters_by_day" and "worlds_with_hunters_at_night" count the worlds in
// which a hunter stands within 24 cells of the spawn point after the first spawns and after the five
// minutes of night; "hunters_by_day" and "hunters_at_night" are the mean numbers of them; "spawn_shore_distance",
// "spawn_temperature" and "spawn_humidity" are the means of the rules' inputs S, T and H at the spawn
// point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "bench/BenchRuns.h"
#include "engine/math/Point2.h"
#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/subsystems/world/EntityStorageSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/CreatureParts.h"
#include "tests/game/support/TestWorld.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempFolder.h"

namespace SpawnPointHuntersBenchTests
{
    namespace
    {
        // The four-legged creatures that hunt players.
        const std::set<std::string> Hunters = {"Tuskpig",    "Marshox",   "Mossbear",   "Greyprowler", "Duneprowler",
                                               "Sootcat",    "Tuftcat",   "Floebear",   "Mudhog",      "Woolyak",
                                               "Snoutback",  "Greytrunk", "Gloomhyena", "Frostmusk",   "Flamestripe",
                                               "Rosettecat", "Scaleback", "Humpbison",  "Frostfox",    "Hornsnout"};

        struct Figures
        {
            bool DayHunter = false;
            bool NightHunter = false;
            int DayHunters = 0;
            int NightHunters = 0;
            float S = 0.0f;
            int T = 0;
            int H = 0;
        };

        Figures MeasureWorld(int seed)
        {
            Game::WorldSettings settings;
            settings.Seed = std::to_string(seed);
            settings.GameMode = Game::GameMode::Normal;
            auto info = std::make_shared<Entities::ValueTree>();
            settings.Save(*info, false);
            // The number the generators take their noise from, as a new world keeps it.
            info->SetValue<int32_t>(Game::WorldInfoSubsystem::SeedKey, seed * 7919);
            Entities::ValueTree overrides;
            overrides.SetValue("WorldInfoSubsystem", info);
            auto world = GameTests::BuildWorld(GameTests::CreatureWorldSubsystems(), "data:Worlds/SpawnPoint",
                                               GameTests::RuleCreatureTemplates(0x1000), &overrides);
            auto* terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
            Game::Terrain& terrain = *terrainSubsystem->Terrain();
            const Game::ContentGenerator& generator = *terrainSubsystem->ContentGenerator();
            Engine::Vector3 spawn = generator.FindSpawnPosition();
            Engine::Point2 chunk0 = Game::Terrain::ToChunk(Engine::Vector2(spawn.X, spawn.Z));
            int cx0 = chunk0.X, cz0 = chunk0.Y;
            GameTests::GenerateReadyChunks(*terrainSubsystem, cx0 - 4, cx0 + 4, cz0 - 4, cz0 + 4);

            auto* spawner = world->FindSubsystem<Game::CreatureSpawnSubsystem>(true);
            auto* storage = world->FindSubsystem<Game::EntityStorageSubsystem>(true);
            auto* sky = world->FindSubsystem<Game::SkySubsystem>(true);
            spawner->Random().Seed(seed);
            // The areas whose middle lies within 48 cells of the spawn point, as a camera there finds them.
            auto activate = [&]
            {
                for (int cx = cx0 - 4; cx <= cx0 + 4; ++cx)
                    for (int cz = cz0 - 4; cz <= cz0 + 4; ++cz)
                    {
                        float dx = static_cast<float>(cx * 16 + 8) - spawn.X,
                              dz = static_cast<float>(cz * 16 + 8) - spawn.Z;
                        if (dx * dx + dz * dz >= 48.0f * 48.0f)
                            continue;
                        Game::StorageArea& area = storage->GetOrCreateArea(Engine::Point2(cx, cz));
                        spawner->OnChunkActivated(area);
                        area.Visited = true;
                    }
                spawner->Update(1.0f / 60.0f);
            };
            auto hunters = [&]
            {
                int n = 0;
                for (const auto& entity : world->Entities())
                    if (auto* hub = entity->FindComponent<Game::CreatureHub>();
                        hub != nullptr && Hunters.contains(entity->Values().Template()->Name()))
                    {
                        Engine::Vector3 p = hub->Body()->Position();
                        n += std::hypot(p.X - spawn.X, p.Z - spawn.Z) < 24.0f ? 1 : 0;
                    }
                return n;
            };
            Figures figures;
            sky->SkyLightIntensity(1.0f);
            sky->SkyLightValue(15);
            activate();
            figures.DayHunters = hunters();
            figures.DayHunter = figures.DayHunters > 0;
            sky->SkyLightIntensity(0.05f);
            sky->SkyLightValue(5);
            for (int i = 0; i < 75; ++i)
                activate();
            figures.NightHunters = hunters();
            figures.NightHunter = figures.NightHunters > 0;
            int x = Game::Terrain::ToCell(spawn.X), z = Game::Terrain::ToCell(spawn.Z);
            figures.S = generator.ShoreDistance(spawn.X, spawn.Z);
            figures.T = terrain.Temperature(x, z);
            figures.H = terrain.Humidity(x, z);
            world->Dispose();
            return figures;
        }
    } // namespace

    static void HuntersAtTheSpawnPoint(benchmark::State& state)
    {
        Tests::GlTestContext context;
        Tests::TempFolder userData;
        setenv("XDG_DATA_HOME", userData.Path().c_str(), 1);
        GameTests::InitializeBlocks();
        // One world in a run once each (CW_BENCH_ONCE): the twelve take half a minute in the test build.
        const int Seeds = Bench::Count(12, 1);
        double dayWorlds = 0, nightWorlds = 0, day = 0, night = 0, s = 0, t = 0, h = 0;
        for (auto _ : state)
        {
            dayWorlds = nightWorlds = day = night = s = t = h = 0;
            for (int seed = 1; seed <= Seeds; ++seed)
            {
                Figures f = MeasureWorld(seed);
                dayWorlds += f.DayHunter ? 1 : 0;
                nightWorlds += f.NightHunter ? 1 : 0;
                day += f.DayHunters;
                night += f.NightHunters;
                s += f.S;
                t += f.T;
                h += f.H;
            }
        }
        state.counters["worlds_with_hunters_by_day"] = dayWorlds;
        state.counters["worlds_with_hunters_at_night"] = nightWorlds;
        state.counters["hunters_by_day"] = day / Seeds;
        state.counters["hunters_at_night"] = night / Seeds;
        state.counters["spawn_shore_distance"] = s / Seeds;
        state.counters["spawn_temperature"] = t / Seeds;
        state.counters["spawn_humidity"] = h / Seeds;
        unsetenv("XDG_DATA_HOME");
    }
    BENCHMARK(HuntersAtTheSpawnPoint)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace SpawnPointHuntersBenchTests
