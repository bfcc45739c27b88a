#include "app/platform/SdlInput.h"

namespace App
{
    namespace
    {
        SDL_Window* s_window = nullptr;
    }

    void SdlInput::Initialize(SDL_Window* window)
    {
        s_window = window;
    }

    bool SdlInput::HandleEvent(const SDL_Event& event)
    {
        (void)event;
        return false;
    }

    void SdlInput::Shutdown()
    {
        s_window = nullptr;
    }
}
