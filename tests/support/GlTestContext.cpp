/*
 * Gives the GL tests a single hidden window with an OpenGL ES 2.0 context, reached through one
 * function-local pointer. The first call that needs it starts SDL video, creates the window and
 * then the context; later calls get the same object. Constructing a GlTestContext also makes the
 * context current on its thread, which pixel reads depend on because they do not go through the
 * shared object.
 */
#include "tests/support/GlTestContext.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace Tests
{
    namespace
    {
        // The process-wide window and context. Never torn down: quitting SDL's video at exit would unload
        // the GL driver before the leak checker can name the driver's own allocations.
        struct SharedContext
        {
            SDL_Window* window = nullptr;
            SDL_GLContext context = nullptr;
            int width = 0;
            int height = 0;

            SharedContext()
            {
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
                    throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
                // SDL applies these attributes while creating the window and the context, so they
                // have to be set before both.
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
                SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
                SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
                SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
                SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
                SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
                SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
                window = SDL_CreateWindow("Cellworld tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                    GlTestContext::DefaultWidth, GlTestContext::DefaultHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
                if (!window)
                {
                    // Copied before the clean-up, since further SDL calls may replace the text
                    // behind SDL_GetError.
                    std::string message = SDL_GetError();
                    SDL_QuitSubSystem(SDL_INIT_VIDEO);
                    throw std::runtime_error("The test window could not be created: " + message);
                }
                context = SDL_GL_CreateContext(window);
                if (!context)
                {
                    std::string message = SDL_GetError();
                    SDL_DestroyWindow(window);
                    SDL_QuitSubSystem(SDL_INIT_VIDEO);
                    throw std::runtime_error("The GL ES 2.0 context could not be created: " + message);
                }
                // The drawable size in pixels can differ from the window size that was asked for,
                // so it is read back.
                SDL_GL_GetDrawableSize(window, &width, &height);
            }

        };

        SharedContext& Shared()
        {
            // Initialising a local static is thread-safe, and when the constructor throws the
            // pointer stays unset, so the next call tries again.
            static SharedContext* shared = new SharedContext();
            return *shared;
        }
    }

    GlTestContext::GlTestContext()
    {
        SharedContext& shared = Shared();
        // A context is current per thread, and creating it makes it current on the creating thread
        // alone, so a caller on another thread has to bind it here.
        if (SDL_GL_GetCurrentContext() != shared.context)
            SDL_GL_MakeCurrent(shared.window, shared.context);
    }

    int GlTestContext::Width() const { return Shared().width; }
    int GlTestContext::Height() const { return Shared().height; }
    SDL_Window* GlTestContext::Window() const { return Shared().window; }

    uint32_t GlTestContext::ReadPixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Shifting byte by byte gives the same value on any byte order: red 255, green 128, blue 0
        // and alpha 255 make 0xFF0080FF.
        return static_cast<uint32_t>(rgba[0]) | (static_cast<uint32_t>(rgba[1]) << 8) |
            (static_cast<uint32_t>(rgba[2]) << 16) | (static_cast<uint32_t>(rgba[3]) << 24);
    }

    void GlTestContext::Present() const { SDL_GL_SwapWindow(Shared().window); }
}
