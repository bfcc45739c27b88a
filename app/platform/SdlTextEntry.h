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
    // The modal on-screen text entry over SDL text input. While an entry is open it takes every key,
    // text, mouse and finger event: typed and pasted text goes in at the caret (what would pass the
    // entry's limit is refused), Left, Right, Home and End move the caret, Backspace and Delete
    // remove the character before or after it, Return is Done, Escape is Cancel, and a click or tap
    // on the entry's Done or Cancel button (where the entry's layout puts them) does the same. The
    // entry keeps the line and caret, from which the game draws it over the view.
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

        // The entry's two buttons.
        static void Done();
        static void Cancel();

    private:
        static void Present(const std::shared_ptr<Engine::TextEntry>& entry);
    };
}
