#pragma once

// SDL events as the platform layer gets them from a keyboard, a mouse, text input and the window, made for the
// window of the running application, for tests to push into SDL's queue.
#include "app/platform/ApplicationDelegate.h"

#include <SDL.h>

#include <cstring>

namespace Tests::SdlEvents
{
    inline Uint32 WindowId()
    {
        return SDL_GetWindowID(App::ApplicationDelegate::Window());
    }

    inline SDL_Event Key(Uint32 type, SDL_Scancode scancode)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = WindowId();
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        return event;
    }

    inline SDL_Event Text(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId();
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        return event;
    }

    // A move to (x, y) in window points, by (dx, dy) (what a captured mouse reports).
    inline SDL_Event MouseMotion(int x, int y, int dx, int dy)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId();
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        return event;
    }

    inline SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = WindowId();
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    inline SDL_Event Wheel(int notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = WindowId();
        event.wheel.y = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return event;
    }

    // The window's close button pressed.
    inline SDL_Event WindowClose()
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = WindowId();
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        return event;
    }
} // namespace Tests::SdlEvents
