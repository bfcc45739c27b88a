#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace Engine
{
    class TextEntry;
}

namespace App
{
    // The modal on-screen text entry over SDL text input. While an entry is open it takes every key
    // and text event: typed text and Backspace edit the line, Return is Done, Escape is Cancel. The
    // entry's title, description and line (dots in password mode) are shown in the window's title
    // bar; the previous title comes back when the entry closes.
    class SdlTextEntry
    {
    public:
        // Becomes the keyboard's text-entry presenter.
        static void Initialize(SDL_Window* window);
        // Closes an open entry as cancelled and stops presenting.
        static void Shutdown();

        // True when the event was the entry's (only while an entry is open).
        static bool HandleEvent(const SDL_Event& event);

        static bool IsOpen();
        // The line as typed so far; empty when no entry is open.
        static const std::string& Text();
        // What the entry shows: title, description and the line (dots in password mode).
        static std::string DisplayText();

        // The toolbar's two buttons.
        static void Done();
        static void Cancel();

    private:
        static void Present(const std::shared_ptr<Engine::TextEntry>& entry);
    };
}
