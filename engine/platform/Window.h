#pragma once

#include <exception>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/Uri.h"

struct SDL_Window;

namespace Engine
{
    struct Point2;
    class EngineView;
    class EngineViewController;

    // The argument of `Window::UnhandledException`.
    class UnhandledExceptionInfo
    {
    public:
        explicit UnhandledExceptionInfo(std::exception_ptr exception) : Exception(std::move(exception)) {}

        std::exception_ptr Exception;
        bool IsHandled = false;
    };

    // What the window needs of the platform layer. The platform layer fills it in before `Run`.
    struct WindowPlatform
    {
        // Enters the application main loop; returns when the application has ended.
        void (*RunApplication)() = nullptr;
        // The pixel size of the main screen's display mode; usable before launch.
        Point2 (*ScreenSize)() = nullptr;
        // Whether the system's idle dimming and screen saver are kept off while the game runs.
        bool (*GetIdleTimerDisabled)() = nullptr;
        void (*SetIdleTimerDisabled)(bool disabled) = nullptr;
        // Gives back memory after a memory warning; may be empty.
        void (*ReleaseMemory)() = nullptr;
        // Ends the main loop after the frame that runs, as closing the window does; may be empty.
        void (*Quit)() = nullptr;
    };

    // The static window: the application life cycle, the per-frame routine, the presentation of the
    // finished frame and the events through which the game and the engine services react.
    //
    // State: 0 = not created, 1 = created but inactive, 2 = active.
    //
    // Engine services take part through four step lists: initialise steps (once, at the first
    // activation, before `Created`), before-frame steps (before `Frame`), after-frame steps (after
    // `Frame`, also when it threw) and shutdown steps (when the window is closed). Steps are added
    // once, before the first activation. The window's own members run in this order:
    //   initialise:   Dispatcher::Initialize, then the added steps
    //   before-frame: Time::BeginFrame, Dispatcher::BeforeFrame, then the added steps
    //   after-frame:  the added steps, Dispatcher::AfterFrame, Time::EndFrame, Window::Present
    //   shutdown:     the added steps
    // Input devices also add their `Clear` as an input-clear step: these run whenever the
    // application resigns active, whatever the state.
    class Window
    {
    public:
        using Step = void (*)();

        static inline Event<> Created;
        static inline Event<> Resized;
        static inline Event<> Activated;
        static inline Event<> Deactivated;
        static inline Event<> Closed;
        static inline Event<> FrameBegin;
        static inline Event<> Frame;
        static inline Event<> FrameEnd;
        static inline Event<UnhandledExceptionInfo&> UnhandledException;
        static inline Event<const Uri&> HandleUri;
        static inline Event<> LowMemory;

        static void AddInitializeStep(Step step);
        static void AddBeforeFrameStep(Step step);
        static void AddAfterFrameStep(Step step);
        static void AddShutdownStep(Step step);
        static void AddInputClearStep(Step step);

        static bool IsCreated();
        static bool IsActive();
        static Point2 ScreenSize();

        // The members from `Size` to `Close` need the engine view and throw
        // InvalidOperationException before launch.
        static Point2 Size();
        static void Size(Point2 value);
        static float Scale();
        static std::string Title();
        static void Title(const std::string& value);
        static Point2 Position();
        static void Position(Point2 value);
        static int WindowMode();
        static void WindowMode(int value);
        static int PresentationInterval();
        static void PresentationInterval(int value);
        // Which display the window is on; always 0 here.
        static int DisplayIndex();
        static void DisplayIndex(int value);
        // Keeps the system from dimming the screen or starting the screen saver while set.
        static bool IsIdleTimerDisabled();
        static void IsIdleTimerDisabled(bool value);
        static SDL_Window* PlatformWindow();
        static EngineViewController* RootViewController();
        static EngineView* View();
        static void Close();
        // Ends the application after this frame, as the player closing the window does (the open
        // world is saved and closed on the way out). Nothing where the platform cannot end it.
        static void Quit();
        // Gives back to the system the memory that is no longer in use, at once.
        static void ReleaseUnusedMemory();

        // The names of the on-screen framebuffer and colour buffer, refreshed whenever the view
        // rebuilds its framebuffer while the window exists; the graphics device renders to them.
        static int FramebufferName();
        static int ColorRenderbufferName();

        // Presents the finished frame (an after-frame step).
        static void Present();
        // The milliseconds Present sleeps after a frame that took `elapsed` seconds since the last
        // present (0 or less: none). Saturated, so that any time spent inactive converts.
        static int PacingMilliseconds(int presentationInterval, double elapsed);

        // Start-up: enters the platform's application main loop. The four arguments are accepted and
        // ignored. Throws InvalidOperationException when the application is already running.
        static void Run(int width, int height, int mode, const std::string& title);

        // The platform layer's services; set before `Run`.
        static void SetPlatform(const WindowPlatform& platform);

        // The entry points through which the platform layer's application delegate reaches the
        // window. All run on the main thread.
        class ApplicationDelegate
        {
        public:
            // After the platform window and its root view controller (with the view, its GL context
            // and framebuffer) exist: stores them, subscribes to the view's events, reads the
            // content scale and starts the view. InvalidCastException when the controller has no
            // engine view.
            static void DidFinishLaunching(SDL_Window* platformWindow, EngineViewController* rootViewController);
            static void DidBecomeActive();
            static void WillResignActive();
            static void DidReceiveMemoryWarning();
            // Raises `HandleUri` when the text parses as a URI; always answers true.
            static bool OpenUrl(const std::string& url);
            // The window was closed: raises `Closed`, runs the shutdown steps, unsubscribes from the
            // view and forgets it, so that the platform can tear it down. State goes back to 0.
            static void WillTerminate();
        };

    private:
        static void HandleFramebufferCreated();
        static void HandleRenderFrame();
    };
}
