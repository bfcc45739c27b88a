// The CPU time of one game frame while the player walks and while the player digs, in a new world of
// the default generator, the whole game offscreen in a Release build (its real update and draw of a
// frame, the default view distance):
//   walking_cpu_ms   main-thread CPU time per frame, W held: the player walks ahead over the land;
//   digging_cpu_ms   the same, the player looking down with the left button held: the cells under
//                    the player are dug one after another (drops, debris, sounds, the chunk meshed
//                    anew each time);
//   walking_process_cpu_ms, digging_process_cpu_ms
//                    CPU time of the whole process per frame (the terrain's workers and the software
//                    GL renderer too);
//   cells_dug        how many cells the player dug in the digging frames.
// The game clock steps 1/60 s a frame, so that each frame holds a 60 Hz frame's worth of play however
// slowly it runs. Each repetition runs the game in a process of its own (this program started with --game), driven by
// SDL events as a player drives it.
//
// Usage: taskset -c 5 build/release/bench/bench_player --benchmark_filter=PlayerFrame
#include "bench/GameProcess.h"
#include "engine/platform/Window.h"
#include "game/components/BodyMotionComponent.h"
#include "game/components/PlayerComponent.h"
#include "game/components/BodyComponent.h"
#include "game/components/MinerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/WorldListScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/subsystems/PlayerData.h"
#include "game/subsystems/PlayerStatisticsStore.h"
#include "game/subsystems/PlayerRegistrySubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/app/game/GameDriver.h"
#include "tests/game/support/ChunksAround.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

using namespace Game;
using namespace GameTests;

namespace
{
    using Bench::CpuSeconds;

    // The cells the player has dug so far.
    int BlocksDug()
    {
        PlayerStatistics* statistics = FirstPlayer()->GetPlayerStatistics();
        return statistics ? static_cast<int>(statistics->BlocksDug) : 0;
    }

    // Runs the game once and prints its four figures.
    int RunGame()
    {
        char folder[] = "/tmp/cellworld-bench-XXXXXX";
        if (!mkdtemp(folder))
            return 1;
        setenv("XDG_DATA_HOME", folder, 1);
        const float range = static_cast<float>(SettingsManager::VisibilityRange());
        constexpr int PhaseFrames = 300;

        enum class Phase
        {
            Other,
            Walking,
            Digging
        } phase = Phase::Other;
        double cpuAtFrameBegin = 0.0;
        double walkingCpu = 0.0, diggingCpu = 0.0;
        int walkingFrames = 0, diggingFrames = 0;
        double processAtWalking = 0.0, processAtDigging = 0.0, processAtEnd = 0.0;
        int cellsDug = 0;
        Engine::Window::FrameBegin.Add([&] { cpuAtFrameBegin = CpuSeconds(CLOCK_THREAD_CPUTIME_ID); });
        Engine::Window::FrameEnd.Add(
            [&]
            {
                double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtFrameBegin;
                if (phase == Phase::Walking)
                    walkingCpu += cpu, ++walkingFrames;
                else if (phase == Phase::Digging)
                    diggingCpu += cpu, ++diggingFrames;
            });

        std::vector<Step> script;
        int frames = 0;
        auto countFrames = [&frames](int n)
        {
            return [&frames, n]
            {
                if (++frames < n)
                    return false;
                frames = 0;
                return true;
            };
        };
        script.push_back({"the world list", 6000,
                          []
                          {
                              auto* list = Shown<WorldListScreen>();
                              if (!list || list->IsRefreshing() || DialogManager::Dialogs().Count() != 0)
                                  return false;
                              std::shared_ptr<WorldInfo> world = Bench::CreateWorld();
                              list->Play(world);
                              return true;
                          }});
        script.push_back({"the player in the world, every chunk around drawn", 60000,
                          [&]
                          {
                              return Shown<GameScreen>() && FirstPlayer() && ViewPosition() != Engine::Vector3(0.0f) &&
                                     ChunksDrawnAround(*LoadedTerrain()->Terrain(), ViewPosition(), range) > 0;
                          }});
        // The game clock steps 1/60 s a frame, as at 60 frames a second: a slow frame on one core
        // does not make the player cover more ground, or dig more, per frame.
        script.push_back({"fixed clock", 1,
                          []
                          {
                              GameSession::Container()->FindSubsystem<GameClockSubsystem>(true)->FixedTimeStep(
                                  1.0f / 60.0f);
                              return true;
                          }});
        script.push_back({"settle", 200, countFrames(120)});
        script.push_back({"walk", 1,
                          [&]
                          {
                              PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                              processAtWalking = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                              phase = Phase::Walking;
                              return true;
                          }});
        script.push_back({"walking", PhaseFrames + 1, countFrames(PhaseFrames)});
        script.push_back({"stop and look down", 600,
                          [&]
                          {
                              phase = Phase::Other;
                              PushKeyState(SDL_KEYUP, SDL_SCANCODE_W);
                              if (FirstPlayer()->BodyMotion()->LookAngles().Y > -1.35f)
                              {
                                  PushMouseMotion(0, 15);
                                  return false;
                              }
                              return true;
                          }});
        script.push_back({"dig", 1,
                          [&]
                          {
                              PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
                              processAtDigging = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                              phase = Phase::Digging;
                              cellsDug = BlocksDug();
                              return true;
                          }});
        script.push_back({"digging", PhaseFrames + 1, countFrames(PhaseFrames)});
        script.push_back({"done", 1,
                          [&]
                          {
                              processAtEnd = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                              phase = Phase::Other;
                              cellsDug = BlocksDug() - cellsDug;
                              PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                              return true;
                          }});

        std::string failure;
        size_t current = 0;
        RunScript(script, failure, current);
        std::filesystem::remove_all(folder);
        if (!failure.empty() || walkingFrames == 0 || diggingFrames == 0)
        {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 1;
        }
        Bench::PrintFigures({walkingCpu / walkingFrames * 1000.0, diggingCpu / diggingFrames * 1000.0,
                             (processAtDigging - processAtWalking) / PhaseFrames * 1000.0,
                             (processAtEnd - processAtDigging) / PhaseFrames * 1000.0, static_cast<double>(cellsDug)});
        return 0;
    }

    void PlayerFrame(benchmark::State& state)
    {
        Bench::ReportGameFigures(state,
                                 {"walking_cpu_ms", "digging_cpu_ms", "walking_process_cpu_ms", "digging_process_cpu_ms",
                                  "cells_dug"},
                                 0.001);
    }
    BENCHMARK(PlayerFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv, RunGame);
}
