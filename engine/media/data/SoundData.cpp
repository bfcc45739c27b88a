/*
 * Builds validated PCM sounds and routes loading, streaming and saving to the WAV and Ogg code.
 * The copying and reading constructors delegate to the silent one, which checks the parameters and
 * sizes the buffer before they fill it. Path overloads open a file and pass it to the stream
 * overloads; those without a format detect it first, which needs a seekable stream, so other
 * streams are buffered in memory.
 */
#include "engine/media/data/SoundData.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/FileFormatHelpers.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/Ogg.h"
#include "engine/media/data/StreamBytes.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/media/data/Wav.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/TextForms.h"

#include <cstring>
#include <fstream>

namespace Engine
{
    namespace
    {
        const char* const UnsupportedFormat = "Unsupported sound file format";
        const char* const UnrecognizedFormat = "Unrecognized sound file format";

        // Detection needs a seekable stream; a stream that cannot seek is read into memory first.
        std::unique_ptr<std::istream> MakeSeekable(std::unique_ptr<std::istream> stream)
        {
            if (StreamBytes::CanSeek(*stream))
                return stream;
            // The copy starts at the stream's current position, and the original stream is
            // destroyed on return.
            return std::make_unique<MemoryReadStream>(StreamBytes::ReadAll(*stream));
        }

        // A stream known to hold fewer bytes than asked for fails before the samples are allocated.
        int CheckAvailable(std::istream& stream, int channels, int frequency, int bytesCount)
        {
            // Invalid parameters pass through untouched, so that the delegated constructor reports
            // them as ArgumentOutOfRangeException instead of this check blaming the stream.
            if (channels < 1 || channels > 2 || frequency < 8000 || frequency > 48000 || bytesCount < 0 ||
                bytesCount % (2 * channels) != 0)
                return bytesCount;
            auto here = StreamBytes::Tell(stream);
            auto length = StreamBytes::Length(stream);
            // At position 44 of a 1044-byte stream 1000 bytes remain, so a request for 1200 fails
            // here. A stream without a known length skips the test and is caught by the short read
            // after allocation.
            if (here && length && *length - *here < bytesCount)
                throw InvalidOperationException("The stream ended before the sound data");
            return bytesCount;
        }

        std::unique_ptr<std::istream> OpenForReading(const std::string& path)
        {
            return FileStorage::OpenFile(path, 0);
        }
    }

    SoundData::SoundData(int channels, int frequency, int bytesCount)
    {
        if (channels < 1 || channels > 2)
            throw ArgumentOutOfRangeException("channels");
        if (frequency < 8000 || frequency > 48000)
            throw ArgumentOutOfRangeException("frequency");
        // A frame takes 2 bytes per channel: 6 bytes are three mono frames, but are rejected for
        // stereo, where a frame is 4 bytes.
        if (bytesCount < 0 || bytesCount % (2 * channels) != 0)
            throw ArgumentOutOfRangeException("bytesCount");
        ChannelsCount = channels;
        SamplingFrequency = frequency;
        Data.assign(static_cast<std::size_t>(bytesCount / 2), 0);
    }

    SoundData::SoundData(std::span<const std::uint8_t> bytes, int offset, int count, int channels, int frequency)
        : SoundData(channels, frequency, count)
    {
        // The delegated constructor has already rejected a negative count, so the cast keeps its
        // value. Comparing by subtraction avoids an overflow of offset + count. An offset equal to
        // the size is accepted when count is 0.
        if (offset < 0 || static_cast<std::size_t>(offset) > bytes.size() ||
            bytes.size() - static_cast<std::size_t>(offset) < static_cast<std::size_t>(count))
            throw ArgumentOutOfRangeException("offset");
        if (count > 0)
            std::memcpy(Data.data(), bytes.data() + offset, static_cast<std::size_t>(count));
    }

    // The count is in samples and becomes bytes for the delegated constructor. Above 0x3FFFFFFF
    // doubling would overflow an int, so such counts, like negative ones, are passed as -1 and
    // rejected there as a bad byte count.
    SoundData::SoundData(std::span<const std::int16_t> samples, int offset, int count, int channels, int frequency)
        : SoundData(channels, frequency, count < 0 || count > 0x3FFFFFFF ? -1 : 2 * count)
    {
        if (offset < 0 || static_cast<std::size_t>(offset) > samples.size() ||
            samples.size() - static_cast<std::size_t>(offset) < static_cast<std::size_t>(count))
            throw ArgumentOutOfRangeException("offset");
        if (count > 0)
            std::memcpy(Data.data(), samples.data() + offset, static_cast<std::size_t>(count) * 2);
    }

    // CheckAvailable runs while the delegated constructor's arguments are evaluated, hence before
    // the sample buffer exists.
    SoundData::SoundData(std::istream& stream, int bytesCount, int channels, int frequency)
        : SoundData(channels, frequency, CheckAvailable(stream, channels, frequency, bytesCount))
    {
        if (StreamBytes::Read(stream, Data.data(), bytesCount) != bytesCount)
            throw InvalidOperationException("The stream ended before the sound data");
    }

