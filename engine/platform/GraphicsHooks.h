#pragma once

namespace Engine
{
    // Three moments at which the window and the engine view hand control to the graphics device. The
    // graphics device fills the slots when it starts; an empty slot does nothing. All are called on
    // the main thread with the view's GL context current.
    struct GraphicsHooks
    {
        // Right after the view's framebuffer was rebuilt while the window exists, before `Resized`.
        static inline void (*ResetState)() = nullptr;
        // First thing in `Window::Present` when the window is active, before the frame is presented.
        static inline void (*BeforePresent)() = nullptr;
        // Right after a new framebuffer passed its completeness check, before `FramebufferCreated`.
        static inline void (*FramebufferReady)() = nullptr;

        static void CallResetState()
        {
            if (ResetState)
                ResetState();
        }
        static void CallBeforePresent()
        {
            if (BeforePresent)
                BeforePresent();
        }
        static void CallFramebufferReady()
        {
            if (FramebufferReady)
                FramebufferReady();
        }
    };
}
