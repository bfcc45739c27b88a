/*
 * Turns the window's scale into a density that other code reads; Initialize needs the window's
 * view first.
 */
#include "game/shell/DisplayDensity.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Window.h"

#include <algorithm>

namespace Game
{
    float DisplayDensity::DpiForScale(float scale)
    {
        // Scale 2 gives 320; 0.5 gives 80, raised to 96.
        return std::clamp(160.0f * scale, MinimumDpi, MaximumDpi);
    }

    void DisplayDensity::Initialize()
    {
        if (!Engine::Window::View())
            throw Engine::InvalidOperationException("The window has no view yet.");
        displayDpi = DpiForScale(Engine::Window::Scale());
    }
} // namespace Game
