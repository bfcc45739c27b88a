// The CPU time of one game frame while the player stands, walks and digs, in a new world of the
// default generator, the whole game offscreen in a Release build (its real update and draw of a
// frame, the default view distance):
//   walking_cpu_ms   main-thread CPU time per frame, W held: the player walks ahead over the land;
//   digging_cpu_ms   the same, the player looking down with the left button held: the cells under
//                    the player are dug one after another (drops, debris, sounds, the chunk meshed
//                    anew each time);
//   standing_cpu_ms  the same while the player stands still before the walk, looking the way the
//                    walk goes: what the frame costs without the walk;
//   walking_process_cpu_ms, digging_process_cpu_ms, standing_process_cpu_ms
//                    CPU time of the whole process per frame of each phase (the terrain's workers
//                    and the software GL renderer's threads too);
//   cells_dug        how many cells the player dug in the digging frames;
//   standing_triangles, walking_triangles, digging_triangles
//                    terrain triangles drawn per frame in each phase;
//   standing_draw_calls, walking_draw_calls, digging_draw_calls
//                    the terrain's draw calls per frame in each phase.
// The game clock steps 1/60 s a frame, so that each frame holds a 60 Hz frame's worth of play however
// slowly it runs. Each repetition runs the game in a process of its own (this program started with
// --game), driven by SDL events as a player drives it; the child prints a line "phase NAME SECONDS"
// (monotonic clock) where each phase begins.
//
// Usage: taskset -c 7 build/release/bench/bench_player --benchmark_filter=PlayerFrame
// Pinned to one core, Mesa's software renderer starts no threads of its own and rasterizes on the
// main thread, where it is most of the frame's time. With LP_NUM_THREADS=1 in the environment it
// rasterizes on a thread of its own (on the same core), as a GPU would, and the main-thread figures
// are the game's own work with the driver's vertex stage:
//   LP_NUM_THREADS=1 taskset -c 7 build/release/bench/bench_player --benchmark_filter=PlayerFrame
// With --short the run is one repetition with a 32-cell view and 10 frames a phase: the test run's
// check that the benchmark still reaches its figures. A run that cannot ends the program with a
// failure and shows the game's error output.
#include "bench/GameProcess.h"
#include "engine/platform/Window.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/terrain/TerrainRenderer.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/app/game/GameDriver.h"
#include "tests/game/support/ChunksAround.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

namespace FrameBenchRun
{
    using namespace Game;
    using namespace GameTests;

    namespace
    {
        using Bench::CpuSeconds;

        // The view distance of a short run, in cells.
        constexpr int ShortRunRange = 32;

        // The cells the player has dug so far.
        int BlocksDug()
        {
            PlayerStatistics* statistics = FirstPlayer()->GetPlayerStatistics();
            return statistics ? static_cast<int>(statistics->BlocksDug) : 0;
        }

