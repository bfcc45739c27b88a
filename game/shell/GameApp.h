#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace Game
{
    // Starts the game and runs its side of every frame. Main subscribes the game to the window's
    // events and enters the window's main loop; the window's frame event then initialises the game on
    // frame 0 and runs the frame handler on every later frame: the per-frame updates of the screens,
    // dialogs and the other process-wide services, then the drawing of the interface and of the
    // overlays. A failure in the updates or the drawing is reported, and the game goes back to the
    // title screen. Main thread only, except where a member says otherwise.
    class GameApp
    {
    public:
        // The window's title.
        static constexpr const char* Title = "Cellworld";

        // URLs the platform opened and that were not yet handed on; raised in order, once each, on the
        // main thread.
        static inline Engine::Event<const std::string&> UrlReceived;

        // Prepares the process, subscribes the game to the window and runs the window's main loop;
        // returns when the application ends.
        static void Main();
        // Only the subscriptions of Main (the main loop is entered by the caller). Once.
        static void Subscribe();

        static void WindowFrame();
        static void Initialize();
        // Failed start-up tasks and failed world saves are shown to the player in message boxes.
        static void InstallFailureDialogs();
        static void FrameHandler();
        static void OnDeactivated();
        // From any thread the platform raises it on.
        static void EnqueueUrl(const std::string& url);

        // Real time between the starts of the current and the previous frame, and the time the
        // previous frame spent in the frame handler, in seconds.
        static float FrameDuration() { return frameDuration; }
        static void FrameDuration(float value) { frameDuration = value; }
        static float ProcessingDuration() { return processingDuration; }
        static void ProcessingDuration(float value) { processingDuration = value; }

        // The system information line written at start-up.
        static std::string SystemInformation();
        // The URLs not yet handed on (tests).
        static std::vector<std::string> PendingUrls();

    private:
        static inline float frameDuration = 0.0f;
        static inline float processingDuration = 0.0f;
    };
} // namespace Game
