#pragma once

// AddressSanitizer keeps the locals of each instrumented function in a frame of its "fake stack", so
// that a use after return is caught. A frame that an exception unwinds is not handed back there: the
// sanitizer frees such frames only when told that the stack was cut short, and then only those below
// the function that next takes a frame. Without that, every exception leaves its frames behind, the
// fake stack fills up, each call then searches it end to end (most of a fuzz target's time) and the
// frames that no longer fit go unchecked. ReleaseUnwoundFrames, called between inputs or tests from
// the shallowest point of the harness, lets every frame of the finished work go.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CW_FAKE_STACK_FRAMES 1
#endif
#endif
#if !defined(CW_FAKE_STACK_FRAMES) && defined(__SANITIZE_ADDRESS__)
#define CW_FAKE_STACK_FRAMES 1
#endif

#ifdef CW_FAKE_STACK_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace Tests
{
    inline void ReleaseUnwoundFrames()
    {
#ifdef CW_FAKE_STACK_FRAMES
        __asan_handle_no_return();
#endif
    }
} // namespace Tests
