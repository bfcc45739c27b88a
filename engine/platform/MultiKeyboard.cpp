#include "engine/platform/MultiKeyboard.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

#include <algorithm>

namespace Engine
{
    Event<int, Key> MultiKeyboard::KeyDown;
    Event<int, Key> MultiKeyboard::KeyUp;
    Event<int, char16_t> MultiKeyboard::CharacterEntered;

    namespace
    {
        struct MultiKeyboardData
        {
            std::array<MultiKeyboardState, MultiKeyboard::KeyboardCount> keyboards{};
            bool backButtonClosesWindow = false;
        };

        MultiKeyboardData& KeyboardsData()
        {
            static MultiKeyboardData data;
            return data;
        }

        MultiKeyboardState& KeyboardAt(int index)
        {
            if (index < 0 || index >= MultiKeyboard::KeyboardCount)
                throw IndexOutOfRangeException("Keyboard index is outside 0 to 3.");
            return KeyboardsData().keyboards[static_cast<std::size_t>(index)];
        }

        std::size_t KeySlot(Key key)
        {
            int index = static_cast<int>(key);
            if (index < 0 || index >= KeyCount)
                throw IndexOutOfRangeException("Key is outside the key enumeration.");
            return static_cast<std::size_t>(index);
        }
    }

    bool MultiKeyboard::IsKeyboardConnected(int index)
    {
        return KeyboardAt(index).IsConnected;
    }

    void MultiKeyboard::SetKeyboardConnected(int index, bool connected)
    {
        KeyboardAt(index).IsConnected = connected;
    }

    bool MultiKeyboard::IsKeyDown(int index, Key key)
    {
        return KeyboardAt(index).KeysDown[KeySlot(key)];
    }

    bool MultiKeyboard::IsKeyDownOnce(int index, Key key)
    {
        return KeyboardAt(index).KeysDownOnce[KeySlot(key)];
    }

    bool MultiKeyboard::IsKeyDownRepeat(int index, Key key)
    {
        double r = KeyboardAt(index).KeyRepeatTimes[KeySlot(key)];
        if (r < 0)
            return true;
        if (r == 0)
            return false;
        return Time::FrameStartTime >= r;
    }

    std::optional<Key> MultiKeyboard::LastKey(int index)
    {
        return KeyboardAt(index).LastKey;
    }

    std::optional<char16_t> MultiKeyboard::LastChar(int index)
    {
        return KeyboardAt(index).LastChar;
    }

    bool MultiKeyboard::BackButtonClosesWindow()
    {
        return KeyboardsData().backButtonClosesWindow;
    }

    void MultiKeyboard::SetBackButtonClosesWindow(bool value)
    {
        KeyboardsData().backButtonClosesWindow = value;
    }

    void MultiKeyboard::Clear()
    {
        for (auto& keyboard : KeyboardsData().keyboards)
        {
            keyboard.LastKey.reset();
            keyboard.LastChar.reset();
            keyboard.KeysDown.fill(false);
            keyboard.KeysDownOnce.fill(false);
            keyboard.KeyRepeatTimes.fill(0);
        }
    }

    bool MultiKeyboard::ProcessKeyDown(int index, Key key)
    {
        if (!Window::IsActive())
            return false;
        MultiKeyboardState& keyboard = KeyboardAt(index);
        keyboard.LastKey = key;
        std::size_t k = KeySlot(key);
        if (!keyboard.KeysDown[k])
        {
            keyboard.KeysDown[k] = true;
            keyboard.KeysDownOnce[k] = true;
            keyboard.KeyRepeatTimes[k] = -1;
        }
        KeyDown.Raise(index, key);
        return true;
    }

    bool MultiKeyboard::ProcessKeyUp(int index, Key key)
    {
        if (!Window::IsActive())
            return false;
        MultiKeyboardState& keyboard = KeyboardAt(index);
        keyboard.KeysDown[KeySlot(key)] = false;
        KeyUp.Raise(index, key);
        return true;
    }

    bool MultiKeyboard::ProcessCharacterEntered(int index, char16_t ch)
    {
        if (!Window::IsActive())
            return false;
        KeyboardAt(index).LastChar = ch;
        CharacterEntered.Raise(index, ch);
        return true;
    }

    void MultiKeyboard::AfterFrame()
    {
        MultiKeyboardData& data = KeyboardsData();
        for (auto& keyboard : data.keyboards)
        {
            if (data.backButtonClosesWindow && keyboard.KeysDownOnce[static_cast<std::size_t>(Key::BackButton)])
                Window::Close();
            keyboard.LastKey.reset();
            keyboard.LastChar.reset();
            keyboard.KeysDownOnce.fill(false);
            double now = Time::FrameStartTime;
            for (std::size_t i = 0; i < keyboard.KeysDown.size(); ++i)
            {
                double& r = keyboard.KeyRepeatTimes[i];
                if (keyboard.KeysDown[i])
                {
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
}
