/*
 * Reads and writes 16-bit PCM WAV data, either whole as a SoundData or piece by piece through a
 * streaming source. GetInfo, Load and WavStreamingSource::Open all rely on ReadHeaders, which
 * walks the chunks until it has both fmt and data and rejects unsupported formats. Each of them
 * then seeks to the DataOffset it reports, because the scan can stop somewhere else. The streaming
 * source keeps its position in frames, one sample per channel, and converts it to bytes to limit a
 * read or to seek. Save builds header and samples in one buffer before writing.
 */
#include "engine/media/data/Wav.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamBytes.h"

#include <algorithm>
#include <vector>

namespace Engine
{
    namespace
    {
        // Packs the first character into the lowest byte, as a little-endian read of the same four
        // bytes would, so "RIFF" becomes 0x46464952. Going through uint8_t stops a negative char
        // from spreading its sign bit over the other bytes.
        constexpr std::uint32_t FourCC(char a, char b, char c, char d)
        {
            return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
                   (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
        }

        constexpr std::uint32_t RiffId = FourCC('R', 'I', 'F', 'F');
        constexpr std::uint32_t WaveId = FourCC('W', 'A', 'V', 'E');
        constexpr std::uint32_t FmtId = FourCC('f', 'm', 't', ' ');
        constexpr std::uint32_t DataId = FourCC('d', 'a', 't', 'a');

        const char* const Truncated = "The WAV file is truncated";
        const char* const BadChunkSize = "The WAV file has an invalid chunk size";

        using StreamBytes::PutUInt16;
        using StreamBytes::PutUInt32;
        using StreamBytes::UInt16At;
        using StreamBytes::UInt32At;

        // Turns a short read into a FormatException. This also ends the chunk loop in ReadHeaders
        // when the stream runs out before both chunks have turned up.
        void ReadRecord(std::istream& stream, std::uint8_t* buffer, int count)
        {
            if (StreamBytes::Read(stream, buffer, count) != count)
                throw FormatException(Truncated);
        }

        // Moves forward over a chunk body of the given size (and its pad byte when the size is odd and
        // the pad is present); the body must lie inside the stream.
        void SkipChunk(std::istream& stream, std::int64_t size, std::int64_t length)
        {
            auto here = StreamBytes::Tell(stream);
            if (!here)
                throw NotSupportedException("The WAV reader needs a seekable stream");
            // The sum is 64-bit, so a size close to 2 GB cannot wrap and slip past the length
            // check.
            std::int64_t target = *here + size;
            if (target > length)
                throw FormatException(BadChunkSize);
            // A 5-byte body starting at 100 ends at 105, and the next chunk starts at 106. If the
            // stream is only 105 bytes long there is no pad byte, and the target stays at its end.
            if ((size & 1) != 0 && target < length)
                ++target;
            StreamBytes::SeekTo(stream, target);
        }
    }

    bool Wav::IsWavStream(std::istream& stream)
    {
        auto here = StreamBytes::Tell(stream);
        auto length = StreamBytes::Length(stream);
        // The optionals are tested before they are dereferenced, so a stream without a position or
        // length is reported as not being WAV. 12 bytes cover the RIFF id, the size and the WAVE
        // id.
        if (!here || !length || *length - *here < 12)
            return false;
        std::uint8_t header[12];
        auto n = StreamBytes::Read(stream, header, 12);
        StreamBytes::SeekTo(stream, *here);
        return n == 12 && UInt32At(header) == RiffId && UInt32At(header + 4) != 0 && UInt32At(header + 8) == WaveId;
    }

