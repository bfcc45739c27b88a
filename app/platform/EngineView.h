#pragma once

#include <SDL.h>

#include <memory>

#include "engine/platform/EngineView.h"

namespace App
{
    // The engine view over an SDL window: an OpenGL ES 2.0 context whose on-screen framebuffer is
    // the window's default framebuffer (name 0) with a 24-bit depth buffer where the platform offers
    // one, else 16-bit; presenting swaps the window.
    class EngineView : public Engine::EngineView
    {
    public:
        // The window must have been created with the GL attributes of `SetContextAttributes`.
        explicit EngineView(SDL_Window* window);
        ~EngineView() override;
        EngineView(const EngineView&) = delete;
        EngineView& operator=(const EngineView&) = delete;

        // The GL attributes the window must be created with: OpenGL ES 2.0, 8-bit colour channels,
        // double buffering and a depth buffer of the given bits: 24 where the platform offers it (distant
        // faces then no longer tie and flicker), else 16.
        static constexpr int PreferredDepthBits = 24;
        static void SetContextAttributes(int depthBits = PreferredDepthBits);

        // The view now shows in its window: builds the context when there is none, then the
        // framebuffer when there is none.
        void DidMoveToWindow();
        // The window's size changed: rebuilds the framebuffer (and the context if missing).
        void LayoutSubviews();

        float ContentScale() const override;
        void Start() override;
        bool PresentRenderbuffer() override;

        SDL_Window* Window() const { return window; }
        SDL_GLContext Context() const { return context; }
        bool IsStarted() const { return started; }
        // Whether swapping waits for the display's refresh.
        bool HasVsync() const { return vsync; }
        // How many frames were presented so far.
        long PresentCount() const { return presentCount; }

    private:
        void BuildContext();
        void BuildFramebuffer();
        void DestroyFramebuffer();

        SDL_Window* window;
        SDL_GLContext context = nullptr;
        bool hasFramebuffer = false;
        bool started = false;
        bool vsync = false;
        long presentCount = 0;
    };

    // The root controller of the window: creates the engine view.
    class EngineViewController : public Engine::EngineViewController
    {
    public:
        explicit EngineViewController(SDL_Window* window) : window(window) {}
        // Creates the view for the window.
        void LoadView() { view = std::make_unique<App::EngineView>(window); }
        App::EngineView* View() const override { return view.get(); }
        // Destroys the view with its context.
        void UnloadView() { view.reset(); }

    private:
        SDL_Window* window;
        std::unique_ptr<App::EngineView> view;
    };
}
