/*
 * Owns the OpenGL ES context of one SDL window and presents its frames by swapping that window.
 * Context attributes must be set before the window and the context are created; DidMoveToWindow
 * then builds the context first and the framebuffer state second, and a resize repeats the
 * framebuffer part. As the window's default framebuffer is used, building it means binding name 0,
 * reading the pixel size and telling the engine. The vsync flag and the count of presented frames
 * feed the pacing of the application's main loop.
 */
#include "app/platform/EngineView.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CW_PIN_GL_LIBRARIES 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define CW_PIN_GL_LIBRARIES 1
#endif
#ifdef CW_PIN_GL_LIBRARIES
#include <dlfcn.h>
#include <link.h>
#endif

#include "app/platform/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/GraphicsHooks.h"

namespace App
{
    namespace
    {
#ifdef CW_PIN_GL_LIBRARIES
        // The GL driver's libraries are unloaded when SDL shuts down, after which leak reports can
        // no longer tell their allocations from ours. Sanitizer builds keep them loaded to the end.
        void PinLoadedLibraries()
        {
            // RTLD_NOLOAD makes dlopen find only what is already loaded, and RTLD_NODELETE then
            // keeps that library mapped even after its last close. The returned handle is not
            // needed.
            dl_iterate_phdr(
                [](dl_phdr_info* info, size_t, void*) {
                    // The main program is listed with an empty name, so it is passed over.
                    if (info->dlpi_name && info->dlpi_name[0])
                        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    // A non-zero result would end the walk at this library.
                    return 0;
                },
                nullptr);
        }
#else
        void PinLoadedLibraries() {}
#endif
    }

    EngineView::EngineView(SDL_Window* window) : window(window)
    {
        if (!window)
            throw Engine::ArgumentNullException("window");
    }

    // Without a context there is nothing to release. The window is not destroyed here, as the view
    // only borrows it.
    EngineView::~EngineView()
    {
        if (context)
        {
            DestroyFramebuffer();
            // The context is detached from the thread before it is deleted, so that no deleted
            // context stays current.
            SDL_GL_MakeCurrent(window, nullptr);
            SDL_GL_DeleteContext(context);
        }
    }

    // These attributes are global to SDL and apply to windows and contexts created later, so a
    // call changes nothing about existing ones.
    void EngineView::SetContextAttributes(int depthBits)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }

    void EngineView::DidMoveToWindow()
    {
        if (!context)
            BuildContext();
        if (!hasFramebuffer)
            BuildFramebuffer();
    }

    void EngineView::LayoutSubviews()
    {
        DestroyFramebuffer();
        if (!context)
            BuildContext();
        BuildFramebuffer();
    }

    // Drawable pixels per window unit, taken from the widths: 2560 pixels over 1280 units give 2.
    // A width of zero or less gives 1, which also avoids a division by zero.
    float EngineView::ContentScale() const
    {
        int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        if (windowWidth <= 0 || drawableWidth <= 0)
            return 1.0f;
        return static_cast<float>(static_cast<double>(drawableWidth) / static_cast<double>(windowWidth));
    }

    void EngineView::Start()
    {
        SDL_RaiseWindow(window);
        started = true;
    }

    // On false nothing was swapped and the count stays as it was. The main loop compares the count
    // before and after a frame to tell whether anything was presented.
    bool EngineView::PresentRenderbuffer()
    {
        if (!context || SDL_GL_GetCurrentContext() != context)
            return false;
        SDL_GL_SwapWindow(window);
        ++presentCount;
        return true;
    }

    void EngineView::BuildContext()
    {
        context = SDL_GL_CreateContext(window);
        if (!context)
        {
            // A platform without the deeper buffer still has the 16-bit one.
            SetContextAttributes(16);
            context = SDL_GL_CreateContext(window);
        }
        if (!context)
            throw Engine::InvalidOperationException(std::string("The OpenGL ES 2.0 context could not be created: ") + SDL_GetError());
        if (SDL_GL_MakeCurrent(window, context) != 0)
            throw Engine::InvalidOperationException(std::string("The OpenGL ES 2.0 context could not be made current: ") + SDL_GetError());
        // Called once the context exists, because the driver's libraries are loaded by then.
        PinLoadedLibraries();
        // Swap on the display's refresh where the driver allows it, unless the loop runs unpaced.
        if (Application::Options().Unpaced)
        {
            // Interval 0 swaps without waiting, so vsync is reported as off and the loop does not
            // count on the swap for its pace.
            SDL_GL_SetSwapInterval(0);
            vsync = false;
        }
        else
            vsync = SDL_GL_SetSwapInterval(1) == 0;
    }

    // Throws if the framebuffer is incomplete; hasFramebuffer then stays false, and neither the
    // hook nor the event is called.
    void EngineView::BuildFramebuffer()
    {
        SDL_GL_MakeCurrent(window, context);
        // The window's default framebuffer, with its colour and depth buffers, is the view's.
        framebufferName = 0;
        colorRenderbufferName = 0;
        depthRenderbufferName = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // This is the size in pixels, which can be larger than the window's own size on a
        // high-density display.
        SDL_GL_GetDrawableSize(window, &width, &height);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            char message[96];
            std::snprintf(message, sizeof(message), "The framebuffer is incomplete (status 0x%04X).", status);
            throw Engine::InvalidOperationException(message);
        }
        // Set before the hook and the event, so code they call already finds the framebuffer
        // marked as built.
        hasFramebuffer = true;
        Engine::GraphicsHooks::CallFramebufferReady();
        FramebufferCreated.Raise();
    }

    void EngineView::DestroyFramebuffer()
    {
        if (context)
            SDL_GL_MakeCurrent(window, context);
        // Nothing of the default framebuffer is ours to delete.
        hasFramebuffer = false;
    }
}
