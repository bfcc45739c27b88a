/*
 * Stores sounds as content items and turns those items back into playable objects. Each
 * description's Write produces the bytes that the matching reader takes apart, so a change of
 * field order on one side needs the same change on the other. Plain sounds are decoded to PCM
 * once, at writing time or, for items stored compressed, at loading time, and end up in a
 * SoundBuffer. Streamed sounds are copied byte for byte and opened as a StreamingSource without
 * being decoded here.
 */
#include "engine/media/SoundContent.h"

#include "engine/audio/SoundBuffer.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/Ogg.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/media/data/Wav.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <array>
#include <sstream>

namespace Engine
{
    namespace
    {
        // Byte counts are stored and passed on as signed 32-bit integers, so this is the largest
        // count that survives those casts.
        constexpr std::int64_t MaxBytes = 0x7FFFFFFF;
        // Streamed files up to this size are read into memory (see StreamedSoundContentReader).
        constexpr std::int64_t MaxInMemoryStreamedBytes = 16 * 1024 * 1024;

        // Decodes the whole source into the stream; the number of bytes written.
        std::int64_t Decode(StreamingSource& source, std::ostream& stream)
        {
            // One buffer serves all reads, and only the first n bytes of it are valid after each.
            // If every read fills it, 40000 bytes arrive as 16384, 16384 and 7232.
            std::array<std::uint8_t, 16384> chunk{};
            std::int64_t total = 0;
            for (;;)
            {
                int n = source.Read(chunk, 0, static_cast<int>(chunk.size()));
                // Zero marks the end of the source, and a negative result ends the loop in the
                // same way.
                if (n <= 0)
                    break;
                stream.write(reinterpret_cast<const char*>(chunk.data()), n);
                total += n;
                // Checked after each chunk, so an oversized source stops early and callers can
                // narrow the returned total to 32 bits without overflow.
                if (total > MaxBytes)
                    throw InvalidOperationException("The decoded sound is too large.");
            }
            // One test after the loop is enough: a failed stream keeps its error state and ignores
            // later writes.
            if (!stream)
                throw IOException("Writing the sound failed.");
            return total;
        }

        // Writes the uncompressed form of a sound item. The PCM size is known only after decoding,
        // so a zero is written in its place and overwritten afterwards, which means the output
        // stream must be able to seek.
        void WritePcm(EngineBinaryWriter& writer, std::ostream& stream, StreamingSource& source, bool keep)
        {
            writer.Write(keep);
            // The compressed flag, which SoundContentReader reads back as a bool.
            writer.Write(std::uint8_t{0});
            writer.Write(static_cast<std::int32_t>(source.ChannelsCount()));
            writer.Write(static_cast<std::int32_t>(source.SamplingFrequency()));
            std::streampos countPosition = stream.tellp();
            writer.Write(std::int32_t{0});
            std::int64_t count = Decode(source, stream);
            std::streampos end = stream.tellp();
            stream.seekp(countPosition);
            writer.Write(static_cast<std::int32_t>(count));
            // Returns to the end of the samples; otherwise whatever is written next would
            // overwrite the PCM data.
            stream.seekp(end);
        }
    } // namespace

