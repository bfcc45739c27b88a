#pragma once

#include <cstdint>

struct SDL_Window;

namespace Tests
{
    // The OpenGL ES 2.0 context (16-bit depth) of the tests labelled `gl`: one hidden SDL window per
    // process, made on first use and kept to the end (the test environment sets
    // SDL_VIDEODRIVER=offscreen, so it runs headless on Mesa). Constructing a GlTestContext, for
    // example as a fixture member, makes sure the context exists and is current on the calling
    // thread. The window's framebuffer is GL framebuffer 0.
    class GlTestContext
    {
    public:
        static constexpr int DefaultWidth = 64;
        static constexpr int DefaultHeight = 64;

        // Raises std::runtime_error with SDL's message when no window or context can be made.
        GlTestContext();

        int Width() const;
        int Height() const;
        SDL_Window* Window() const;

        // Reads one pixel of the currently bound framebuffer (GL coordinates, origin at the bottom
        // left) as R | G << 8 | B << 16 | A << 24.
        static uint32_t ReadPixel(int x, int y);
        // Swaps the window's buffers.
        void Present() const;
    };
}
