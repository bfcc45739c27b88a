/*
 * Drives the application's life cycle from the platform layer's callbacks and keeps all window
 * state in one function-local static. Run installs the terminate hook and enters the platform's
 * main loop; DidFinishLaunching stores the view and subscribes to it, and DidBecomeActive creates
 * and then activates the window. From then on the view's render event runs the frame routine,
 * which ends in Present. WillTerminate undoes the launch and returns the state to 0. No lock
 * guards this state, so calls belong on the main thread.
 */
#include "engine/platform/Window.h"

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/Point2.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/EngineView.h"
#include "engine/platform/GraphicsHooks.h"
#include "engine/platform/Time.h"

namespace Engine
{
    namespace
    {
        const char* const noView = "The window does not exist yet.";

        // Everything the static window remembers between callbacks. The view pointers are set from
        // launch to termination, whereas the state number leaves 0 only at the first activation,
        // so a view can exist while the window does not yet count as created.
        struct WindowState
        {
            int state = 0;
            EngineView* view = nullptr;
            EngineViewController* rootViewController = nullptr;
            SDL_Window* platformWindow = nullptr;
            float scale = 0.0f;
            int presentationInterval = 1;
            int framebufferName = 0;
            int colorRenderbufferName = 0;
            double lastPresentTime = 0.0;
            Event<>::Token framebufferToken = 0;
            Event<>::Token renderFrameToken = 0;
            // Its function pointers stay null until SetPlatform, and individual ones may remain
            // null, so each is tested before it is called.
            WindowPlatform platform;

            std::vector<Window::Step> initializeSteps;
            std::vector<Window::Step> beforeFrameSteps;
            std::vector<Window::Step> afterFrameSteps;
            std::vector<Window::Step> shutdownSteps;
            std::vector<Window::Step> inputClearSteps;
        };

        WindowState& S()
        {
            // Built at first use, so static initialisers in other source files can add steps
            // regardless of initialisation order.
            static WindowState state;
            return state;
        }

        // Tests the view and not the state, so the members that rely on it already work between
        // launch and the first activation.
        EngineView* RequireView()
        {
            EngineView* view = S().view;
            if (!view)
                throw InvalidOperationException(noView);
            return view;
        }

        // Runs the steps in the order they were added. A step that throws keeps the later ones
        // from running, and a step added during the run first takes part in the next one.
        void RunSteps(const std::vector<Window::Step>& steps)
        {
            // A copy, so that a step may add steps without upsetting this run.
            std::vector<Window::Step> copy = steps;
            for (Window::Step step : copy)
                step();
        }

        void RunInitializeSteps()
        {
            Dispatcher::Initialize();
            RunSteps(S().initializeSteps);
        }

        void RunBeforeFrameSteps()
        {
            Time::BeginFrame();
            Dispatcher::BeforeFrame();
            RunSteps(S().beforeFrameSteps);
        }

        void RunAfterFrameSteps()
        {
            // The added steps still see the current frame, because the dispatcher and the clock
            // close it after them. Present comes last, so its pacing sleep falls after
            // Time::EndFrame.
            RunSteps(S().afterFrameSteps);
            Dispatcher::AfterFrame();
            Time::EndFrame();
            Window::Present();
        }

        std::terminate_handler previousTerminate = nullptr;

        // The process-wide hook for exceptions that nothing caught: tells the game, then lets the
        // runtime end the process as it would have.
        [[noreturn]] void OnTerminate()
        {
            // Null when the process is terminated without an exception in flight, for example by
            // destroying a joinable std::thread; the event is then skipped.
            std::exception_ptr exception = std::current_exception();
            if (exception && !Window::UnhandledException.IsEmpty())
            {
                // Whatever a handler throws is dropped here, so that the previous terminate
                // handler is still reached.
                try
                {
                    // Rethrowing is the way to learn the type behind an exception_ptr. A
                    // std::exception is passed on unchanged; anything else, such as a thrown int,
                    // is replaced by an Exception so that handlers get a uniform kind.
                    try
                    {
                        std::rethrow_exception(exception);
                    }
                    catch (const std::exception&)
                    {
                    }
                    catch (...)
                    {
                        exception = std::make_exception_ptr(Exception("An object that is not an exception was thrown."));
                    }
                    UnhandledExceptionInfo info(exception);
                    Window::UnhandledException.Raise(info);
                }
                catch (...)
                {
                }
            }
            if (previousTerminate)
                previousTerminate();
            // Reached when there was no previous handler or it returned; this function must not
            // return.
            std::abort();
        }
    }

