#pragma once

#include "engine/platform/Key.h"

#include <SDL.h>

#include <optional>

namespace App
{
    // The one table from SDL's physical keys (scancodes) to the engine's keys. Both shift keys are
    // Shift, both control keys Control, both alt keys Alt; the keypad's digits, minus, plus and
    // Enter count as the main keys.
    class SdlKeyMap
    {
    public:
        static std::optional<Engine::Key> ToKey(SDL_Scancode scancode);
    };
}
