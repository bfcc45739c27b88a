/*
 * Gives the sound code OpenAL's functions and constants as static members built on standard types
 * only. The constants are passed as the param, format and model arguments, and some come back as
 * the answers to queries.
 */
#pragma once

#include <cstdint>

namespace Engine
{
    // The OpenAL entry points the sound system uses, each calling the OpenAL function of the same name
    // with the same arguments. No member checks errors.
    class AL
    {
    public:
        static constexpr int NONE = 0;
        static constexpr int PITCH = 0x1003;
        static constexpr int POSITION = 0x1004;
        static constexpr int LOOPING = 0x1007;
        static constexpr int BUFFER = 0x1009;
        // Used with Sourcef for the gain of one source and with Listenerf for the gain of the
        // whole output.
        static constexpr int GAIN = 0x100A;
        // Asked for with GetSourcei, which answers with PLAYING, PAUSED or STOPPED, or with
        // OpenAL's initial state for a source that has not been played yet.
        static constexpr int SOURCE_STATE = 0x1010;
        static constexpr int PLAYING = 0x1012;
        static constexpr int PAUSED = 0x1013;
        static constexpr int STOPPED = 0x1014;
        static constexpr int BUFFERS_PROCESSED = 0x1016;
        static constexpr int FORMAT_MONO16 = 0x1101;
        static constexpr int FORMAT_STEREO16 = 0x1103;
        static constexpr int VENDOR = 0xB001;
        static constexpr int VERSION = 0xB002;
        static constexpr int RENDERER = 0xB003;

        static int GetError();
        static const char* GetString(int param);
        static void GenBuffers(int count, std::uint32_t* buffers);
        static void DeleteBuffers(int count, const std::uint32_t* buffers);
        // The size is in bytes: one second of FORMAT_STEREO16 at 44100 Hz takes 44100 * 2 * 2 =
        // 176400. OpenAL copies the data, so the caller may free it afterwards.
        static void BufferData(std::uint32_t buffer, int format, const void* data, int size, int frequency);
        static void GenSources(int count, std::uint32_t* sources);
        static void DeleteSources(int count, const std::uint32_t* sources);
        static void Sourcei(std::uint32_t source, int param, int value);
        static void Sourcei(std::uint32_t source, int param, bool value);
        static void GetSourcei(std::uint32_t source, int param, int* value);
        static void Sourcef(std::uint32_t source, int param, float value);
        static void Source3f(std::uint32_t source, int param, float x, float y, float z);
        static void SourceQueueBuffers(std::uint32_t source, int count, const std::uint32_t* buffers);
        // Writes the names of the removed buffers to the array, which needs room for count of
        // them. Only processed buffers can be removed, so ask for BUFFERS_PROCESSED first.
        static void SourceUnqueueBuffers(std::uint32_t source, int count, std::uint32_t* buffers);
        static void SourcePlay(std::uint32_t source);
        static void SourcePause(std::uint32_t source);
        static void SourceStop(std::uint32_t source);
        static void SourceRewind(std::uint32_t source);
        static void DistanceModel(int model);
        static void Listenerf(int param, float value);
    };
}
