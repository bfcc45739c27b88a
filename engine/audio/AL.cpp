/*
 * Forwards the AL members to OpenAL and keeps AL/al.h out of the class's own header. Nothing is
 * stored here, so the calls act on whichever context is current, and a failed call leaves its
 * error inside OpenAL until GetError fetches it.
 */
#include "engine/audio/AL.h"

#include <AL/al.h>

namespace Engine
{
    // The header writes these values out as plain numbers, so a mistyped one stops the build here
    // instead of reaching OpenAL as a different parameter. A constant added to the header needs
    // its own comparison here, because nothing else ties the two together.
    static_assert(AL::PITCH == AL_PITCH && AL::POSITION == AL_POSITION && AL::LOOPING == AL_LOOPING &&
                  AL::BUFFER == AL_BUFFER && AL::GAIN == AL_GAIN && AL::SOURCE_STATE == AL_SOURCE_STATE &&
                  AL::PLAYING == AL_PLAYING && AL::PAUSED == AL_PAUSED && AL::STOPPED == AL_STOPPED &&
                  AL::BUFFERS_PROCESSED == AL_BUFFERS_PROCESSED && AL::FORMAT_MONO16 == AL_FORMAT_MONO16 &&
                  AL::FORMAT_STEREO16 == AL_FORMAT_STEREO16 && AL::VENDOR == AL_VENDOR && AL::VERSION == AL_VERSION &&
                  AL::RENDERER == AL_RENDERER && AL::NONE == AL_NONE);

    // Reading the error also clears it: a second call returns 0 unless another call has failed in
    // between. A caller that needs the code twice must keep it.
    int AL::GetError() { return alGetError(); }
    const char* AL::GetString(int param) { return alGetString(param); }
    void AL::GenBuffers(int count, std::uint32_t* buffers) { alGenBuffers(count, buffers); }
    void AL::DeleteBuffers(int count, const std::uint32_t* buffers) { alDeleteBuffers(count, buffers); }
    void AL::BufferData(std::uint32_t buffer, int format, const void* data, int size, int frequency)
    {
        alBufferData(buffer, format, data, size, frequency);
    }
    void AL::GenSources(int count, std::uint32_t* sources) { alGenSources(count, sources); }
    void AL::DeleteSources(int count, const std::uint32_t* sources) { alDeleteSources(count, sources); }
    void AL::Sourcei(std::uint32_t source, int param, int value) { alSourcei(source, param, value); }
    // OpenAL takes switches such as LOOPING as integers, so true is sent as 1 and false as 0.
    void AL::Sourcei(std::uint32_t source, int param, bool value) { alSourcei(source, param, value ? 1 : 0); }
    void AL::GetSourcei(std::uint32_t source, int param, int* value) { alGetSourcei(source, param, value); }
    void AL::Sourcef(std::uint32_t source, int param, float value) { alSourcef(source, param, value); }
    void AL::Source3f(std::uint32_t source, int param, float x, float y, float z) { alSource3f(source, param, x, y, z); }
    void AL::SourceQueueBuffers(std::uint32_t source, int count, const std::uint32_t* buffers)
    {
        alSourceQueueBuffers(source, count, buffers);
    }
    void AL::SourceUnqueueBuffers(std::uint32_t source, int count, std::uint32_t* buffers)
    {
        alSourceUnqueueBuffers(source, count, buffers);
    }
    void AL::SourcePlay(std::uint32_t source) { alSourcePlay(source); }
    void AL::SourcePause(std::uint32_t source) { alSourcePause(source); }
    void AL::SourceStop(std::uint32_t source) { alSourceStop(source); }
    void AL::SourceRewind(std::uint32_t source) { alSourceRewind(source); }
    void AL::DistanceModel(int model) { alDistanceModel(model); }
    void AL::Listenerf(int param, float value) { alListenerf(param, value); }
}
