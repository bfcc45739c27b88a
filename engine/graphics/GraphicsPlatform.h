#pragma once

#include "engine/math/Point2.h"

#include <functional>
#include <string>

namespace Engine
{
    // What the graphics device takes from the platform shell, gathered in one place.
    namespace GraphicsPlatform
    {
        // The window's framebuffer size in pixels; an invalid-operation error without a view.
        Point2 WindowSize();
        // The GL name of the window's framebuffer, bound whenever no render target is current.
        int WindowFramebuffer();
        // 0 before the window exists, 1 created, 2 active.
        int WindowState();
        // Whether the caller runs on the main thread (the one that owns the GL context).
        bool IsMainThread();
        // Runs the action now on the main thread, otherwise queues it for the main thread's next frame.
        void Dispatch(std::function<void()> action);
        // The frame clock's index of the current frame.
        int FrameIndex();
        // Adds a step that the window runs once, with its view present, before it raises Created.
        void AddInitializeStep(void (*step)());
        void LogInformation(const std::string& text);
        void LogWarning(const std::string& text);
    }
}
