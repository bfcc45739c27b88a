/*
 * Forwards each call the graphics code makes on the shell to Window, Dispatcher, Time or Log, and
 * keeps no state of its own. Window state is folded into a single number, and the main-thread test
 * turns a missing thread record into an answer instead of an error.
 */
#include "engine/graphics/GraphicsPlatform.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Dispatcher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

#include <thread>

namespace Engine
{
    namespace GraphicsPlatform
    {
        Point2 WindowSize() { return Window::Size(); }

        int WindowFramebuffer() { return Window::FramebufferName(); }

        // Active is tested first, so an active window gives 2 and one that is created but not
        // active gives 1.
        int WindowState() { return Window::IsActive() ? 2 : (Window::IsCreated() ? 1 : 0); }

        bool IsMainThread()
        {
            try
            {
                return Dispatcher::MainThreadId() == std::this_thread::get_id();
            }
            catch (const InvalidOperationException&)
            {
                // No main thread recorded yet: start-up (or a test) runs on the one thread there is.
                return true;
            }
        }

        void Dispatch(std::function<void()> action) { Dispatcher::Dispatch(std::move(action), false); }

        int FrameIndex() { return Time::FrameIndex; }

        void AddInitializeStep(void (*step)()) { Window::AddInitializeStep(step); }

        void LogInformation(const std::string& text) { Log::Information(text); }

        void LogWarning(const std::string& text) { Log::Warning(text); }
    }
}
