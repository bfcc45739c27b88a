#pragma once

#include <exception>
#include <functional>
#include <string>

namespace Game
{
    // Pictures of the game on request: the current screen is drawn once more into an off-screen
    // render target of the chosen size (without the players' on-screen controls unless the
    // setting keeps them, and with the stamp when the setting asks for it), read back and saved as
    // a PNG file in the user data folder's screenshots folder. The file is written beside its final
    // name and renamed, so it appears only whole. Main thread only.
    class ScreenCapture
    {
    public:
        static constexpr const char* ScreenshotsFolder = "data:Screenshots";
        static constexpr const char* StampContent = "Textures/Gui/CaptureStamp";

        // Asks for a capture at the next update; ignored (callbacks dropped) while one is pending.
        static void RequestCapture(std::function<void()> success,
                                   std::function<void(const std::exception_ptr&)> failure);
        static bool IsPending();
        // Once per frame: performs a pending capture. Success: the success callback; any error is
        // logged and passed to the failure callback. The request is cleared in every case.
        static void Update();
        // Renders, reads back and saves one picture; nothing when no world is loaded. Returns the
        // storage path of the saved file, empty when nothing was saved.
        static std::string Capture(int width, int height);
        // The size of a capture for a display size and the capture size mode: mode 0 keeps the
        // display's shape with the long side at most 2048; any other mode is 1920 x 1080.
        static void CaptureSize(int mode, int displayWidth, int displayHeight, int& width, int& height);
        // The left edge of a stamp of that width centred on a capture (negative when wider).
        static int StampX(int captureWidth, int stampWidth) { return (captureWidth - stampWidth) / 2; }
        // Forgets a pending request (tests).
        static void Reset();
    };
} // namespace Game
