#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>

namespace Engine
{
    // A forward reader of decoded 16-bit PCM (little-endian, channels interleaved) that a streamed
    // sound drains piece by piece.
    class StreamingSource
    {
    public:
        virtual ~StreamingSource() = default;
        StreamingSource(const StreamingSource&) = delete;
        StreamingSource& operator=(const StreamingSource&) = delete;

        // Up to count bytes of PCM written at buffer[offset]; 0 at the end.
        virtual int Read(std::span<std::uint8_t> buffer, int offset, int count) = 0;
        // Releases the decoder and, unless the source was told to leave it open, its stream.
        virtual void Dispose() = 0;
        // Total bytes of PCM from position 0.
        virtual std::int64_t BytesCount() const = 0;
        // Position in frames (one sample per channel).
        virtual std::int64_t Position() const = 0;
        virtual void Position(std::int64_t frames) = 0;
        virtual int SamplingFrequency() const = 0;
        virtual int ChannelsCount() const = 0;
        // An independent source over the same in-memory bytes; InvalidOperationException when the
        // source does not read from memory.
        virtual std::unique_ptr<StreamingSource> Duplicate() = 0;

        // Reads 4096 bytes at a time and writes them out, until a read returns fewer.
        void CopyTo(std::ostream& destination);

        // Kept for the owner; the source never reads it.
        std::int64_t Tag = 0;

    protected:
        StreamingSource() = default;
    };

    // The stream a source reads: either borrowed (closed on disposal when it is a file and the owner
    // did not ask to leave it open) or owned.
    class SourceStream
    {
    public:
        SourceStream() = default;
        SourceStream(std::istream& stream, bool leaveOpen) : stream(&stream), leaveOpen(leaveOpen) {}
        explicit SourceStream(std::unique_ptr<std::istream> owned);
        SourceStream(SourceStream&&) = default;
        SourceStream& operator=(SourceStream&&) = default;

        std::istream* Get() const { return stream; }
        // Releases the stream as the leave-open rule says and forgets it.
        void Release();

    private:
        std::istream* stream = nullptr;
        std::unique_ptr<std::istream> owned;
        bool leaveOpen = true;
    };
}
