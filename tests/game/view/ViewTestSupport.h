#pragma once

// What the camera tests share: a window over a view without a platform, so that the screen
// conversions know the window's size, and vector comparisons.

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "engine/platform/EngineView.h"
#include "engine/platform/Window.h"

namespace ViewTests
{
    class HeadlessView : public Engine::EngineView
    {
    public:
        HeadlessView(int w, int h)
        {
            width = w;
            height = h;
        }
        float ContentScale() const override { return 1.0f; }
        void Start() override {}
        bool PresentRenderbuffer() override { return true; }
    };

    class HeadlessController : public Engine::EngineViewController
    {
    public:
        explicit HeadlessController(Engine::EngineView* view) : view(view) {}
        Engine::EngineView* View() const override { return view; }

    private:
        Engine::EngineView* view;
    };

    // The window launched over a view of the size for as long as the object lives.
    class ScopedWindow
    {
    public:
        ScopedWindow(int width, int height) : view(width, height), controller(&view)
        {
            Engine::Window::ApplicationDelegate::DidFinishLaunching(nullptr, &controller);
        }
        ~ScopedWindow() { Engine::Window::ApplicationDelegate::WillTerminate(); }

    private:
        HeadlessView view;
        HeadlessController controller;
    };

    inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance)
    {
        EXPECT_NEAR(actual.X, expected.X, tolerance);
        EXPECT_NEAR(actual.Y, expected.Y, tolerance);
        EXPECT_NEAR(actual.Z, expected.Z, tolerance);
    }
} // namespace ViewTests
