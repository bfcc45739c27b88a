#pragma once

#include "engine/media/data/StreamingSource.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

namespace Engine
{
    class SoundData;

    struct WavInfo
    {
        int ChannelsCount = 0;
        int SamplingFrequency = 0;
        // Size of the sample data in bytes.
        int BytesCount = 0;
    };

    // The 24-byte fmt record of a WAV file.
    struct WavFmtRecord
    {
        std::uint32_t Id = 0;
        std::uint32_t Size = 0;
        std::uint16_t FormatTag = 0;
        std::uint16_t Channels = 0;
        std::uint32_t SampleRate = 0;
        std::uint32_t ByteRate = 0;
        std::uint16_t BlockAlign = 0;
        std::uint16_t BitsPerSample = 0;
    };

    // The 8-byte data record of a WAV file.
    struct WavDataRecord
    {
        std::uint32_t Id = 0;
        std::uint32_t Size = 0;
    };

    struct WavHeaders
    {
        WavFmtRecord Fmt;
        WavDataRecord Data;
        // Stream position of the first sample byte.
        std::int64_t DataOffset = 0;
    };

    // RIFF WAVE files of 16-bit PCM, mono or stereo, 8000 to 48000 Hz. Reading needs a seekable stream.
    class Wav
    {
    public:
        // A RIFF header with a non-zero size and the WAVE form at the current position (which is kept).
        static bool IsWavStream(std::istream& stream);
        // Scans the chunks from the stream's start for fmt and data. Unsupported variants are
        // InvalidOperationException; damaged or hostile chunk sizes and files cut short are
        // FormatException.
        static WavHeaders ReadHeaders(std::istream& stream);
        // Leaves the stream after the data chunk header.
        static WavInfo GetInfo(std::istream& stream);
        static std::shared_ptr<SoundData> Load(std::istream& stream);
        // The source owns the stream.
        static std::unique_ptr<class WavStreamingSource> Stream(std::unique_ptr<std::istream> stream);
        static std::unique_ptr<class WavStreamingSource> Stream(std::istream& stream, bool leaveOpen);
        // The 44-byte header, then the samples.
        static void Save(const std::shared_ptr<const SoundData>& sound, std::ostream& stream);
    };

    class WavStreamingSource : public StreamingSource
    {
    public:
        WavStreamingSource(std::istream& stream, bool leaveOpen);
        explicit WavStreamingSource(std::unique_ptr<std::istream> stream);
        ~WavStreamingSource() override;

        // count must be whole frames, else InvalidOperationException.
        int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
        void Dispose() override;
        std::int64_t BytesCount() const override { return bytesCount; }
        std::int64_t Position() const override { return position; }
        // NotSupportedException on a stream that cannot seek; ArgumentOutOfRangeException outside the data.
        void Position(std::int64_t frames) override;
        int SamplingFrequency() const override { return samplingFrequency; }
        int ChannelsCount() const override { return channelsCount; }
        std::unique_ptr<StreamingSource> Duplicate() override;

    private:
        void Open();

        SourceStream stream;
        int channelsCount = 0;
        int samplingFrequency = 0;
        std::int64_t bytesCount = 0;
        std::int64_t dataOffset = 0;
        std::int64_t position = 0;
    };
}
