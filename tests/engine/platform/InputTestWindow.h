#pragma once

#include "engine/platform/EngineView.h"
#include "engine/platform/GamePadInput.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/MultiKeyboard.h"
#include "engine/platform/MultiMouse.h"
#include "engine/platform/Time.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

namespace Tests
{
    // A view without a platform behind it: fixed size, never presents.
    class InputTestView : public Engine::EngineView
    {
    public:
        InputTestView(int w, int h)
        {
            width = w;
            height = h;
        }
        float ContentScale() const override { return 1.0f; }
        void Start() override {}
        bool PresentRenderbuffer() override { return true; }
    };

    class InputTestController : public Engine::EngineViewController
    {
    public:
        explicit InputTestController(Engine::EngineView* view) : view(view) {}
        Engine::EngineView* View() const override { return view; }

    private:
        Engine::EngineView* view;
    };

    // Every input test starts with the devices in the window's step lists, the window launched and
    // active (state 2), all devices cleared and the frame clock at frame 0, time 0; the window is torn
    // down again at the end.
    class InputTest : public ::testing::Test
    {
    protected:
        InputTestView view{1024, 768};
        InputTestController controller{&view};

        void SetUp() override
        {
            Engine::InputDevices::AddSteps();
            Engine::Window::ApplicationDelegate::DidFinishLaunching(nullptr, &controller);
            Engine::Window::ApplicationDelegate::DidBecomeActive();
            Engine::Time::FrameIndex = 0;
            Engine::Time::FrameStartTime = 0.0;
            Engine::Keyboard::Clear();
            Engine::Keyboard::SetIsKeyboardVisible(false);
            Engine::Keyboard::SetBackButtonClosesWindow(false);
            Engine::TouchInput::Clear();
            Engine::Mouse::Clear();
            Engine::Mouse::SetMousePosition(std::nullopt);
            Engine::Mouse::SetIsMouseVisible(true);
            Engine::MultiKeyboard::Clear();
            Engine::MultiMouse::Clear();
            Engine::GamePadInput::Clear();
        }

        void TearDown() override
        {
            Engine::Keyboard::SetTextEntryPresenter(nullptr);
            Engine::Keyboard::SetIsKeyboardVisible(false);
            Engine::Window::ApplicationDelegate::WillTerminate();
        }

        // Ends the frame as the window does: the devices age their marks and the frame index moves on.
        static void EndFrame()
        {
            Engine::Keyboard::AfterFrame();
            Engine::TouchInput::AfterFrame();
            Engine::Mouse::AfterFrame();
            Engine::MultiKeyboard::AfterFrame();
            Engine::MultiMouse::AfterFrame();
            Engine::GamePadInput::AfterFrame();
            ++Engine::Time::FrameIndex;
        }

        static void Deactivate() { Engine::Window::ApplicationDelegate::WillResignActive(); }
    };
}