    void Window::AddInitializeStep(Step step) { S().initializeSteps.push_back(step); }
    void Window::AddBeforeFrameStep(Step step) { S().beforeFrameSteps.push_back(step); }
    void Window::AddAfterFrameStep(Step step) { S().afterFrameSteps.push_back(step); }
    void Window::AddShutdownStep(Step step) { S().shutdownSteps.push_back(step); }
    void Window::AddInputClearStep(Step step) { S().inputClearSteps.push_back(step); }

    bool Window::IsCreated() { return S().state != 0; }
    bool Window::IsActive() { return S().state == 2; }

    Point2 Window::ScreenSize()
    {
        // Needs no view, so it can be asked before launch; without a platform callback the answer
        // is 0 by 0.
        return S().platform.ScreenSize ? S().platform.ScreenSize() : Point2(0, 0);
    }

    Point2 Window::Size() { return RequireView()->Size(); }
    // Like the setters for title, position, mode and display, this ignores its value and keeps
    // just the check that the view exists.
    void Window::Size(Point2) { RequireView(); }
    float Window::Scale()
    {
        RequireView();
        return S().scale;
    }
    std::string Window::Title()
    {
        RequireView();
        return std::string();
    }
    void Window::Title(const std::string&) { RequireView(); }
    Point2 Window::Position()
    {
        RequireView();
        return Point2(0, 0);
    }
    void Window::Position(Point2) { RequireView(); }
    int Window::WindowMode()
    {
        RequireView();
        return 3;
    }
    void Window::WindowMode(int) { RequireView(); }
    int Window::PresentationInterval()
    {
        RequireView();
        return S().presentationInterval;
    }
    void Window::PresentationInterval(int value)
    {
        RequireView();
        // Clamped to 1 to 4: 0 becomes 1 and 9 becomes 4.
        S().presentationInterval = value < 1 ? 1 : (value > 4 ? 4 : value);
    }
    int Window::DisplayIndex()
    {
        RequireView();
        return 0;
    }
    void Window::DisplayIndex(int) { RequireView(); }
    bool Window::IsIdleTimerDisabled()
    {
        RequireView();
        return S().platform.GetIdleTimerDisabled ? S().platform.GetIdleTimerDisabled() : false;
    }
    void Window::IsIdleTimerDisabled(bool value)
    {
        RequireView();
        if (S().platform.SetIdleTimerDisabled)
            S().platform.SetIdleTimerDisabled(value);
    }
    SDL_Window* Window::PlatformWindow()
    {
        RequireView();
        return S().platformWindow;
    }
    EngineViewController* Window::RootViewController()
    {
        RequireView();
        return S().rootViewController;
    }
    EngineView* Window::View()
    {
        return RequireView();
    }
    void Window::ReleaseUnusedMemory()
    {
        if (S().platform.ReleaseMemory)
            S().platform.ReleaseMemory();
    }

    void Window::Close() { RequireView(); }

    void Window::Quit()
    {
        if (S().platform.Quit)
            S().platform.Quit();
    }

    int Window::FramebufferName() { return S().framebufferName; }
    int Window::ColorRenderbufferName() { return S().colorRenderbufferName; }

    void Window::Present()
    {
        WindowState& s = S();
        // An inactive window neither presents nor moves lastPresentTime, so the first frame after
        // a pause measures the whole pause as elapsed.
        if (s.state != 2)
            return;
        GraphicsHooks::CallBeforePresent();
        // Bound after the hook has run, so that a binding changed there cannot decide which buffer
        // is presented.
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(s.colorRenderbufferName));
        if (!s.view || !s.view->PresentRenderbuffer())
            throw InvalidOperationException("Presenting the frame failed.");
        // An interval of 1 adds no sleep of its own; longer ones are stretched here.
        if (s.presentationInterval >= 2)
        {
            int ms = PacingMilliseconds(s.presentationInterval, Time::RealTime() - s.lastPresentTime);
            if (ms > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        }
        // Taken after the sleep, so the next frame's elapsed time does not include it.
        s.lastPresentTime = Time::RealTime();
    }

    int Window::PacingMilliseconds(int presentationInterval, double elapsed)
    {
        // Counts in sixtieths of a second: interval 2 aims at about 33.3 ms, so 20 ms elapsed
        // leaves about 13 ms to sleep, while 40 ms elapsed gives a negative result and no sleep.
        float target = static_cast<float>(presentationInterval) / 60.0f;
        // The first frame after a long inactive spell has a huge elapsed time: its difference lies
        // far below the int range.
        return IntArithmetic::SaturatingToInt(1000.0 * (static_cast<double>(target) - elapsed));
    }

    void Window::Run(int, int, int, const std::string&)
    {
        WindowState& s = S();
        // The view doubles as the running mark: DidFinishLaunching sets it and WillTerminate
        // clears it, so Run may be entered again afterwards.
        if (s.view)
            throw InvalidOperationException("The application is already running.");
        // Installed once per process. A second installation would return OnTerminate itself as the
        // previous handler, and the hook would then call itself without end.
        static std::once_flag hook;
        std::call_once(hook, [] { previousTerminate = std::set_terminate(OnTerminate); });
        if (!s.platform.RunApplication)
            throw InvalidOperationException("No platform layer is registered.");
        s.platform.RunApplication();
    }

