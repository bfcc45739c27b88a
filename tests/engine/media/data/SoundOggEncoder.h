#pragma once

#include "tools/OggVorbisEncoder.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Tests
{
    // Encodes interleaved 16-bit samples as an Ogg Vorbis file in memory with libvorbisenc.
    inline std::vector<std::uint8_t> EncodeOgg(const std::vector<std::int16_t>& samples, int channels, int rate)
    {
        return Tools::EncodeOggVorbis(samples, channels, rate, 0.4f);
    }

    // Loud white noise, which compresses badly (many pages per second).
    inline std::vector<std::int16_t> NoiseSamples(int frames, int channels)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
        std::uint32_t state = 12345;
        for (auto& s : samples)
        {
            state = state * 1664525u + 1013904223u;
            s = static_cast<std::int16_t>(static_cast<std::int32_t>(state >> 16) - 32768);
        }
        return samples;
    }

    // A sine tone, the same on every channel.
    inline std::vector<std::int16_t> SineSamples(int frames, int channels, int rate, float hz, float amplitude = 0.5f)
    {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples[static_cast<std::size_t>(i) * channels + c] =
                    static_cast<std::int16_t>(amplitude * 32767.0 * std::sin(2.0 * 3.14159265358979 * hz * i / rate));
        return samples;
    }
}