    WavHeaders Wav::ReadHeaders(std::istream& stream)
    {
        if (!IsWavStream(stream))
            throw InvalidOperationException("The stream is not a WAV file");
        // Both optionals hold a value here, since IsWavStream returns true only when it could get
        // them. It also put the position back, so the 12 header bytes still have to be stepped
        // over.
        std::int64_t length = *StreamBytes::Length(stream);
        StreamBytes::SeekTo(stream, *StreamBytes::Tell(stream) + 12);

        WavHeaders headers;
        bool haveFmt = false, haveData = false;
        // Chunks may come in either order, and the loop stops as soon as both are known. With fmt
        // first the stream ends up at the samples; with data first it ends up behind the fmt
        // chunk.
        while (!haveFmt || !haveData)
        {
            std::uint8_t record[24];
            ReadRecord(stream, record, 8);
            std::uint32_t id = UInt32At(record);
            std::uint32_t size = UInt32At(record + 4);
            // This limit lets the callers cast the data size to int without changing its value.
            if (size > 0x7FFFFFFFu)
                throw FormatException(BadChunkSize);
            // The first fmt chunk wins; a repeated one falls through to the last branch and is
            // skipped like an unknown chunk.
            if (id == FmtId && !haveFmt)
            {
                // Keeps size - 16 from going negative in the skip below. A size of 18 leaves 2
                // bytes to skip, and since 16 is even, an odd size stays odd and still gets its
                // pad byte.
                if (size < 16)
                    throw FormatException(BadChunkSize);
                // The fields land behind the 8-byte chunk header in the same buffer, so the
                // indexes below are offsets into the whole 24-byte record.
                ReadRecord(stream, record + 8, 16);
                auto& f = headers.Fmt;
                f.Id = id;
                f.Size = size;
                f.FormatTag = UInt16At(record + 8);
                f.Channels = UInt16At(record + 10);
                f.SampleRate = UInt32At(record + 12);
                f.ByteRate = UInt32At(record + 16);
                f.BlockAlign = UInt16At(record + 20);
                f.BitsPerSample = UInt16At(record + 22);
                haveFmt = true;
                // A longer fmt chunk (an extension block) is skipped by its size.
                SkipChunk(stream, static_cast<std::int64_t>(size) - 16, length);
            }
            else if (id == DataId && !haveData)
            {
                headers.Data.Id = id;
                headers.Data.Size = size;
                headers.DataOffset = *StreamBytes::Tell(stream);
                // When fmt is already known SkipChunk is not called for this chunk, so its range
                // has to be checked here.
                if (headers.DataOffset + size > length)
                    throw FormatException(BadChunkSize);
                haveData = true;
                // Samples ahead of the fmt chunk are passed over to find it.
                if (!haveFmt)
                    SkipChunk(stream, size, length);
            }
            else
            {
                SkipChunk(stream, size, length);
            }
        }

        const auto& f = headers.Fmt;
        // Format tag 1 is PCM. The check waits until the scan is over, so a damaged chunk met on
        // the way is reported as FormatException first.
        if (f.FormatTag != 1 || f.Channels < 1 || f.Channels > 2 || f.SampleRate < 8000 || f.SampleRate > 48000 ||
            f.BitsPerSample != 16)
            throw InvalidOperationException("Unsupported WAV format: only 16-bit PCM, mono or stereo, 8000 to 48000 Hz");
        return headers;
    }

    WavInfo Wav::GetInfo(std::istream& stream)
    {
        auto headers = ReadHeaders(stream);
        StreamBytes::SeekTo(stream, headers.DataOffset);
        return WavInfo{headers.Fmt.Channels, static_cast<int>(headers.Fmt.SampleRate), static_cast<int>(headers.Data.Size)};
    }

    std::shared_ptr<SoundData> Wav::Load(std::istream& stream)
    {
        auto headers = ReadHeaders(stream);
        StreamBytes::SeekTo(stream, headers.DataOffset);
        return std::make_shared<SoundData>(stream, static_cast<int>(headers.Data.Size), headers.Fmt.Channels,
                                           static_cast<int>(headers.Fmt.SampleRate));
    }

    std::unique_ptr<WavStreamingSource> Wav::Stream(std::unique_ptr<std::istream> stream)
    {
        return std::make_unique<WavStreamingSource>(std::move(stream));
    }

    std::unique_ptr<WavStreamingSource> Wav::Stream(std::istream& stream, bool leaveOpen)
    {
        return std::make_unique<WavStreamingSource>(stream, leaveOpen);
    }

    void Wav::Save(const std::shared_ptr<const SoundData>& sound, std::ostream& stream)
    {
        if (!sound)
            throw ArgumentNullException("sound");
        std::uint64_t dataSize = static_cast<std::uint64_t>(sound->Data.size()) * 2;
        // The RIFF size field holds 36 + dataSize, and this bound keeps that sum within
        // 0x7FFFFFFF, the largest chunk size ReadHeaders accepts.
        if (dataSize > 0x7FFFFFFFu - 36)
            throw InvalidOperationException("The sound is too long for a WAV file");
        std::uint32_t channels = static_cast<std::uint32_t>(sound->ChannelsCount);
        std::uint32_t rate = static_cast<std::uint32_t>(sound->SamplingFrequency);
        std::vector<std::uint8_t> bytes(44 + dataSize);
        std::uint8_t* h = bytes.data();
        PutUInt32(h + 0, RiffId);
        // Counts what follows the first 8 bytes: 4 for the WAVE id, 24 for the fmt chunk and 8 for
        // the data header, plus the samples.
        PutUInt32(h + 4, static_cast<std::uint32_t>(36 + dataSize));
        PutUInt32(h + 8, WaveId);
        PutUInt32(h + 12, FmtId);
        PutUInt32(h + 16, 16);
        PutUInt16(h + 20, 1);
        PutUInt16(h + 22, channels);
        PutUInt32(h + 24, rate);
        // Bytes per second: 44100 Hz stereo gives 2 * 2 * 44100 = 176400, with a block of 4 bytes
        // per frame in the next field.
        PutUInt32(h + 28, channels * 2 * rate);
        PutUInt16(h + 32, channels * 2);
        PutUInt16(h + 34, 16);
        PutUInt32(h + 36, DataId);
        PutUInt32(h + 40, static_cast<std::uint32_t>(dataSize));
        for (std::size_t i = 0; i < sound->Data.size(); ++i)
            PutUInt16(h + 44 + 2 * i, static_cast<std::uint16_t>(sound->Data[i]));
        stream.write(reinterpret_cast<const char*>(h), 44);
        if (dataSize > 0)
            stream.write(reinterpret_cast<const char*>(h + 44), static_cast<std::streamsize>(dataSize));
        if (!stream)
            throw IOException("Unable to write the WAV file");
    }