    ContentObject SoundContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                           const std::string& name)
    {
        ThrowIfExisting(existing, name);
        EngineBinaryReader reader(stream, true);
        bool keep = reader.ReadBool();
        bool compressed = reader.ReadBool();
        std::int32_t channels = reader.ReadInt32();
        std::int32_t frequency = reader.ReadInt32();
        // For compressed items this value is not used, but it must still be read so that the
        // stream stands at the first byte of the Ogg file.
        std::int32_t bytesCount = reader.ReadInt32();
        std::shared_ptr<SoundData> data;
        if (compressed)
        {
            // The decoder seeks from its stream's start: it gets a window that begins at the Ogg file.
            std::unique_ptr<ContentStream> file = stream.CreateSubStream(stream.Length() - stream.Position());
            auto source = Ogg::Stream(*file, true);
            // The Ogg data is decoded completely in memory, because SoundData takes its samples as
            // one block. Decode's limit also keeps the size within the int passed below.
            std::ostringstream decoded;
            Decode(*source, decoded);
            source->Dispose();
            std::string bytes = std::move(decoded).str();
            data = std::make_shared<SoundData>(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0,
                static_cast<int>(bytes.size()), channels, frequency);
        }
        else
        {
            // The count comes from the item itself, so it is compared with the bytes that are left
            // before SoundData is asked to read that many.
            if (bytesCount < 0 || bytesCount > stream.Length() - stream.Position())
                throw FormatException("Sound content \"" + name + "\" is cut short.");
            data = std::make_shared<SoundData>(stream, bytesCount, channels, frequency);
        }
        std::shared_ptr<SoundBuffer> buffer = SoundBuffer::Load(*data);
        // The tag shares ownership of the samples, so they live as long as the buffer holds it.
        // Without the flag they are released when this method returns.
        if (keep)
            buffer->Tag = data;
        return ContentObject::From(buffer);
    }

    ContentObject StreamedSoundContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                                   const std::string& name)
    {
        ThrowIfExisting(existing, name);
        SoundFileFormat format = SoundData::DetectFormat(stream);
        std::unique_ptr<std::istream> input;
        if (stream.Length() <= MaxInMemoryStreamedBytes)
        {
            // Detecting the format has read from the stream and may have left an end-of-file flag,
            // so the state is cleared and the whole item is read from its first byte.
            stream.clear();
            stream.SetPosition(0);
            // A small file is kept in memory, so that its source can be duplicated: a piece of music
            // that plays while an earlier play of it fades out needs a second reader.
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Length()));
            stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // A short read leaves the rest of the vector zeroed, so the count is compared rather
            // than passing on padded data.
            if (stream.gcount() != static_cast<std::streamsize>(bytes.size()))
                throw InvalidOperationException("Content \"" + name + "\" is cut short.");
            input = std::make_unique<MemoryReadStream>(std::move(bytes));
        }
        else
            input = stream.Duplicate();
        std::unique_ptr<StreamingSource> source = SoundData::OpenStream(std::move(input), format);
        return ContentObject::From(std::shared_ptr<StreamingSource>(std::move(source)));
    }

    // Picks one of three outcomes: an Ogg file copied as it is when Compress is set, an Ogg file
    // decoded to PCM, or a WAV file decoded to PCM. Any other file, and a WAV with Compress set,
    // throws before a single byte is written.
    void SoundDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::string path = FileStorage::CombinePaths(folder, SourceFile);
        std::unique_ptr<std::fstream> file = FileStorage::OpenFile(path, 0);
        EngineBinaryWriter writer(stream, true);
        if (Ogg::IsOggStream(*file))
        {
            auto source = Ogg::Stream(*file, true);
            if (Compress)
            {
                // Opening the source has read from the file. Seeking fails while an error flag is
                // set, so the flags are cleared before the length is measured.
                file->clear();
                file->seekg(0, std::ios::end);
                std::int64_t length = file->tellg();
                if (length > MaxBytes)
                    throw InvalidOperationException("The sound file is too large.");
                // Same field order as in WritePcm, but the count is the size of the Ogg file and
                // is known beforehand, so nothing has to be filled in later.
                writer.Write(KeepSoundData);
                writer.Write(std::uint8_t{1});
                writer.Write(static_cast<std::int32_t>(source->ChannelsCount()));
                writer.Write(static_cast<std::int32_t>(source->SamplingFrequency()));
                writer.Write(static_cast<std::int32_t>(length));
                // The source was needed only for its channel count and frequency. It reads from
                // the same file, so it is disposed before the file is rewound and copied.
                source->Dispose();
                file->seekg(0);
                stream << file->rdbuf();
            }
            else
            {
                WritePcm(writer, stream, *source, KeepSoundData);
                source->Dispose();
            }
            return;
        }
        // The Ogg test has consumed bytes, so the WAV test needs a rewind, and so does opening the
        // source after that test.
        file->clear();
        file->seekg(0);
        if (!Wav::IsWavStream(*file))
            throw InvalidOperationException("\"" + SourceFile + "\" is not a supported sound file.");
        if (Compress)
            throw InvalidOperationException("Only Ogg Vorbis sounds can be stored compressed: \"" + SourceFile + "\".");
        file->clear();
        file->seekg(0);
        auto source = Wav::Stream(*file, true);
        WritePcm(writer, stream, *source, KeepSoundData);
        source->Dispose();
    }

    void StreamedSoundDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::unique_ptr<std::fstream> file = FileStorage::OpenFile(FileStorage::CombinePaths(folder, SourceFile), 0);
        stream << file->rdbuf();
        // An empty source file ends here too, because inserting a stream buffer that yields no
        // characters sets the fail bit.
        if (!stream)
            throw IOException("Copying \"" + SourceFile + "\" failed.");
    }
} // namespace Engine
