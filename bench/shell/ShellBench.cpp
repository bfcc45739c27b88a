// The game as a player meets it, in a Release build, offscreen:
//   startup_s        process start to the first interactive screen (the title menu, shown);
//   title_cpu_ms     main-thread CPU time of one frame of the title menu standing (its news, logo
//                    and buttons), over 300 frames;
//   click_to_screen_ms
//                    a click on the title menu's play button (its release, as an SDL event) to the
//                    first frame in which the world list is drawn whole, the 0.25 s fade between
//                    the two screens included; from there the run goes on to a new world;
//   open_s           choosing a world to the first frame in which every chunk within the default
//                    view distance (128 cells) around the view is drawn;
//   still_cpu_ms     main-thread CPU time of one in-game frame, the view standing still (seen
//                    through the player's own eyes: the phases begin 120 frames after that view
//                    has taken over from the newcomer's arrival, which flies in from out at sea);
//   turning_cpu_ms   the same while the player turns 2 degrees a frame (about the vertical, seen
//                    through its own eyes, as while it looks around);
//   still_process_cpu_ms, turning_process_cpu_ms
//                    CPU time of the whole process per frame (every thread: the terrain's workers
//                    and the software GL renderer that draws offscreen, too), over the frames of
//                    the phase only (not the pass-by-pass frames between the two);
//   still_fps, turning_fps
//                    frames drawn per second of wall time, standing still and turning (the loop
//                    runs unpaced: no swap interval and no keeping to 60 frames a second, so that
//                    these are what a frame costs);
//   still_faults     the process's page faults per frame standing still (a heap that is grown
//                    and trimmed again each frame shows here);
//   load_s, player_screen_s, drawn_s
//                    open_s in its three parts: choosing the world to the player screen shown, the
//                    player screen (until the game screen is shown), the game screen to every
//                    chunk of the view drawn.
// Between standing still and turning, the run draws 60 more frames standing still pass by pass: a
// table (the lines that begin with "| ") gives, for each pass of the frame (the animated block
// textures, the world's clear, each drawable of the world by its draw order, the opaque and the
// cut-out terrain apart from the terrain's turn, which then holds the choice of the chunks to draw,
// the sky's dome, its stars and its sun, moon and clouds apart from the drawable whose turn draws
// them, the interface, the rest of the frame), its draw calls, triangles, GL calls and the time until the renderer has
// finished it, per frame (each pass waits for the renderer there, so these frames are slower than
// the others), and the pixels of the screen it changed in the last of them.
// Each repetition runs the game in a process of its own (this program started with --game), so that
// the start-up is a real one; the world is a new one each time, of a fixed seed.
// The row's time is open_s, the wait for a new world; the other figures are its counters.
// The error output gives the still and the turning phases' bounds on the monotonic clock, so that a
// profiler's samples taken on that clock (perf record -k mono) can be split by phase.
//
// Usage: tools/bench bench_shell [--benchmark_repetitions=N]
// With --short the run is one repetition with a 32-cell view and 10 frames a phase: the test run's
// check that the benchmark still reaches its figures. A run that cannot ends the program with a
// failure and shows the game's error output.
#include "app/platform/Application.h"
#include "app/platform/ApplicationDelegate.h"
#include "bench/GameProcess.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/media/ContentPackages.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TitleMenuScreen.h"
#include "game/screens/worlds/PlayerEditScreen.h"
#include "game/screens/worlds/WorldListScreen.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/FirstPersonCamera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/app/SdlEvents.h"
#include "tests/game/support/ChunksAround.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <cxxabi.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace Game;

