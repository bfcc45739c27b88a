#pragma once

#include "app/platform/Application.h"
#include "app/platform/ApplicationDelegate.h"
#include "app/platform/EngineView.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/TouchInput.h"
#include "engine/platform/Window.h"
#include "tests/app/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace Tests
{
    // The application launched and active over a real (offscreen) SDL window with its GL ES
    // context. Frames run as the main loop runs them: every queued SDL event through the
    // application, then the view's frame.
    class InputAppTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A new application finds no key, button or finger held: what an earlier test of the
            // program left held (a release still queued when it ended) is let go.
            Engine::Keyboard::Clear();
            Engine::Mouse::Clear();
            Engine::TouchInput::Clear();
            ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
            App::ApplicationDelegate::ApplicationDidFinishLaunching();
            App::ApplicationDelegate::ApplicationDidBecomeActive();
            RunFrame();
            ASSERT_TRUE(Engine::Window::IsActive());
            frameToken = Engine::Window::Frame.Add(
                [this]
                {
                    if (onFrame)
                        onFrame();
                });
        }

        void TearDown() override
        {
            Engine::Window::Frame.Remove(frameToken);
            App::ApplicationDelegate::ApplicationWillTerminate();
            SDL_Quit();
        }

        // Runs one frame; `reads` runs inside its Frame event, where the game reads input.
        void RunFrame(std::function<void()> reads = nullptr)
        {
            onFrame = std::move(reads);
            SDL_Event event;
            SDL_PumpEvents();
            while (SDL_PollEvent(&event))
                App::Application::HandleEvent(event);
            App::ApplicationDelegate::View()->FireRenderFrameEvent();
            onFrame = nullptr;
        }

        static Uint32 WindowId() { return SdlEvents::WindowId(); }

        // Drawable pixels per window point.
        static Engine::Vector2 PixelScale()
        {
            int ww, wh, dw, dh;
            SDL_GetWindowSize(App::ApplicationDelegate::Window(), &ww, &wh);
            SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
            return {static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh)};
        }

        static Engine::Vector2 DrawableSize()
        {
            int dw, dh;
            SDL_GL_GetDrawableSize(App::ApplicationDelegate::Window(), &dw, &dh);
            return {static_cast<float>(dw), static_cast<float>(dh)};
        }

        static void PushKey(Uint32 type, SDL_Scancode scancode)
        {
            SDL_Event event = SdlEvents::Key(type, scancode);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }

        // A virtual game controller with every axis and button, attached and opened; the device index
        // goes to device. Null when SDL cannot make one.
        static SDL_Joystick* AttachVirtualPad(int& device)
        {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Test pad";
            device = SDL_JoystickAttachVirtualEx(&desc);
            return device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        }

        static void PushText(const char* text)
        {
            SDL_Event event = SdlEvents::Text(text);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }

    private:
        std::function<void()> onFrame;
        Engine::Event<>::Token frameToken = 0;
    };
}
