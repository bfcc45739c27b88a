/*
 * Runs the application over a real SDL window and checks the window's events, presents, frame
 * pacing and command line, then starts the built program as a child process. The fixture's SetUp
 * attaches a recorder to the window events, which append their names to the shared trace;
 * RunFrames then registers the options and blocks in Window::Run while a callback steers the run
 * from inside each frame. SDL events pushed in one frame take effect by the next, so tests act in
 * one frame and check in a later one. Values that need the live window or GL context are read
 * inside a frame and compared after the run.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/platform/Application.h"
#include "app/platform/ApplicationDelegate.h"
#include "app/platform/EngineView.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Point2.h"
#include "engine/platform/GraphicsHooks.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "tests/support/TempFolder.h"

namespace ApplicationTests
{
    using Engine::Window;

    namespace
    {
        // Names of the window events in the order they were raised. It is shared by the handlers
        // of the whole file, so SetUp has to empty it or one test would see the events of the test
        // before.
        std::vector<std::string> trace;

        // Keeps a handler attached for as long as the object lives. The destructor removes the
        // token, so a copy would remove the same token a second time; hold it as a local or
        // through a pointer. It refers to the event, which must outlive it.
        struct Subscription
        {
            Engine::Event<>& event;
            Engine::Event<>::Token token;
            Subscription(Engine::Event<>& event, std::function<void()> handler)
                : event(event), token(event.Add(std::move(handler)))
            {
            }
            ~Subscription() { event.Remove(token); }
        };

        // Puts a window event in SDL's queue and returns at once; the application sees it when its
        // loop next takes events. It may be called only while a run is in progress, because the
        // window it addresses is null after the run.
        void PushWindowEvent(Uint8 kind)
        {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = kind;
            // The event names the application's own window by id, as a real event from SDL does.
            event.window.windowID = SDL_GetWindowID(App::ApplicationDelegate::Window());
            SDL_PushEvent(&event);
        }

        // Runs the application over a real offscreen window; `onFrame` is called inside every frame
        // with the frame's number (from 1) and ends the run by returning false.
        class ApplicationTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                trace.clear();
                for (auto [event, name] : std::initializer_list<std::pair<Engine::Event<>*, const char*>>{
                         {&Window::Created, "Created"},
                         {&Window::Activated, "Activated"},
                         {&Window::Deactivated, "Deactivated"},
                         {&Window::Resized, "Resized"},
                         {&Window::Closed, "Closed"},
                         {&Window::LowMemory, "LowMemory"}})
                {
                    // A lambda cannot capture a structured binding before C++20, so the name is
                    // first copied into an ordinary variable, and the handler then keeps its own
                    // copy.
                    std::string text = name;
                    subscriptions.push_back(std::make_unique<Subscription>(*event, [text] { trace.push_back(text); }));
                }
            }
            // The graphics hooks are global and outlive the test. A hook left set would still be
            // called during the runs of later tests.
            void TearDown() override
            {
                subscriptions.clear();
                Engine::GraphicsHooks::ResetState = nullptr;
                Engine::GraphicsHooks::FramebufferReady = nullptr;
                Engine::GraphicsHooks::BeforePresent = nullptr;
            }

            // Returns after the loop has ended and the window is torn down. A callback that keeps
            // returning true needs another end for the run, such as options.Frames or a quit
            // event, or the test hangs.
            void RunFrames(std::function<bool(int)> onFrame, App::ApplicationOptions options = {})
            {
                int frame = 0;
                // The handler refers to locals of this function, which is sound because the
                // subscription is removed before they go out of scope.
                Subscription frames(Window::Frame,
                                    [&]
                                    {
                                        // The count goes up before the call, so the first frame is
                                        // 1. Quit does not cut the frame short: its FrameEnd is
                                        // still raised, as the life cycle test checks.
                                        if (!onFrame(++frame))
                                            App::Application::Quit();
                                    });
                // The options have to be registered before Window::Run, which takes none of them
                // itself and does not return until the run is over.
                App::Application::Register(options);
                Window::Run(0, 0, 0, "test");
            }

            // Held through pointers so that growth of the vector moves the pointers and leaves
            // each Subscription, with its token, in place.
            std::vector<std::unique_ptr<Subscription>> subscriptions;
        };
    } // namespace

    TEST_F(ApplicationTest, LifeCycleAndFrameOrderWithARealContext)
    {
        std::vector<std::string> order;
        Subscription begin(Window::FrameBegin, [&] { order.push_back("FrameBegin"); });
        Subscription end(Window::FrameEnd, [&] { order.push_back("FrameEnd"); });
        std::string version;
        Engine::Point2 size;
        long presentsBefore = -1;
        RunFrames(
            [&](int frame)
            {
                order.push_back("Frame");
                if (frame == 1)
                {
                    EXPECT_TRUE(Window::IsActive());
                    // The text belongs to the GL context, so it is copied into a string while the
                    // context is still there.
                    version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
                    size = Window::Size();
                    GLint depthBits = 0;
                    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
                    EXPECT_GE(depthBits, 16);
                    // Read in frame 1 before that frame is presented. By the time frame 3 runs,
                    // frames 1 and 2 have been presented, which gives the difference of 2 expected
                    // below.
                    presentsBefore = App::ApplicationDelegate::View()->PresentCount();
                }
                if (frame == 3)
                {
                    // Present ran once per frame.
                    EXPECT_EQ(App::ApplicationDelegate::View()->PresentCount(), presentsBefore + 2);
                }
                return frame < 3;
            });
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix.
        EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
        EXPECT_GT(size.X, 0);
        EXPECT_GT(size.Y, 0);
        // Ending the run deactivates the window before it closes, even though no focus event was
        // pushed. Launching raises no Resized.
        EXPECT_EQ(trace, (std::vector<std::string>{"Created", "Activated", "Deactivated", "Closed"}));
        std::vector<std::string> expected;
        for (int i = 0; i < 3; ++i)
            expected.insert(expected.end(), {"FrameBegin", "Frame", "FrameEnd"});
        EXPECT_EQ(order, expected);
        // Closed and torn down: the window is gone and can be run again.
        EXPECT_FALSE(Window::IsCreated());
        EXPECT_EQ(App::ApplicationDelegate::Window(), nullptr);
        EXPECT_THROW(Window::Size(), Engine::InvalidOperationException);
    }

    TEST_F(ApplicationTest, ResizeRebuildsTheFramebuffer)
    {
        // Static, so that the hooks' lambdas can use the counters without capturing them and stay
        // convertible to plain function pointers. Statics keep their values when the test is
        // repeated in one process, hence the reset below.
        static int resets = 0;
        static int ready = 0;
        resets = ready = 0;
        Engine::GraphicsHooks::ResetState = [] { ++resets; };
        Engine::GraphicsHooks::FramebufferReady = [] { ++ready; };
        Engine::Point2 after;
        int resizedFrame = 0;
        // Window::Size must already give the new size when Resized is raised, since it is read
        // inside the handler.
        Subscription resized(Window::Resized, [&] { after = Window::Size(); });
        RunFrames(
            [&](int frame)
            {
                if (frame == 2)
                    SDL_SetWindowSize(App::ApplicationDelegate::Window(), 320, 200);
                // Notes the first frame that finds the new size. The resize is asked for in frame
                // 2 and must be handled before frame 3 is called, so the number expected is 3.
                if (frame > 2 && resizedFrame == 0 && after.X != 0)
                    resizedFrame = frame;
                return frame < 6;
            });
        EXPECT_EQ(after, Engine::Point2(320, 200));
        EXPECT_EQ(resizedFrame, 3);
        // One change of size may lead to more than one rebuild, so the exact number is left open
        // and the check below ties both counters together.
        EXPECT_GE(resets, 1);
        // One build at launch, then one for each rebuild.
        EXPECT_EQ(ready, 1 + resets);
    }

    TEST_F(ApplicationTest, FocusMemoryWarningAndQuitEvents)
    {
        long presentsWhileInactive = -1;
        RunFrames(
            [&](int frame)
            {
                switch (frame)
                {
                case 1:
                    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                    break;
                case 2:
                    EXPECT_FALSE(Window::IsActive());
                    // The count is taken in frame 2 and compared in frame 3, so it covers the end
                    // of frame 2. Frames go on running while the window is inactive; just the
                    // present is left out.
                    presentsWhileInactive = App::ApplicationDelegate::View()->PresentCount();
                    break;
                case 3:
                {
                    // Inactive: nothing was presented.
                    EXPECT_EQ(App::ApplicationDelegate::View()->PresentCount(), presentsWhileInactive);
                    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                    // Queued after the focus event, which puts LowMemory after the second
                    // Activated in the trace.
                    SDL_Event low{};
                    low.type = SDL_APP_LOWMEMORY;
                    SDL_PushEvent(&low);
                    break;
                }
                case 4:
                {
                    EXPECT_TRUE(Window::IsActive());
                    // The callback returns true here, so Application::Quit is not called and the
                    // SDL event alone has to end the loop.
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                    break;
                }
                default:
                    // Reached in frame 5 if the quit event had no effect. Returning false ends the
                    // run, so the test fails instead of hanging.
                    ADD_FAILURE() << "the quit event did not end the loop";
                    return false;
                }
                return true;
            });
        EXPECT_EQ(trace, (std::vector<std::string>{"Created", "Activated", "Deactivated", "Activated", "LowMemory",
                                                   "Deactivated", "Closed"}));
    }

    TEST_F(ApplicationTest, PresentationIntervalPacesFrames)
    {
        std::vector<double> ends;
        Subscription end(Window::FrameEnd, [&] { ends.push_back(Engine::Time::RealTime()); });
        RunFrames(
            [&](int frame)
            {
                if (frame == 1)
                    Window::PresentationInterval(3);
                return frame < 8;
            });
        // Must be an assertion that stops the test: with fewer than two entries the unsigned
        // size() - 2 would wrap around and ends[1] would be out of range.
        ASSERT_GE(ends.size(), 7u);
        // Every present waits for 3/60 s (less up to 1 ms of rounding) after the one before. A frame
        // end noted late on a busy machine makes one gap look short and the next long, so the span
        // as a whole is checked.
        double frames = static_cast<double>(ends.size() - 2);
        // Starts at the second frame's end, leaving out the first frame, in which the interval was
        // set. With 8 ends there are 6 gaps of at least 0.048 s, so the span must be 0.288 s or
        // more.
        EXPECT_GE(ends.back() - ends[1], frames * (3.0 / 60.0 - 0.002));
    }

    TEST_F(ApplicationTest, AnUnpacedLoopNeitherSwapsOnTheRefreshNorWaits)
    {
        // Frames that draw nothing come well within 60 a second, which the paced loop keeps to (see
        // above): the unpaced one holds none of them back and asks for no swap interval.
        int interval = -1;
        // Both variables start with values the checks reject, so the test cannot pass if the
        // callback never ran.
        bool vsync = true;
        App::ApplicationOptions unpaced;
        unpaced.Unpaced = true;
        RunFrames(
            [&](int frame)
            {
                // SDL also answers 0 when no GL context is current, so after the run this would
                // prove nothing.
                interval = SDL_GL_GetSwapInterval();
                vsync = App::ApplicationDelegate::View()->HasVsync();
                return frame < 20;
            },
            unpaced);
        EXPECT_EQ(interval, 0);
        EXPECT_FALSE(vsync);
        EXPECT_EQ(App::Application::HeldFrames(), 0);
    }

    TEST_F(ApplicationTest, UrlsFromTheCommandLineThatParse)
    {
        const char* argv[] = {"cellworld", "cellworld://world?name=a", "--frames", "2", "not a uri"};
        // The option takes the argument after it as its value, and the text that is no URI is
        // dropped without an error.
        App::ApplicationOptions options = App::Application::ParseArguments(5, argv);
        EXPECT_EQ(options.Frames, 2);
        std::vector<std::string> opened;
        // HandleUri passes an argument, so Subscription, which is made for events without one,
        // does not fit and the token is removed by hand.
        auto token = Window::HandleUri.Add([&](const Engine::Uri& uri) { opened.push_back(uri.OriginalString()); });
        // The callback never ends the run; the limit of 2 frames from the parsed options does.
        RunFrames([](int) { return true; }, options);
        Window::HandleUri.Remove(token);
        EXPECT_EQ(opened, std::vector<std::string>{"cellworld://world?name=a"});

        // Naming the type in the first list lets the plain brace lists after it be converted to
        // the same type.
        for (std::vector<const char*> bad : {std::vector<const char*>{"x", "--frames"},
                                             {"x", "--frames", "0"},
                                             {"x", "--frames", "3x"},
                                             {"x", "--fullscreen"}})
            EXPECT_THROW(App::Application::ParseArguments(static_cast<int>(bad.size()), bad.data()),
                         Engine::ArgumentException);
    }

    // Needs no fixture, since the application runs in a process of its own and shares no window,
    // event or hook with this one.
    TEST(CellworldExecutableTest, RunsOffscreenForAFixedNumberOfFramesAndExitsCleanly)
    {
        // The game's user data goes to a folder of the test's own.
        Tests::TempFolder data;
        std::string command =
            "XDG_DATA_HOME='" + data.Path().string() + "' '" + CW_CELLWORLD_PATH + "' --frames 10 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buffer;
        // Reads until the child closes its output. Stopping earlier could leave the child blocked
        // on a full pipe or end it by a signal when the pipe is closed.
        while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), got);
        int status = pclose(pipe);
        // False when a signal ended the child. The exit status checked next has a meaning only
        // after a normal exit, so the test stops here otherwise.
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        // Each search starts where the last text was found, so the lines must appear in this
        // order. A missing line leaves the position as it was, and the later lines are still
        // looked for.
        std::size_t position = 0;
        for (const char* line : {"INFO: Cellworld starting", "INFO: System information: ", "INFO: Screen: Loading",
                                 "INFO: Cellworld stopped"})
        {
            std::size_t found = output.find(line, position);
            EXPECT_NE(found, std::string::npos) << line << "\n" << output;
            if (found != std::string::npos)
                position = found;
        }
        EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
    }
} // namespace ApplicationTests
