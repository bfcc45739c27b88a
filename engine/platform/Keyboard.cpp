/*
 * Turns key and character input into state that game code can poll during a frame, and raises the
 * matching events at once. All of it sits in one shared `KeyboardState`: the Process functions
 * write it while input is allowed, the queries read it, and `AfterFrame` drops the one-frame marks
 * and moves the repeat times on. `ShowKeyboard` uses the same state to shut key input off while a
 * text entry is open.
 */
#include "engine/platform/Keyboard.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/TextEntry.h"
#include "engine/platform/Time.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"

#include <algorithm>
#include <array>

namespace Engine
{
    Event<Key> Keyboard::KeyDown;
    Event<Key> Keyboard::KeyUp;
    Event<char16_t> Keyboard::CharacterEntered;

    namespace
    {
        struct KeyboardState
        {
            std::array<bool, KeyCount> keysDown{};
            std::array<bool, KeyCount> keysDownOnce{};
            // Negative: went down since the last `AfterFrame`. Zero: not held. Positive: the frame
            // start time from which the next repeat is due.
            std::array<double, KeyCount> keyRepeatTimes{};
            std::optional<Key> lastKey;
            std::optional<char16_t> lastChar;
            bool isKeyboardVisible = false;
            bool backButtonClosesWindow = false;
            Keyboard::TextEntryPresenter presenter;
            // Weak, because the presenter owns the entry; once it lets go, the entry no longer
            // counts as open.
            std::weak_ptr<TextEntry> currentEntry;
        };

        // Built on first use, so it is ready even when called during static initialization.
        KeyboardState& KeyboardData()
        {
            static KeyboardState state;
            return state;
        }

        int KeyIndex(Key key)
        {
            // `std::array` does not check its index, so a bad key value is stopped here.
            int index = static_cast<int>(key);
            if (index < 0 || index >= KeyCount)
                throw IndexOutOfRangeException("Key is outside the key enumeration.");
            return index;
        }

        bool KeyboardInputAllowed()
        {
            return Window::IsActive() && !KeyboardData().isKeyboardVisible;
        }

        bool EntryOpen()
        {
            auto entry = KeyboardData().currentEntry.lock();
            return entry && !entry->IsFinished();
        }
    }

    bool Keyboard::IsKeyDown(Key key)
    {
        return KeyboardData().keysDown[KeyIndex(key)];
    }

    bool Keyboard::IsKeyDownOnce(Key key)
    {
        return KeyboardData().keysDownOnce[KeyIndex(key)];
    }

    bool Keyboard::IsKeyDownRepeat(Key key)
    {
        double r = KeyboardData().keyRepeatTimes[KeyIndex(key)];
        // A key that just went down counts as its own first repeat, so callers need not test
        // `IsKeyDownOnce` too.
        if (r < 0)
            return true;
        if (r == 0)
            return false;
        return Time::FrameStartTime >= r;
    }

    std::optional<Key> Keyboard::LastKey()
    {
        return KeyboardData().lastKey;
    }

    std::optional<char16_t> Keyboard::LastChar()
    {
        return KeyboardData().lastChar;
    }

    bool Keyboard::IsKeyboardVisible()
    {
        return KeyboardData().isKeyboardVisible;
    }

    void Keyboard::SetIsKeyboardVisible(bool value)
    {
        KeyboardData().isKeyboardVisible = value;
    }

    bool Keyboard::BackButtonClosesWindow()
    {
        return KeyboardData().backButtonClosesWindow;
    }

    void Keyboard::SetBackButtonClosesWindow(bool value)
    {
        KeyboardData().backButtonClosesWindow = value;
    }

    std::shared_ptr<TextEntry> Keyboard::OpenEntry()
    {
        auto entry = KeyboardData().currentEntry.lock();
        return entry && !entry->IsFinished() ? entry : nullptr;
    }

    void Keyboard::SetTextEntryPresenter(TextEntryPresenter presenter)
    {
        KeyboardData().presenter = std::move(presenter);
    }

