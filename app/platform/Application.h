#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace App
{
    struct ApplicationOptions
    {
        // Close the window after this many frames; 0 runs until the player closes it.
        int Frames = 0;
        // URLs to open at start, as a desktop launcher passes them.
        std::vector<std::string> Urls;
        // Each frame starts as soon as the last one is presented: no swap interval and no keeping to
        // 60 frames a second, for measuring what a frame costs (frames that present nothing, as
        // while the window is inactive, keep the pace).
        bool Unpaced = false;
    };

    // The application main loop over SDL: events become the delegate's life-cycle callbacks and
    // input, and the view's frame callback runs once per display refresh (the swap waits for it;
    // without a waiting swap the loop keeps to 60 frames a second), or back to back when unpaced.
    class Application
    {
    public:
        // Command line: "--frames N" and any number of URLs. ArgumentException on a bad option.
        static ApplicationOptions ParseArguments(int argc, const char* const* argv);

        // Makes the engine's window run this loop; call before `Engine::Window::Run`.
        static void Register(const ApplicationOptions& options = {});

        // Ends the loop after the current frame, as if the window had been closed.
        static void Quit();

        // The options the loop was registered with.
        static const ApplicationOptions& Options();
        // The frames after which the loop has waited to keep its pace, since it started.
        static long HeldFrames();

        // One SDL event: input translation first, then the life-cycle events.
        static void HandleEvent(const SDL_Event& event);

    private:
        static void RunApplication();
    };
}
