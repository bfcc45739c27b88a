/*
 * Passes device and context handles to OpenAL as void pointers and casts them back to its own
 * types here, so a device handle must never be given where a context is expected: the compiler
 * cannot notice.
 */
#include "engine/audio/ALC.h"

#include <AL/alc.h>

namespace Engine
{
    void* ALC::OpenDevice(const char* deviceName) { return alcOpenDevice(deviceName); }
    bool ALC::CloseDevice(void* device) { return alcCloseDevice(static_cast<ALCdevice*>(device)) != 0; }
    void* ALC::CreateContext(void* device, const int* attributes)
    {
        return alcCreateContext(static_cast<ALCdevice*>(device), attributes);
    }
    void ALC::DestroyContext(void* context) { alcDestroyContext(static_cast<ALCcontext*>(context)); }
    bool ALC::MakeContextCurrent(void* context) { return alcMakeContextCurrent(static_cast<ALCcontext*>(context)) != 0; }
    int ALC::GetError(void* device) { return alcGetError(static_cast<ALCdevice*>(device)); }
}