    void Keyboard::ShowKeyboard(const std::string& title, const std::string& description,
                                const std::string& defaultText, bool passwordMode, EnteredCallback entered,
                                CancelledCallback cancelled, std::int32_t maxLength)
    {
        KeyboardState& state = KeyboardData();
        // One entry at a time. The open entry keeps its own callbacks, so a dropped request never
        // touches it, even when someone cleared the flag while the entry is still on screen.
        if (state.isKeyboardVisible || EntryOpen())
            return;
        // Held input is dropped before the flag goes up, because key releases are refused while
        // the flag is set and the keys would otherwise stay down.
        Keyboard::Clear();
        TouchInput::Clear();
        Mouse::Clear();
        state.isKeyboardVisible = true;
        auto entry = std::make_shared<TextEntry>(title, description, defaultText, passwordMode, std::move(entered),
                                                 std::move(cancelled), maxLength);
        try
        {
            if (!state.presenter)
                throw InvalidOperationException("No on-screen text entry is available.");
            // Stored before the presenter runs, so `OpenEntry` already finds the entry from inside
            // it.
            state.currentEntry = entry;
            state.presenter(entry);
        }
        catch (...)
        {
            // Undone before rethrowing; a flag left set would block all key input and drop every
            // later request.
            state.currentEntry.reset();
            state.isKeyboardVisible = false;
            throw;
        }
    }

    // A key still physically held counts as newly pressed if another key-down arrives for it
    // afterwards.
    void Keyboard::Clear()
    {
        KeyboardState& state = KeyboardData();
        state.lastKey.reset();
        state.lastChar.reset();
        state.keysDown.fill(false);
        state.keysDownOnce.fill(false);
        state.keyRepeatTimes.fill(0);
    }

    bool Keyboard::ProcessKeyDown(Key key)
    {
        if (!KeyboardInputAllowed())
            return false;
        KeyboardState& state = KeyboardData();
        state.lastKey = key;
        int index = KeyIndex(key);
        // Repeated key-downs for a held key skip the marks, so they do not restart the repeat
        // delay, but they still set the last key and raise `KeyDown`.
        if (!state.keysDown[index])
        {
            state.keysDown[index] = true;
            state.keysDownOnce[index] = true;
            state.keyRepeatTimes[index] = -1;
        }
        KeyDown.Raise(key);
        return true;
    }

    bool Keyboard::ProcessKeyUp(Key key)
    {
        if (!KeyboardInputAllowed())
            return false;
        int index = KeyIndex(key);
        // The went-down mark and the repeat time stay until `AfterFrame`, so a key pressed and
        // released between two frames is still seen for one frame.
        KeyboardData().keysDown[index] = false;
        KeyUp.Raise(key);
        return true;
    }

    bool Keyboard::ProcessCharacterEntered(char16_t ch)
    {
        if (!KeyboardInputAllowed())
            return false;
        KeyboardData().lastChar = ch;
        CharacterEntered.Raise(ch);
        return true;
    }

    void Keyboard::AfterFrame()
    {
        KeyboardState& state = KeyboardData();
        // Has to be tested before the went-down marks are wiped below.
        if (state.backButtonClosesWindow && state.keysDownOnce[static_cast<int>(Key::BackButton)])
            Window::Close();
        state.lastKey.reset();
        state.lastChar.reset();
        state.keysDownOnce.fill(false);
        double now = Time::FrameStartTime;
        for (int i = 0; i < KeyCount; ++i)
        {
            double& r = state.keyRepeatTimes[i];
            if (state.keysDown[i])
            {
                // A key first seen in the frame starting at 10.0 repeats from 10.3. If a frame
                // starts at 10.31, the next repeat is due at 10.34. If the following frame starts
                // only at 11.0, the time becomes 11.0 rather than 10.38, so missed repeats are
                // dropped instead of catching up in a burst.
                if (r < 0)
                    r = now + 0.3;
                else if (now >= r)
                    r = std::max(now, r + 0.04);
            }
            else
                r = 0;
        }
    }
}
