#pragma once

#include <SDL.h>

#include <cstdint>

namespace App
{
    // Translates SDL's input events into the engine's input devices: fingers and the left mouse button
    // into touches (in drawable pixels), the mouse into the pointer device, keys and typed text into
    // the keyboard, game controllers into the game pads, and runs the modal on-screen text entry.
    class SdlInput
    {
    public:
        // The touch identity of the left mouse button; fingers get positive identities.
        static constexpr std::int32_t MouseTouchId = -1;

        // Call once the window exists, before its first activation.
        static void Initialize(SDL_Window* window);
        // Returns true when the event was input and has been handled.
        static bool HandleEvent(const SDL_Event& event);
        static void Shutdown();
    };
}
