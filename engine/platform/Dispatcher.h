#pragma once

#include <functional>
#include <thread>

namespace Engine
{
    // Gets work done on the main thread. From the main thread an action runs at once; from any other
    // thread it is queued and runs at the start of the next frame, optionally with the caller
    // blocked until it has run.
    class Dispatcher
    {
    public:
        // The main thread's id; InvalidOperationException before `Initialize`.
        static std::thread::id MainThreadId();

        // Records the calling thread as the main thread (an initialise step of the window).
        static void Initialize();
        // Runs the action on the main thread. A waiting caller on another thread must not be a thread
        // the main thread waits for. InvalidOperationException before `Initialize`.
        static void Dispatch(std::function<void()> action, bool waitUntilExecuted = false);
        // Runs the queued actions (a before-frame step); a failing action is logged and the rest run.
        static void BeforeFrame();
        // Does nothing (an after-frame step).
        static void AfterFrame();
    };
}
