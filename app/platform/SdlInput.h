#pragma once

#include <SDL.h>

namespace App
{
    // Translates SDL's input events into the engine's input devices (touches, mouse, keyboards, game
    // pads) and runs the modal on-screen text entry.
    class SdlInput
    {
    public:
        static void Initialize(SDL_Window* window);
        // Returns true when the event was consumed by input translation.
        static bool HandleEvent(const SDL_Event& event);
        static void Shutdown();
    };
}
