#pragma once

// What the camera tests share: a window over a view without a platform, so that the screen
// conversions know the window's size, and vector comparisons.

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"
#include "engine/platform/Window.h"
#include "tests/engine/platform/InputTestWindow.h"

namespace ViewTests
{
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
        Tests::InputTestView view;
        Tests::InputTestController controller;
    };

    inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance)
    {
        EXPECT_NEAR(actual.X, expected.X, tolerance);
        EXPECT_NEAR(actual.Y, expected.Y, tolerance);
        EXPECT_NEAR(actual.Z, expected.Z, tolerance);
    }
} // namespace ViewTests
