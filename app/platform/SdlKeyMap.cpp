/*
 * Turns SDL scancodes into engine keys through an array that is filled once and then only read.
 * The fill sets runs of neighbouring codes by arithmetic and then adds the irregular ones from a
 * table. A scancode that neither step sets stays empty, and SdlInput then reports no key for it.
 */
#include "app/platform/SdlKeyMap.h"

#include <array>

namespace App
{
    namespace
    {
        using Engine::Key;

        struct Entry
        {
            SDL_Scancode Scancode;
            // The type is written in full because inside the struct the name Key means this
            // member.
            Engine::Key Key;
        };

        // Several scancodes may share a key, but a scancode should stand here once: a later row
        // would overwrite an earlier one.
        constexpr Entry Table[] = {
            {SDL_SCANCODE_AC_BACK, Key::BackButton},
            {SDL_SCANCODE_LSHIFT, Key::Shift},
            {SDL_SCANCODE_RSHIFT, Key::Shift},
            {SDL_SCANCODE_LCTRL, Key::Control},
            {SDL_SCANCODE_RCTRL, Key::Control},
            {SDL_SCANCODE_LALT, Key::Alt},
            {SDL_SCANCODE_RALT, Key::Alt},
            {SDL_SCANCODE_TAB, Key::Tab},
            {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
            {SDL_SCANCODE_BACKSPACE, Key::Backspace},
            {SDL_SCANCODE_MINUS, Key::Minus},
            {SDL_SCANCODE_KP_MINUS, Key::Minus},
            {SDL_SCANCODE_EQUALS, Key::Plus},
            {SDL_SCANCODE_KP_PLUS, Key::Plus},
            {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
            {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
            {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
            {SDL_SCANCODE_APOSTROPHE, Key::Quote},
            {SDL_SCANCODE_COMMA, Key::Comma},
            {SDL_SCANCODE_PERIOD, Key::Period},
            {SDL_SCANCODE_SLASH, Key::Slash},
            {SDL_SCANCODE_LEFT, Key::LeftArrow},
            {SDL_SCANCODE_RIGHT, Key::RightArrow},
            {SDL_SCANCODE_UP, Key::UpArrow},
            {SDL_SCANCODE_DOWN, Key::DownArrow},
            {SDL_SCANCODE_RETURN, Key::Enter},
            {SDL_SCANCODE_KP_ENTER, Key::Enter},
            {SDL_SCANCODE_ESCAPE, Key::Escape},
            {SDL_SCANCODE_SPACE, Key::Space},
            {SDL_SCANCODE_INSERT, Key::Insert},
            {SDL_SCANCODE_DELETE, Key::Delete},
            {SDL_SCANCODE_HOME, Key::Home},
            {SDL_SCANCODE_END, Key::End},
            {SDL_SCANCODE_PAGEUP, Key::PageUp},
            {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
            {SDL_SCANCODE_BACKSLASH, Key::Backslash},
            {SDL_SCANCODE_GRAVE, Key::Tilde},
            {SDL_SCANCODE_PAUSE, Key::Pause},
        };

        // The runs hold only while the engine's letters, digits 1 to 9 and F1 to F12 are
        // consecutive enum values, as they are in SDL. Reordering Key would shift keys without a
        // compile error.
        std::array<std::optional<Key>, SDL_NUM_SCANCODES> BuildLookup()
        {
            std::array<std::optional<Key>, SDL_NUM_SCANCODES> lookup{};
            for (int i = 0; i < 26; ++i)
                lookup[SDL_SCANCODE_A + i] = static_cast<Key>(static_cast<int>(Key::A) + i);
            // SDL runs the digits 1..9 then 0; the engine runs 0..9.
            lookup[SDL_SCANCODE_0] = Key::Number0;
            // With i = 8, SDL_SCANCODE_9 gets Number1 + 8, which is Number9.
            for (int i = 0; i < 9; ++i)
                lookup[SDL_SCANCODE_1 + i] = static_cast<Key>(static_cast<int>(Key::Number1) + i);
            // The keypad also has its 0 after its 9, so 0 is set apart from the run here too.
            lookup[SDL_SCANCODE_KP_0] = Key::Number0;
            for (int i = 0; i < 9; ++i)
                lookup[SDL_SCANCODE_KP_1 + i] = static_cast<Key>(static_cast<int>(Key::Number1) + i);
            for (int i = 0; i < 12; ++i)
                lookup[SDL_SCANCODE_F1 + i] = static_cast<Key>(static_cast<int>(Key::F1) + i);
            // The table comes last, so a row for a scancode from one of the runs would win over
            // the run.
            for (const Entry& entry : Table)
                lookup[entry.Scancode] = entry.Key;
            return lookup;
        }
    }

    std::optional<Engine::Key> SdlKeyMap::ToKey(SDL_Scancode scancode)
    {
        static const auto lookup = BuildLookup();
        // The range check must come before the array access, which checks nothing itself.
        if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
            return std::nullopt;
        return lookup[static_cast<std::size_t>(scancode)];
    }
}
