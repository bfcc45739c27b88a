#pragma once

#include <SDL.h>

#include <string>

namespace App
{
    class EngineView;

    // The application's delegate: the platform's life-cycle callbacks, which build the window and
    // its view at launch and hand every change on to the engine's window.
    class ApplicationDelegate
    {
    public:
        // Creates the SDL window with an OpenGL ES 2.0 context, its root controller and engine view
        // (which builds its framebuffer), starts input translation and hands all of it to the
        // engine's window, which starts the view.
        static void ApplicationDidFinishLaunching();
        static void ApplicationDidBecomeActive();
        static void ApplicationWillResignActive();
        static void ApplicationDidReceiveMemoryWarning();
        // Hands the URL to the engine when it parses; always true.
        static bool OpenUrl(const std::string& url);
        // The window was closed: the engine raises `Closed` and runs its shutdown steps, then input
        // translation stops and the view, its context and the window are destroyed.
        static void ApplicationWillTerminate();

        // None before launch and after termination.
        static SDL_Window* Window();
        static App::EngineView* View();
    };
}