namespace
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point processStart = Clock::now();

    double Seconds(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double>(to - from).count();
    }

    double ThreadCpuSeconds()
    {
        return Bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    }

    double ProcessCpuSeconds()
    {
        return Bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    }

    GameViewWidget* View()
    {
        Entities::EntityContainer* container = GameSession::Container();
        auto* views = container ? container->FindSubsystem<GameViewsSubsystem>(false) : nullptr;
        return views && !views->GameViews().empty() ? views->GameViews()[0].get() : nullptr;
    }

    int chunksDrawn = 0;

    long PageFaults()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    }

    // The frame's passes as DrawPasses names them: each pass ends where the next begins, once the
    // renderer has finished what it drew (a read of one pixel waits for that).
    class PassProfile
    {
    public:
        void Start()
        {
            instance = this;
            Engine::DrawPasses::Observer = [](const char* pass, int order) { instance->Begin(pass, order); };
        }

        void Stop()
        {
            Engine::DrawPasses::Observer = nullptr;
            instance = nullptr;
        }

        void FrameBegin(bool countPixels)
        {
            pixels = countPixels;
            ++frames;
            Begin("frame start", -1);
        }

        void FrameEnd()
        {
            Close();
            current = nullptr;
        }

        void Print() const
        {
            std::printf("| pass                                    order  draws/frame  triangles/frame  GL calls/frame  ms/frame  main thread ms  pixels changed\n");
            double total = 0.0;
            for (const Pass& pass : passes)
            {
                total += pass.Seconds;
                std::printf("| %-40s %5d %12.1f %16.0f %15.1f %9.3f %15.3f %15lld\n", pass.Name.c_str(), pass.Order,
                             static_cast<double>(pass.DrawCalls) / frames, static_cast<double>(pass.Primitives) / frames,
                             static_cast<double>(pass.GLCalls) / frames, pass.Seconds / frames * 1000.0,
                             pass.MainThreadSeconds / frames * 1000.0, static_cast<long long>(pass.PixelsChanged));
            }
            std::printf("| %-40s %5s %12s %16s %15s %9.3f\n", "all passes", "", "", "", "", total / frames * 1000.0);
            std::fflush(stdout);
        }

    private:
        struct Pass
        {
            std::string Name;
            int Order = -1;
            // The pass's time on the clock, and the main thread's processor time of it before the wait
            // for the renderer (the rest is mostly the renderer's).
            double Seconds = 0.0, MainThreadSeconds = 0.0;
            long long DrawCalls = 0, Primitives = 0, GLCalls = 0, PixelsChanged = 0;
        };

        static int FramebufferBinding()
        {
            int binding = 0;
            Engine::GL::GetIntegerv(0x8CA6 /* GL_FRAMEBUFFER_BINDING */, &binding);
            return binding;
        }

        // Waits for the renderer; with pixels, reads the whole screen when the screen is bound.
        bool Finish(std::vector<std::uint32_t>& screen) const
        {
            constexpr int rgba = 0x1908, unsignedByte = 0x1401;
            if (pixels && FramebufferBinding() == 0)
            {
                Engine::Point2 size = Engine::GraphicsDevice::BackbufferSize();
                screen.resize(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y));
                Engine::GL::ReadPixels(0, 0, size.X, size.Y, rgba, unsignedByte, screen.data());
                return true;
            }
            std::uint32_t pixel = 0;
            Engine::GL::ReadPixels(0, 0, 1, 1, rgba, unsignedByte, &pixel);
            return false;
        }

        void Close()
        {
            if (!current)
                return;
            // The GL calls of the pass, not those of the reads that wait for it.
            std::uint64_t glCalls = Engine::GL::CallCount();
            current->MainThreadSeconds += ThreadCpuSeconds() - passStartCpu;
            bool after = Finish(screenAfter);
            Engine::GraphicsStatistics statistics = Engine::GraphicsDevice::Statistics();
            current->Seconds += Seconds(passStart, Clock::now());
            current->DrawCalls += statistics.DrawCalls - atStart.DrawCalls;
            current->Primitives += statistics.PrimitivesCount - atStart.PrimitivesCount;
            current->GLCalls += static_cast<long long>(glCalls - glCallsAtStart);
            if (after && screenKnown && screenAfter.size() == screenBefore.size())
            {
                long long changed = 0;
                for (std::size_t i = 0; i < screenAfter.size(); ++i)
                    changed += screenAfter[i] != screenBefore[i];
                current->PixelsChanged = changed;
            }
            screenBefore.swap(screenAfter);
            screenKnown = after;
        }

        void Begin(const char* name, int order)
        {
            Close();
            if (!current)
                screenKnown = Finish(screenBefore);
            std::string readable = name;
            int status = 0;
            if (char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status))
            {
                readable = demangled;
                std::free(demangled);
            }
            current = nullptr;
            for (Pass& pass : passes)
                if (pass.Name == readable && pass.Order == order)
                    current = &pass;
            if (!current)
            {
                passes.push_back({readable, order});
                current = &passes.back();
            }
            atStart = Engine::GraphicsDevice::Statistics();
            glCallsAtStart = Engine::GL::CallCount();
            passStart = Clock::now();
            passStartCpu = ThreadCpuSeconds();
        }

        static inline PassProfile* instance = nullptr;
        // current points into passes, which grow only while no pass is open.
        std::vector<Pass> passes;
        Pass* current = nullptr;
        Clock::time_point passStart;
        double passStartCpu = 0.0;
        Engine::GraphicsStatistics atStart;
        std::uint64_t glCallsAtStart = 0;
        std::vector<std::uint32_t> screenBefore, screenAfter;
        bool screenKnown = false, pixels = false;
        int frames = 0;
    };

    // A press (with the pointer moved there) or a release of the left button over the widget's
    // centre, through the platform's events.
    void PushButtonEvent(WidgetBase& widget, bool down)
    {
        Engine::Vector2 c = widget.WidgetToScreen(widget.ActualSize() / 2.0f);
        int ww, wh, dw, dh;
        SDL_GetWindowSize(App::ApplicationDelegate::Window(), &ww, &wh);
        SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
        int x = static_cast<int>(c.X * static_cast<float>(ww) / static_cast<float>(dw));
        int y = static_cast<int>(c.Y * static_cast<float>(wh) / static_cast<float>(dh));
        if (down)
        {
            SDL_Event motion = Tests::SdlEvents::MouseMotion(x, y, 0, 0);
            SDL_Event press = Tests::SdlEvents::MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
            SDL_PushEvent(&motion);
            SDL_PushEvent(&press);
        }
        else
        {
            SDL_Event release = Tests::SdlEvents::MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
            SDL_PushEvent(&release);
        }
    }

    bool ChunksDrawn(float range)
    {
        GameViewWidget* view = View();
        auto* terrain = GameSession::Container()->FindSubsystem<TerrainSubsystem>(true);
        if (!view || !view->ActiveCamera())
            return false;
        // The view follows the world's first player once it is placed.
        Engine::Vector3 eye = view->ActiveCamera()->ViewPosition();
        if (eye == Engine::Vector3(0.0f))
            return false;
        chunksDrawn = GameTests::ChunksDrawnAround(*terrain->Terrain(), eye, range);
        return chunksDrawn > 0;
    }

    // Runs the game once and prints its four figures.
    int RunGame()
    {
        char folder[] = "/tmp/cellworld-bench-XXXXXX";
        if (!mkdtemp(folder))
            return 1;
        setenv("XDG_DATA_HOME", folder, 1);
        std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::current_path(std::filesystem::path(CW_APP_DIR));

        double startup = 0.0, open = 0.0, titleCpu = 0.0, clickToScreen = 0.0;
        int titleFrames = 0;
        Clock::time_point clicked;
        double stillCpu = 0.0, turningCpu = 0.0;
        int stillFrames = 0, turningFrames = 0;
        // Whole-process CPU time at the starts of the still, pass-by-pass and turning phases and at the end.
        double processAtStill = 0.0, processAtPasses = 0.0, processAtTurning = 0.0, processAtEnd = 0.0;
        // Wall time and page faults at the same points (the end of still being the start of the passes).
        Clock::time_point wallAtStill, wallAtPasses, wallAtTurning, wallAtEnd;
        long faultsAtStill = 0, faultsAtPasses = 0;
        PassProfile passes;
        bool profiling = false;
        Clock::time_point playerShown, gameShown;
        bool sawPlayer = false, sawGame = false;
        // A short run (--short) shows that the run still reaches its figures: a short view, few frames.
        const bool shortRun = Bench::ShortRun();
        const float defaultRange = static_cast<float>(shortRun ? 32 : SettingsManager::VisibilityRange());
        const int titleStandFrames = shortRun ? 70 : 360, settleFrames = shortRun ? 10 : 120,
                  phaseFrames = shortRun ? 10 : 300, passFrames = shortRun ? 3 : 60;
        enum class Phase
        {
            Starting,
            Title,
            Clicking,
            ToWorldList,
            WorldList,
            Opening,
            Settling,
            Still,
            Passes,
            Turning,
            Done
        } phase = Phase::Starting;
        Clock::time_point chosen;
        int frames = 0;
        float angle = 0.0f;
        double cpuAtFrameBegin = 0.0;
        // Why the run failed; empty while it goes on.
        std::string failure;
        auto fail = [&failure](const char* reason)
        {
            failure = reason;
            App::Application::Quit();
        };

        App::ApplicationOptions options;
        options.Unpaced = true;
        App::Application::Register(options);
        Engine::Window::Created.Add([] { Engine::ContentPackages::AddShippedPackages(); });
        GameApp::Subscribe();
        Engine::Window::FrameBegin.Add(
            [&]
            {
                cpuAtFrameBegin = ThreadCpuSeconds();
                if (profiling)
                    passes.FrameBegin(frames == passFrames - 1);
            });
        Engine::Window::FrameEnd.Add(
            [&]
            {
                if (profiling)
                    passes.FrameEnd();
                double cpu = ThreadCpuSeconds() - cpuAtFrameBegin;
                if (phase == Phase::Title && frames > 60)
                    titleCpu += cpu, ++titleFrames;
                else if (phase == Phase::Still)
                    stillCpu += cpu, ++stillFrames;
                else if (phase == Phase::Turning)
                    turningCpu += cpu, ++turningFrames;
            });
        Engine::Window::Frame.Add(
            [&]
            {
                ++frames;
                if (!failure.empty())
                    return;
                if (Seconds(processStart, Clock::now()) > 600.0)
                {
                    fail("the run took more than 600 s");
                    return;
                }
                switch (phase)
                {
                case Phase::Starting:
                    if (dynamic_cast<TitleMenuScreen*>(ScreenManager::CurrentScreen()) &&
                        !ScreenManager::IsTransitioning() && DialogManager::Dialogs().Count() == 0)
                    {
                        startup = Seconds(processStart, Clock::now());
                        phase = Phase::Title;
                        frames = 0;
                    }
                    return;
                case Phase::Title:
                    if (frames >= titleStandFrames)
                        phase = Phase::Clicking, frames = 0;
                    return;
                case Phase::Clicking:
                {
                    // The play button pressed through the platform's events, and let go a frame later.
                    auto* title = dynamic_cast<TitleMenuScreen*>(ScreenManager::CurrentScreen());
                    auto* button = FindChild<ButtonWidget>(title->Children(), ScreenManager::WorldListScreenName);
                    // Frames counts from 1 here: the press in the first frame, the release in the next.
                    PushButtonEvent(*button, frames == 1);
                    if (frames == 1)
                        return;
                    clicked = Clock::now();
                    phase = Phase::ToWorldList;
                    return;
                }
                case Phase::ToWorldList:
                    // This frame's drawing, done before this handler, showed the list whole.
                    if (dynamic_cast<WorldListScreen*>(ScreenManager::CurrentScreen()) &&
                        !ScreenManager::IsTransitioning())
                    {
                        clickToScreen = Seconds(clicked, Clock::now());
                        phase = Phase::WorldList;
                    }
                    else if (Seconds(clicked, Clock::now()) > 30.0)
                        fail("the world list was not shown within 30 s of the click");
                    return;
                case Phase::WorldList:
                {
                    auto* list = dynamic_cast<WorldListScreen*>(ScreenManager::CurrentScreen());
                    if (!list || ScreenManager::IsTransitioning() || list->IsRefreshing() ||
                        DialogManager::Dialogs().Count() != 0)
                        return;
                    if (shortRun)
                        SettingsManager::VisibilityRange(static_cast<int>(defaultRange));
                    std::shared_ptr<WorldInfo> world = Bench::CreateWorld();
                    chosen = Clock::now();
                    list->Play(world);
                    phase = Phase::Opening;
                    return;
                }
                case Phase::Opening:
                    // A world that failed to load sends the game back to the world list.
                    if (dynamic_cast<WorldListScreen*>(ScreenManager::CurrentScreen()) &&
                        !ScreenManager::IsTransitioning() && GameSession::Container() == nullptr &&
                        Seconds(chosen, Clock::now()) > 1.0)
                    {
                        fail("the new world did not open: the game went back to the world list");
                        return;
                    }
                    if (!sawPlayer && dynamic_cast<PlayerEditScreen*>(ScreenManager::CurrentScreen()))
                        sawPlayer = true, playerShown = Clock::now();
                    if (sawPlayer && !sawGame && dynamic_cast<GameScreen*>(ScreenManager::CurrentScreen()))
                        sawGame = true, gameShown = Clock::now();
                    // The new world's first player, as the player screen offers it: a press, a release.
                    if (auto* edit = dynamic_cast<PlayerEditScreen*>(ScreenManager::CurrentScreen());
                        edit && edit->Player() && !ScreenManager::IsTransitioning())
                    {
                        PushButtonEvent(*FindChild<ButtonWidget>(edit->Children(), "PlayButton"), frames % 10 == 0);
                        return;
                    }
                    if (!dynamic_cast<GameScreen*>(ScreenManager::CurrentScreen()) || !GameSession::Container() ||
                        !ChunksDrawn(defaultRange))
                        return;
                    // This frame's drawing, done before this handler, showed them all.
                    open = Seconds(chosen, Clock::now());
                    phase = Phase::Settling;
                    frames = 0;
                    return;
                case Phase::Settling:
                    // A newcomer's arrival shows the shore from out at sea first, then flies in to the
                    // player's eyes: the phases start from that view once it has taken over.
                    if (GameViewWidget* view = View(); !view || !dynamic_cast<FirstPersonCamera*>(view->ActiveCamera()))
                    {
                        frames = 0;
                        if (Seconds(chosen, Clock::now()) > 120.0)
                            fail("the player's own view did not take over within 120 s of choosing the world");
                        return;
                    }
                    if (frames >= settleFrames)
                    {
                        phase = Phase::Still, frames = 0;
                        processAtStill = ProcessCpuSeconds();
                        wallAtStill = Clock::now();
                        faultsAtStill = PageFaults();
                    }
                    return;
                case Phase::Still:
                    if (frames >= phaseFrames)
                    {
                        processAtPasses = ProcessCpuSeconds();
                        wallAtPasses = Clock::now();
                        faultsAtPasses = PageFaults();
                        phase = Phase::Passes;
                        frames = 0;
                        profiling = true;
                        passes.Start();
                    }
                    return;
                case Phase::Passes:
                    if (frames >= passFrames)
                    {
                        profiling = false;
                        passes.Stop();
                        passes.Print();
                        processAtTurning = ProcessCpuSeconds();
                        wallAtTurning = Clock::now();
                        phase = Phase::Turning;
                        frames = 0;
                    }
                    return;
                case Phase::Turning:
                {
                    // The player turns about the vertical and is seen through its own eyes, as while
                    // it looks around (a camera of its own would show the player's body around it).
                    angle += 2.0f * 3.14159265f / 180.0f;
                    View()->Target()->Body()->Rotation(
                        Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(0.0f, 1.0f, 0.0f), -angle));
                    if (frames >= phaseFrames)
                    {
                        processAtEnd = ProcessCpuSeconds();
                        wallAtEnd = Clock::now();
                        phase = Phase::Done;
                        App::Application::Quit();
                    }
                    return;
                }
                case Phase::Done:
                    return;
                }
            });
        Engine::Window::Run(0, 0, 0, GameApp::Title);
        // The phases' bounds on the monotonic clock, for a profiler's samples to be split by phase.
        auto monotonic = [](Clock::time_point t)
        { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
        if (phase == Phase::Done)
            std::fprintf(stderr, "phases on the monotonic clock: still %.6f-%.6f, turning %.6f-%.6f\n",
                         monotonic(wallAtStill), monotonic(wallAtPasses), monotonic(wallAtTurning),
                         monotonic(wallAtEnd));
        GameSession::CloseWorld();
        GameSession::WaitForSave();
        std::filesystem::remove_all(folder);
        if (!failure.empty())
            return Bench::GameRunFailed(failure);
        if (phase != Phase::Done || stillFrames == 0 || turningFrames == 0 || titleFrames == 0)
            return Bench::GameRunFailed("the game ended before the run's last phase");
        Bench::PrintFigures({startup, titleCpu / titleFrames * 1000.0, clickToScreen * 1000.0, open,
                             stillCpu / stillFrames * 1000.0, turningCpu / turningFrames * 1000.0,
                             (processAtPasses - processAtStill) / phaseFrames * 1000.0,
                             (processAtEnd - processAtTurning) / phaseFrames * 1000.0,
                             phaseFrames / Seconds(wallAtStill, wallAtPasses),
                             phaseFrames / Seconds(wallAtTurning, wallAtEnd),
                             static_cast<double>(faultsAtPasses - faultsAtStill) / phaseFrames,
                             sawGame ? Seconds(chosen, playerShown) : 0.0, sawGame ? Seconds(playerShown, gameShown) : 0.0,
                             sawGame ? open - Seconds(chosen, gameShown) : 0.0});
        std::fprintf(stderr, "%d chunks within %g cells drawn\n", chunksDrawn, static_cast<double>(defaultRange));
        return 0;
    }

    void BM_Game(benchmark::State& state)
    {
        Bench::ReportGameFigures(state,
                                 {"startup_s", "title_cpu_ms", "click_to_screen_ms", "open_s", "still_cpu_ms",
                                  "turning_cpu_ms", "still_process_cpu_ms", "turning_process_cpu_ms", "still_fps",
                                  "turning_fps", "still_faults", "load_s", "player_screen_s", "drawn_s"},
                                 1.0, 3);
    }
} // namespace

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv, RunGame, "BM_Game", BM_Game, 3);
}
