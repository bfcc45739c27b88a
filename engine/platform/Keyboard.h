#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Key.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class TextEntry;

    // The keyboard device: which keys are down, which went down this frame, when a held key repeats,
    // the last key and character of the frame. The platform layer feeds it between frames through the
    // Process operations; `AfterFrame` turns the frame's marks into the next frame's state. It also
    // owns the on-screen text entry's open flag and entry point.
    class Keyboard
    {
    public:
        static Event<Key> KeyDown;
        static Event<Key> KeyUp;
        static Event<char16_t> CharacterEntered;

        static bool IsKeyDown(Key key);
        static bool IsKeyDownOnce(Key key);
        static bool IsKeyDownRepeat(Key key);
        static std::optional<Key> LastKey();
        static std::optional<char16_t> LastChar();

        // Set while the on-screen text entry is open; the processing operations refuse input then.
        static bool IsKeyboardVisible();
        static void SetIsKeyboardVisible(bool value);
        // A went-down back key (or a game pad's Pause) closes the window.
        static bool BackButtonClosesWindow();
        static void SetBackButtonClosesWindow(bool value);

        using EnteredCallback = std::function<void(const std::string&)>;
        using CancelledCallback = std::function<void()>;
        // Opens the on-screen text entry. The outcome arrives through exactly one of the callbacks
        // (either may be empty), on the main thread. A request while an entry is open is dropped.
        // maxLength: the most UTF-16 code units the entry lets the user type (negative: no limit).
        static void ShowKeyboard(const std::string& title, const std::string& description,
                                 const std::string& defaultText, bool passwordMode, EnteredCallback entered,
                                 CancelledCallback cancelled, std::int32_t maxLength = -1);

        // The platform side that shows a text entry. It keeps the entry until the user finishes it and
        // then calls the entry's `Finish` or `Cancel`. An error it throws aborts the request.
        using TextEntryPresenter = std::function<void(const std::shared_ptr<TextEntry>&)>;
        static void SetTextEntryPresenter(TextEntryPresenter presenter);
        // The entry on screen, or null.
        static std::shared_ptr<TextEntry> OpenEntry();

        // Drops all held state without raising events; the two flags stay.
        static void Clear();

        static bool ProcessKeyDown(Key key);
        static bool ProcessKeyUp(Key key);
        static bool ProcessCharacterEntered(char16_t ch);

        static void Initialize() {}
        static void BeforeFrame() {}
        static void AfterFrame();
        static void Shutdown() {}
    };
}