    void SoundData::ConvertToMono()
    {
        if (ChannelsCount != 2)
            throw InvalidOperationException("The sound is not stereo");
        std::size_t frames = Data.size() / 2;
        std::vector<std::int16_t> mono(frames);
        // The sum is formed in 32 bits: 32767 + 32767 = 65534 would overflow 16 bits, while its
        // half, 32767, fits again. The result goes to a separate vector, so a failed allocation
        // leaves the sound as it was.
        for (std::size_t i = 0; i < frames; ++i)
            mono[i] = static_cast<std::int16_t>((static_cast<std::int32_t>(Data[2 * i]) + Data[2 * i + 1]) / 2);
        Data = std::move(mono);
        ChannelsCount = 1;
    }

    SoundFileFormat SoundData::FormatFromExtension(std::string_view extension)
    {
        if (TextForms::EqualsIgnoreCase(extension, WavExtension))
            return SoundFileFormat::Wav;
        if (TextForms::EqualsIgnoreCase(extension, OggExtension))
            return SoundFileFormat::Ogg;
        throw InvalidOperationException(UnsupportedFormat);
    }

    SoundFileFormat SoundData::DetectFormat(std::istream& stream)
    {
        // The second probe and the later load both expect the stream where it stood at the start,
        // so each probe must restore the position.
        if (Wav::IsWavStream(stream))
            return SoundFileFormat::Wav;
        if (Ogg::IsOggStream(stream))
            return SoundFileFormat::Ogg;
        throw InvalidOperationException(UnrecognizedFormat);
    }

    // Takes ownership of the stream at once: if the format is unknown, the stream is destroyed
    // with the exception.
    std::unique_ptr<StreamingSource> SoundData::OpenStream(std::unique_ptr<std::istream> stream, SoundFileFormat format)
    {
        if (!stream)
            throw ArgumentNullException("stream");
        switch (format)
        {
        case SoundFileFormat::Wav:
            return Wav::Stream(std::move(stream));
        case SoundFileFormat::Ogg:
            return Ogg::Stream(std::move(stream));
        }
        throw InvalidOperationException(UnsupportedFormat);
    }

    std::unique_ptr<StreamingSource> SoundData::OpenStream(std::unique_ptr<std::istream> stream)
    {
        if (!stream)
            throw ArgumentNullException("stream");
        stream = MakeSeekable(std::move(stream));
        // Detection needs its own statement. Inside the call below, the pointer could already have
        // been moved from when it is dereferenced, since argument order is unspecified.
        auto format = DetectFormat(*stream);
        return OpenStream(std::move(stream), format);
    }

    std::unique_ptr<StreamingSource> SoundData::OpenStream(const std::string& path, SoundFileFormat format)
    {
        return OpenStream(OpenForReading(path), format);
    }

    std::unique_ptr<StreamingSource> SoundData::OpenStream(const std::string& path)
    {
        return OpenStream(OpenForReading(path));
    }

    std::shared_ptr<SoundData> SoundData::Load(std::istream& stream, SoundFileFormat format)
    {
        switch (format)
        {
        case SoundFileFormat::Wav:
            return Wav::Load(stream);
        case SoundFileFormat::Ogg:
            return Ogg::Load(stream);
        }
        throw InvalidOperationException(UnsupportedFormat);
    }

    std::shared_ptr<SoundData> SoundData::Load(std::istream& stream)
    {
        if (StreamBytes::CanSeek(stream))
            return Load(stream, DetectFormat(stream));
        // The temporary istream borrows the caller's buffer and does not delete it, so the
        // caller's stream survives but is read to its end. Detection and decoding then share the
        // memory copy.
        auto memory = MakeSeekable(std::make_unique<std::istream>(stream.rdbuf()));
        return Load(*memory, DetectFormat(*memory));
    }

    std::shared_ptr<SoundData> SoundData::Load(const std::string& path, SoundFileFormat format)
    {
        // The file lives only until this method returns, which is enough because a SoundData keeps
        // samples and no stream.
        auto file = OpenForReading(path);
        return Load(*file, format);
    }

    std::shared_ptr<SoundData> SoundData::Load(const std::string& path)
    {
        auto file = OpenForReading(path);
        return Load(*file);
    }

    void SoundData::Save(const std::shared_ptr<const SoundData>& sound, std::ostream& stream, SoundFileFormat format)
    {
        if (format != SoundFileFormat::Wav)
            throw InvalidOperationException(UnsupportedFormat);
        Wav::Save(sound, stream);
    }

    void SoundData::Save(const std::shared_ptr<const SoundData>& sound, const std::string& path, SoundFileFormat format)
    {
        // Checked here as well as in the stream overload, so that an unsupported format fails
        // before SaveToFile is given the path.
        if (format != SoundFileFormat::Wav)
            throw InvalidOperationException(UnsupportedFormat);
        FileFormatHelpers::SaveToFile(path, "Unable to write the sound file",
                                      [&](std::ostream& file) { Save(sound, file, format); });
    }
}
