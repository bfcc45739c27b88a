#pragma once

#include "engine/core/Event.h"

namespace Engine
{
    struct Point2;

    // The view the whole engine draws into: it owns the GL context and the on-screen framebuffer and
    // is driven once per display refresh. The platform layer derives the concrete view; the window
    // keeps it and subscribes to its two events.
    class EngineView
    {
    public:
        virtual ~EngineView() = default;

        // Raised after every successful framebuffer build.
        Event<> FramebufferCreated;
        // Raised once per display refresh.
        Event<> RenderFrame;

        // Width and height of the colour buffer in pixels, as GL reports them.
        Point2 Size() const;
        int FramebufferName() const { return framebufferName; }
        int ColorRenderbufferName() const { return colorRenderbufferName; }
        int DepthRenderbufferName() const { return depthRenderbufferName; }

        // The ratio of drawable pixels to window points.
        virtual float ContentScale() const = 0;
        // Takes keyboard focus and starts the refresh callback; a second call creates nothing new.
        virtual void Start() = 0;
        // Presents the colour buffer; false when the platform refused.
        virtual bool PresentRenderbuffer() = 0;

        // Raises `RenderFrame`; the platform's refresh callback.
        void FireRenderFrameEvent() { RenderFrame.Raise(); }

    protected:
        int width = 0;
        int height = 0;
        int framebufferName = 0;
        int colorRenderbufferName = 0;
        int depthRenderbufferName = 0;
    };

    // The root controller of the platform window; its only job is to create the engine view.
    class EngineViewController
    {
    public:
        virtual ~EngineViewController() = default;
        virtual EngineView* View() const = 0;
    };
}
