#pragma once

#include "engine/media/data/SoundData.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string>

namespace Engine
{
    // 16-bit PCM uploaded once into an OpenAL buffer (none when audio is unavailable) and shared by
    // the Sounds that play it; a buffer in use cannot be disposed. The samples are not kept.
    class SoundBuffer
    {
    public:
        // count samples from samples[start].
        SoundBuffer(std::span<const std::int16_t> samples, int start, int count, int channels, int frequency);
        // count little-endian bytes from bytes[start].
        SoundBuffer(std::span<const std::uint8_t> bytes, int start, int count, int channels, int frequency);
        // Exactly count bytes read with one request; fewer is an InvalidOperationException.
        SoundBuffer(std::istream& stream, int count, int channels, int frequency);
        ~SoundBuffer();
        SoundBuffer(const SoundBuffer&) = delete;
        SoundBuffer& operator=(const SoundBuffer&) = delete;

        static std::shared_ptr<SoundBuffer> Load(const SoundData& soundData);
        static std::shared_ptr<SoundBuffer> Load(std::istream& stream, SoundFileFormat format);
        static std::shared_ptr<SoundBuffer> Load(const std::string& path, SoundFileFormat format);
        static std::shared_ptr<SoundBuffer> Load(std::istream& stream);
        static std::shared_ptr<SoundBuffer> Load(const std::string& path);

        // InvalidOperationException while sounds use the buffer; repeated calls are harmless.
        void Dispose();

        // Kept for the owner (the content cache can keep the decoded SoundData here).
        std::any Tag;

        int ChannelsCount() const { return channelsCount; }
        int SamplingFrequency() const { return samplingFrequency; }
        // Frames per channel.
        int SamplesCount() const { return samplesCount; }
        int UseCount() const { return useCount.load(std::memory_order_relaxed); }
        // The OpenAL buffer name; 0 when there is none, or when it belongs to a device since closed.
        std::uint32_t ALBuffer() const;

    private:
        friend class Sound;

        bool IsCurrent() const;
        void Initialize(const void* data, std::size_t length, int start, int count, int elementSize, int channels,
                        int frequency);

        int channelsCount = 0;
        int samplingFrequency = 0;
        int samplesCount = 0;
        // Atomic: sounds playing the buffer may be disposed on different threads.
        std::atomic<int> useCount{0};
        std::uint32_t alBuffer = 0;
        // The mixer's device generation that alBuffer was made on.
        int generation = 0;
    };
}
