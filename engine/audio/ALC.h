#pragma once

namespace Engine
{
    // The OpenAL device and context entry points the sound system uses. Handles are opaque pointers.
    class ALC
    {
    public:
        // A null name opens the default device; null on failure.
        static void* OpenDevice(const char* deviceName);
        static bool CloseDevice(void* device);
        static void* CreateContext(void* device, const int* attributes);
        static void DestroyContext(void* context);
        static bool MakeContextCurrent(void* context);
        static int GetError(void* device);
    };
}