        // Runs the game once and prints its figures.
        int RunGame()
        {
            char folder[] = "/tmp/cellworld-bench-XXXXXX";
            if (!mkdtemp(folder))
                return 1;
            setenv("XDG_DATA_HOME", folder, 1);
            // A short run (--short) shows that the run still reaches its figures: a short view, few frames.
            const bool shortRun = Bench::ShortRun();
            const float range = static_cast<float>(shortRun ? ShortRunRange : SettingsManager::VisibilityRange());
            const int PhaseFrames = shortRun ? 10 : 300;

            enum class Phase
            {
                Other,
                Standing,
                Walking,
                Digging,
                Count
            };
            constexpr auto PhaseCount = static_cast<std::size_t>(Phase::Count);
            // A phase begins with the frame after the script's step that names it: the step runs after
            // the game's work of its own frame.
            Phase phase = Phase::Other, nextPhase = Phase::Other;
            auto enter = [&nextPhase](Phase next) { nextPhase = next; };
            std::array<double, PhaseCount> cpu{}, processCpu{}, triangles{}, drawCalls{};
            std::array<int, PhaseCount> phaseFrames{};
            double cpuAtFrameBegin = 0.0, processAtFrameEnd = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            int cellsDug = 0;
            Engine::Window::FrameBegin.Add(
                [&]
                {
                    if (nextPhase != phase)
                    {
                        // Logged with the monotonic clock, so that a profile recorded on that clock
                        // (perf record -k CLOCK_MONOTONIC) can be cut to one phase (perf report --time).
                        static const char* const names[] = {"other", "standing", "walking", "digging"};
                        phase = nextPhase;
                        std::printf("\nphase %s %.6f\n", names[static_cast<int>(phase)], CpuSeconds(CLOCK_MONOTONIC));
                        std::fflush(stdout);
                    }
                    cpuAtFrameBegin = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                });
            Engine::Window::FrameEnd.Add(
                [&]
                {
                    auto k = static_cast<std::size_t>(phase);
                    double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
                    cpu[k] += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuAtFrameBegin;
                    // The whole process from the end of the frame before: the workers run between frames too.
                    processCpu[k] += process - processAtFrameEnd;
                    processAtFrameEnd = process;
                    triangles[k] += TerrainRenderer::ChunkTrianglesDrawn;
                    drawCalls[k] += TerrainRenderer::ChunkDrawCalls;
                    ++phaseFrames[k];
                });
            // The game clock steps 1/60 s a frame, as at 60 frames a second, so that a slow frame on one
            // core does not make the player cover more ground, or dig more, per frame. The clock drops a
            // fixed step at every update that is not a sleep's fast run, so it is set again every frame.
            bool fixedClock = false;
            auto eachFrame = [&fixedClock]
            {
                Entities::EntityContainer* world = GameSession::Container();
                if (auto* clock = fixedClock && world ? world->FindSubsystem<GameClockSubsystem>() : nullptr)
                    clock->FixedTimeStep(1.0f / 60.0f);
            };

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
            // The game opens on the title menu: its play button leads to the world list.
            AddToWorldList(script, 6000);
            script.push_back({"a new world played from the world list", 600,
                              [shortRun]
                              {
                                  auto* list = IdleWorldList();
                                  if (!list)
                                      return false;
                                  if (shortRun)
                                      SettingsManager::VisibilityRange(ShortRunRange);
                                  std::shared_ptr<WorldInfo> world = Bench::CreateWorld();
                                  list->Play(world);
                                  return true;
                              }});
            script.push_back({"the player in the world, every chunk around drawn", 60000,
                              [&]
                              {
                                  return Shown<GameScreen>() && FirstPlayer() &&
                                         ViewPosition() != Engine::Vector3(0.0f) &&
                                         ChunksDrawnAround(*LoadedTerrain()->Terrain(), ViewPosition(), range) > 0;
                              }});
            script.push_back({"fixed clock", 1,
                              [&fixedClock]
                              {
                                  fixedClock = true;
                                  return true;
                              }});
            script.push_back({"settle", 200, countFrames(shortRun ? 10 : 120)});
            script.push_back({"stand", 1,
                              [&]
                              {
                                  enter(Phase::Standing);
                                  return true;
                              }});
            script.push_back({"standing", PhaseFrames + 1, countFrames(PhaseFrames)});
            script.push_back({"walk", 1,
                              [&]
                              {
                                  PushKeyState(SDL_KEYDOWN, SDL_SCANCODE_W);
                                  enter(Phase::Walking);
                                  return true;
                              }});
            script.push_back({"walking", PhaseFrames + 1, countFrames(PhaseFrames)});
            script.push_back({"stop and look down", 600,
                              [&]
                              {
                                  enter(Phase::Other);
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
                                  enter(Phase::Digging);
                                  cellsDug = BlocksDug();
                                  return true;
                              }});
            script.push_back({"digging", PhaseFrames + 1, countFrames(PhaseFrames)});
            script.push_back({"done", 1,
                              [&]
                              {
                                  enter(Phase::Other);
                                  cellsDug = BlocksDug() - cellsDug;
                                  PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
                                  return true;
                              }});

            std::string failure;
            size_t current = 0;
            RunScript(script, failure, current, eachFrame);
            std::filesystem::remove_all(folder);
            auto perFrame = [&phaseFrames](Phase p, const std::array<double, PhaseCount>& sums, double scale)
            { return sums[static_cast<std::size_t>(p)] / phaseFrames[static_cast<std::size_t>(p)] * scale; };
            if (!failure.empty())
                return Bench::GameRunFailed(failure);
            if (phaseFrames[static_cast<std::size_t>(Phase::Standing)] == 0 ||
                phaseFrames[static_cast<std::size_t>(Phase::Walking)] == 0 ||
                phaseFrames[static_cast<std::size_t>(Phase::Digging)] == 0)
                return Bench::GameRunFailed("the game ended before every phase had a frame");
            Bench::PrintFigures({perFrame(Phase::Walking, cpu, 1000.0), perFrame(Phase::Digging, cpu, 1000.0),
                                 perFrame(Phase::Walking, processCpu, 1000.0),
                                 perFrame(Phase::Digging, processCpu, 1000.0), static_cast<double>(cellsDug),
                                 perFrame(Phase::Standing, cpu, 1000.0), perFrame(Phase::Standing, processCpu, 1000.0),
                                 perFrame(Phase::Standing, triangles, 1.0), perFrame(Phase::Walking, triangles, 1.0),
                                 perFrame(Phase::Digging, triangles, 1.0), perFrame(Phase::Standing, drawCalls, 1.0),
                                 perFrame(Phase::Walking, drawCalls, 1.0), perFrame(Phase::Digging, drawCalls, 1.0)});
            return 0;
        }

        void PlayerFrame(benchmark::State& state)
        {
            Bench::ReportGameFigures(
                state,
                {"walking_cpu_ms", "digging_cpu_ms", "walking_process_cpu_ms", "digging_process_cpu_ms", "cells_dug",
                 "standing_cpu_ms", "standing_process_cpu_ms", "standing_triangles", "walking_triangles",
                 "digging_triangles", "standing_draw_calls", "walking_draw_calls", "digging_draw_calls"},
                0.001);
        }
    } // namespace
} // namespace FrameBenchRun

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv, FrameBenchRun::RunGame, "PlayerFrame", FrameBenchRun::PlayerFrame, 3);
}
