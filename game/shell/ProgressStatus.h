#pragma once

#include <string>

namespace Game
{
    // What a long operation is doing, for the screen that waits for it: a message and a progress
    // 0..1. Written by the operation on any thread, read by the main thread each frame.
    class ProgressStatus
    {
    public:
        static std::string Message();
        static float Progress();
        // Progress is clamped to 0..1.
        static void Set(const std::string& message, float progress);
    };
} // namespace Game