    void Window::SetPlatform(const WindowPlatform& platform)
    {
        S().platform = platform;
    }

    void Window::HandleFramebufferCreated()
    {
        WindowState& s = S();
        // Before creation there is nothing to refresh, since DidBecomeActive reads the names
        // itself, and Resized is not raised for a window that does not exist.
        if (s.state == 0 || !s.view)
            return;
        // The view may have new names after a rebuild.
        s.framebufferName = s.view->FramebufferName();
        s.colorRenderbufferName = s.view->ColorRenderbufferName();
        // The names are already updated and the graphics state reset when Resized handlers run.
        GraphicsHooks::CallResetState();
        Resized.Raise();
    }

    void Window::HandleRenderFrame()
    {
        FrameBegin.Raise();
        RunBeforeFrameSteps();
        try
        {
            Frame.Raise();
        }
        catch (...)
        {
            // A throwing Frame handler still gets its frame closed and presented, so the
            // before-frame and after-frame steps stay paired; the exception then goes on to the
            // caller.
            RunAfterFrameSteps();
            FrameEnd.Raise();
            throw;
        }
        RunAfterFrameSteps();
        FrameEnd.Raise();
    }

    void Window::ApplicationDelegate::DidFinishLaunching(SDL_Window* platformWindow, EngineViewController* rootViewController)
    {
        WindowState& s = S();
        EngineView* view = rootViewController ? rootViewController->View() : nullptr;
        // Checked before anything is stored, so a failed launch leaves the window state as it was.
        if (!view)
            throw InvalidCastException("The root view controller has no engine view.");
        s.platformWindow = platformWindow;
        s.rootViewController = rootViewController;
        s.view = view;
        // The tokens are kept because WillTerminate needs them to unsubscribe.
        s.framebufferToken = view->FramebufferCreated.Add([] { HandleFramebufferCreated(); });
        s.renderFrameToken = view->RenderFrame.Add([] { HandleRenderFrame(); });
        s.scale = view->ContentScale();
        // Started last, so that the handlers, the stored pointers and the scale are in place
        // before the view raises its first event.
        view->Start();
    }

    void Window::ApplicationDelegate::DidBecomeActive()
    {
        WindowState& s = S();
        if (s.state == 0)
        {
            // Runs while the state is still 0, so IsCreated() answers false inside the initialise
            // steps and true inside Created handlers.
            RunInitializeSteps();
            if (s.view)
            {
                s.framebufferName = s.view->FramebufferName();
                s.colorRenderbufferName = s.view->ColorRenderbufferName();
            }
            s.state = 1;
            Created.Raise();
        }
        // Deliberately no else: the first activation falls through from 0 to 1 to 2 and raises
        // Created and then Activated in one call. A return from the background starts at 1 and
        // raises Activated alone.
        if (s.state == 1)
        {
            s.state = 2;
            Activated.Raise();
        }
    }

    void Window::ApplicationDelegate::WillResignActive()
    {
        WindowState& s = S();
        // Deactivated is raised only on the change from 2 to 1, so a repeated call clears input
        // again without a second event.
        if (s.state == 2)
        {
            s.state = 1;
            Deactivated.Raise();
        }
        RunSteps(s.inputClearSteps);
    }

    void Window::ApplicationDelegate::DidReceiveMemoryWarning()
    {
        LowMemory.Raise();
        if (S().platform.ReleaseMemory)
            S().platform.ReleaseMemory();
    }

    bool Window::ApplicationDelegate::OpenUrl(const std::string& url)
    {
        if (std::optional<Uri> uri = Uri::TryCreate(url))
            HandleUri.Raise(*uri);
        return true;
    }

    void Window::ApplicationDelegate::WillTerminate()
    {
        WindowState& s = S();
        // An application closed while active still reports Deactivated before Closed, so listeners
        // see the same order as after a normal loss of focus.
        if (s.state == 2)
        {
            s.state = 1;
            Deactivated.Raise();
        }
        Closed.Raise();
        RunSteps(s.shutdownSteps);
        // The view is let go only after the Closed handlers and shutdown steps, which may
        // therefore still use members that require it.
        if (s.view)
        {
            s.view->FramebufferCreated.Remove(s.framebufferToken);
            s.view->RenderFrame.Remove(s.renderFrameToken);
        }
        s.view = nullptr;
        s.rootViewController = nullptr;
        s.platformWindow = nullptr;
        s.state = 0;
        s.framebufferName = 0;
        s.colorRenderbufferName = 0;
    }
}
