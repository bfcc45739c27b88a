/*
 * Builds the game's SDL window at launch, passes later life-cycle changes on to the engine's
 * window, and takes everything down at the end. The window, the controller and the input flag live
 * in one state object that the static methods share. Launch has to come first, because it fills
 * that state. A launch that throws and a normal termination both end in the same teardown.
 */
#include "app/platform/ApplicationDelegate.h"

#include <memory>
#include <string>

#include "app/platform/EngineView.h"
#include "app/platform/SdlInput.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"

namespace App
{
    namespace
    {
        // Size of the window on a desktop, shrunk to fit the screen when needed.
        constexpr int DefaultWidth = 1280;
        constexpr int DefaultHeight = 720;

        struct DelegateState
        {
            SDL_Window* window = nullptr;
            std::unique_ptr<EngineViewController> controller;
            bool inputStarted = false;
        };

        DelegateState& DelegateData()
        {
            static DelegateState state;
            return state;
        }

        // Takes down whatever part of the launch was reached, in reverse order. Each step tests or
        // resets its own state, so a second call finds nothing left to do.
        void DestroyWindow()
        {
            DelegateState& s = DelegateData();
            if (s.inputStarted)
            {
                SdlInput::Shutdown();
                s.inputStarted = false;
            }
            // The view's destructor still passes the window to SDL while it releases its context,
            // so it has to run before the window is destroyed.
            s.controller.reset();
            if (s.window)
                SDL_DestroyWindow(s.window);
            s.window = nullptr;
        }
    }

    void ApplicationDelegate::ApplicationDidFinishLaunching()
    {
        DelegateState& s = DelegateData();
        int width = DefaultWidth;
        int height = DefaultHeight;
        SDL_Rect usable;
        // Each side shrinks on its own: a usable area of 1920 by 700 gives a window of 1280 by
        // 700. If the query fails, the default size stays.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        {
            width = std::min(width, usable.w);
            height = std::min(height, usable.h);
        }

        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // SDL picks the window's pixel format from these attributes at creation, so they must be
        // set before each attempt.
        EngineView::SetContextAttributes();
        s.window = SDL_CreateWindow("Cellworld", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!s.window)
        {
            // No visual with the deeper depth buffer: the 16-bit one.
            EngineView::SetContextAttributes(16);
            s.window = SDL_CreateWindow("Cellworld", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        }
        if (!s.window)
            throw Engine::InvalidOperationException(std::string("The window could not be created: ") + SDL_GetError());
        try
        {
            s.controller = std::make_unique<EngineViewController>(s.window);
            s.controller->LoadView();
            SDL_ShowWindow(s.window);
            s.controller->View()->DidMoveToWindow();
            SdlInput::Initialize(s.window);
            // Set only once Initialize has returned: if it throws, DestroyWindow skips Shutdown.
            s.inputStarted = true;
            Engine::Window::ApplicationDelegate::DidFinishLaunching(s.window, s.controller.get());
        }
        catch (...)
        {
            // The caller still gets the original exception, but no half-built window or controller
            // stays behind in the shared state.
            DestroyWindow();
            throw;
        }
    }

    void ApplicationDelegate::ApplicationDidBecomeActive()
    {
        Engine::Window::ApplicationDelegate::DidBecomeActive();
    }

    void ApplicationDelegate::ApplicationWillResignActive()
    {
        Engine::Window::ApplicationDelegate::WillResignActive();
    }

    void ApplicationDelegate::ApplicationDidReceiveMemoryWarning()
    {
        Engine::Window::ApplicationDelegate::DidReceiveMemoryWarning();
    }

    bool ApplicationDelegate::OpenUrl(const std::string& url)
    {
        Engine::Log::Information("Opening a link: " + url);
        return Engine::Window::ApplicationDelegate::OpenUrl(url);
    }

    void ApplicationDelegate::ApplicationWillTerminate()
    {
        try
        {
            // The engine's shutdown steps run while the window and the GL context still exist;
            // both go afterwards, whether this returns or throws.
            Engine::Window::ApplicationDelegate::WillTerminate();
        }
        catch (...)
        {
            DestroyWindow();
            throw;
        }
        DestroyWindow();
    }

    SDL_Window* ApplicationDelegate::Window()
    {
        return DelegateData().window;
    }

    App::EngineView* ApplicationDelegate::View()
    {
        // The controller is stored before LoadView runs, so null can also mean that the view has
        // not been created yet.
        return DelegateData().controller ? DelegateData().controller->View() : nullptr;
    }
}
