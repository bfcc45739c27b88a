#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Key.h"

#include <array>
#include <optional>

namespace Engine
{
    // The state of one of the indexed keyboards.
    struct MultiKeyboardState
    {
        std::array<bool, KeyCount> KeysDown{};
        std::array<bool, KeyCount> KeysDownOnce{};
        // 0 = not held; -1 = went down this frame; otherwise when the next repeat is due.
        std::array<double, KeyCount> KeyRepeatTimes{};
        bool IsConnected = false;
        std::optional<Key> LastKey;
        std::optional<char16_t> LastChar;
    };

    // Up to four separate keyboards, index 0 to 3, each kept like the single keyboard device. Unlike
    // the keyboard device they keep recording while the on-screen text entry is open.
    class MultiKeyboard
    {
    public:
        static constexpr int KeyboardCount = 4;

        static Event<int, Key> KeyDown;
        static Event<int, Key> KeyUp;
        static Event<int, char16_t> CharacterEntered;

        static bool IsKeyboardConnected(int index);
        static void SetKeyboardConnected(int index, bool connected);
        static bool IsKeyDown(int index, Key key);
        static bool IsKeyDownOnce(int index, Key key);
        static bool IsKeyDownRepeat(int index, Key key);
        static std::optional<Key> LastKey(int index);
        static std::optional<char16_t> LastChar(int index);
        static bool BackButtonClosesWindow();
        static void SetBackButtonClosesWindow(bool value);

        // Drops the key state of all four keyboards without events; the connected flags stay.
        static void Clear();

        static bool ProcessKeyDown(int index, Key key);
        static bool ProcessKeyUp(int index, Key key);
        static bool ProcessCharacterEntered(int index, char16_t ch);

        static void Initialize() {}
        static void BeforeFrame() {}
        static void AfterFrame();
        static void Shutdown() {}
    };
}