    WavStreamingSource::WavStreamingSource(std::istream& s, bool leaveOpen) : stream(s, leaveOpen)
    {
        Open();
    }

    WavStreamingSource::WavStreamingSource(std::unique_ptr<std::istream> s) : stream(std::move(s))
    {
        Open();
    }

    // Both constructors end here. An exception from ReadHeaders leaves the constructor, so a
    // source that exists has a checked format and one or two channels.
    void WavStreamingSource::Open()
    {
        auto headers = Wav::ReadHeaders(*stream.Get());
        channelsCount = headers.Fmt.Channels;
        samplingFrequency = static_cast<int>(headers.Fmt.SampleRate);
        bytesCount = headers.Data.Size;
        dataOffset = headers.DataOffset;
        StreamBytes::SeekTo(*stream.Get(), dataOffset);
        position = 0;
    }

    WavStreamingSource::~WavStreamingSource() { Dispose(); }

    int WavStreamingSource::Read(std::span<std::uint8_t> buffer, int offset, int count)
    {
        if (!stream.Get())
            throw InvalidOperationException("The source is disposed");
        // channelsCount is 1 or 2 after Open, so the divisor is never zero. For stereo, count must
        // be a multiple of 4.
        if (count < 0 || count % (2 * channelsCount) != 0)
            throw InvalidOperationException("The count must be a whole number of frames");
        // The offset is compared with the size first, so the subtraction cannot wrap below zero.
        if (offset < 0 || static_cast<std::size_t>(offset) > buffer.size() ||
            buffer.size() - static_cast<std::size_t>(offset) < static_cast<std::size_t>(count))
            throw InvalidOperationException("The range lies outside the buffer");
        // Stops at the end of the data chunk, so chunks behind it are not returned as sound. With
        // 400 bytes of stereo and position 90, 40 bytes are left, and a request for 64 reads at
        // most 40.
        std::int64_t left = bytesCount - position * channelsCount * 2;
        std::int64_t want = std::min<std::int64_t>(count, left > 0 ? left : 0);
        auto n = StreamBytes::Read(*stream.Get(), buffer.data() + offset, want);
        position += n / 2 / channelsCount;
        return static_cast<int>(n);
    }

    void WavStreamingSource::Position(std::int64_t frames)
    {
        if (!stream.Get() || !StreamBytes::CanSeek(*stream.Get()))
            throw NotSupportedException("The stream cannot seek");
        // A coarse bound, applied before multiplying: bytesCount fits in 31 bits, so the product
        // below cannot overflow. The exact check on the byte offset follows.
        if (frames < 0 || frames > bytesCount)
            throw ArgumentOutOfRangeException("value");
        std::int64_t offset = frames * channelsCount * 2;
        if (offset > bytesCount)
            throw ArgumentOutOfRangeException("value");
        StreamBytes::SeekTo(*stream.Get(), dataOffset + offset);
        position = frames;
    }

    // The new source parses the headers again and starts at frame 0, whatever the position of this
    // one. It needs the stream's bytes in memory, so a disposed source or another kind of stream
    // throws.
    std::unique_ptr<StreamingSource> WavStreamingSource::Duplicate()
    {
        auto bytes = stream.Get() ? MemoryReadStream::GetInMemoryBytes(*stream.Get()) : nullptr;
        if (!bytes)
            throw InvalidOperationException("Only a source reading from memory can be duplicated");
        return std::make_unique<WavStreamingSource>(std::make_unique<MemoryReadStream>(std::move(bytes)));
    }

    // The destructor calls this too, so Release has to accept a second call after an explicit
    // Dispose. Read, Position and Duplicate detect the disposed state by the null stream.
    void WavStreamingSource::Dispose() { stream.Release(); }
}
