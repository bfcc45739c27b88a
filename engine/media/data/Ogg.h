#pragma once

#include "engine/media/data/StreamingSource.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <vector>

namespace Engine
{
    class SoundData;

    // Ogg Vorbis files, decoded by libvorbisfile.
    class Ogg
    {
    public:
        // The Ogg page capture pattern at the current position (which is kept).
        static bool IsOggStream(std::istream& stream);
        // A decoder over the stream; a stream that is not Ogg Vorbis is a FormatException.
        static std::unique_ptr<class OggStreamingSource> Stream(std::unique_ptr<std::istream> stream);
        static std::unique_ptr<class OggStreamingSource> Stream(std::istream& stream, bool leaveOpen);
        // The whole file decoded, as long as the file states; a missing tail of up to one second stays
        // silent, a longer one is dropped (the sound ends where decoding ended). The stream is kept open.
        static std::shared_ptr<SoundData> Load(std::istream& stream);
    };

    class OggStreamingSource : public StreamingSource
    {
    public:
        OggStreamingSource(std::istream& stream, bool leaveOpen);
        explicit OggStreamingSource(std::unique_ptr<std::istream> stream);
        ~OggStreamingSource() override;

        int Read(std::span<std::uint8_t> buffer, int offset, int count) override;
        void Dispose() override;
        std::int64_t BytesCount() const override;
        std::int64_t Position() const override;
        void Position(std::int64_t frames) override;
        int SamplingFrequency() const override { return samplingFrequency; }
        int ChannelsCount() const override { return channelsCount; }
        std::unique_ptr<StreamingSource> Duplicate() override;

    private:
        struct Decoder;

        void Open();

        // The stream handed over at construction; the decoder reads it, or a copy in memory when it
        // cannot seek.
        SourceStream stream;
        std::unique_ptr<std::istream> copy;
        std::unique_ptr<Decoder> decoder;
        std::vector<float> scratch;
        int channelsCount = 0;
        int samplingFrequency = 0;
    };
}
