/*
 * Registers the static functions of six input devices with the window, which then drives them
 * through its initialize, before-frame, after-frame, shutdown and input-clear lists. No device
 * state is held here; the only state is the flag that stops a second registration.
 */
#include "engine/platform/InputDevices.h"

#include "engine/platform/GamePadInput.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/MultiKeyboard.h"
#include "engine/platform/MultiMouse.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"

namespace Engine
{
    void InputDevices::AddSteps()
    {
        // Without the flag a repeated call would enter each step twice, and a device's after-frame
        // work would then run twice in a frame.
        static bool added = false;
        if (added)
            return;
        added = true;

        Window::AddInitializeStep(&Keyboard::Initialize);
        Window::AddInitializeStep(&TouchInput::Initialize);
        Window::AddInitializeStep(&Mouse::Initialize);
        Window::AddInitializeStep(&MultiKeyboard::Initialize);
        Window::AddInitializeStep(&MultiMouse::Initialize);
        Window::AddInitializeStep(&GamePadInput::Initialize);

        // The keyboard's entries here and in the initialize and shutdown lists are empty
        // functions; its frame work is all in `AfterFrame`.
        Window::AddBeforeFrameStep(&Keyboard::BeforeFrame);
        Window::AddBeforeFrameStep(&TouchInput::BeforeFrame);
        Window::AddBeforeFrameStep(&Mouse::BeforeFrame);
        Window::AddBeforeFrameStep(&MultiKeyboard::BeforeFrame);
        Window::AddBeforeFrameStep(&MultiMouse::BeforeFrame);
        Window::AddBeforeFrameStep(&GamePadInput::BeforeFrame);

        Window::AddAfterFrameStep(&Keyboard::AfterFrame);
        Window::AddAfterFrameStep(&TouchInput::AfterFrame);
        Window::AddAfterFrameStep(&Mouse::AfterFrame);
        Window::AddAfterFrameStep(&MultiKeyboard::AfterFrame);
        Window::AddAfterFrameStep(&MultiMouse::AfterFrame);
        Window::AddAfterFrameStep(&GamePadInput::AfterFrame);

        Window::AddShutdownStep(&Keyboard::Shutdown);
        Window::AddShutdownStep(&TouchInput::Shutdown);
        Window::AddShutdownStep(&Mouse::Shutdown);
        Window::AddShutdownStep(&MultiKeyboard::Shutdown);
        Window::AddShutdownStep(&MultiMouse::Shutdown);
        Window::AddShutdownStep(&GamePadInput::Shutdown);

        // Only these three have a clear step. `MultiKeyboard` and `MultiMouse`, like the game
        // pads, are not entered.
        Window::AddInputClearStep(&Keyboard::Clear);
        Window::AddInputClearStep(&TouchInput::Clear);
        Window::AddInputClearStep(&Mouse::Clear);
    }
}
