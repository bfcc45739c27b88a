/*
 * Decodes Ogg Vorbis through vorbisfile into interleaved 16-bit samples, low byte first. Opening
 * connects the stream to vorbisfile by callbacks, after copying a stream that cannot seek into
 * memory. Ogg::Load pulls blocks through the same Read that streaming callers use, then settles
 * the final length against the total the file states. Dispose drops the decoder; from then on Read
 * and seeking throw, while the length and position queries give 0.
 */
#include "engine/media/data/Ogg.h"

#include "engine/core/Exceptions.h"
#include "engine/math/IntArithmetic.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamBytes.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Engine
{
    namespace
    {
        // Follows fread: the result counts whole items, not bytes. The zero test also protects the
        // division by size.
        std::size_t ReadCallback(void* destination, std::size_t size, std::size_t count, void* source)
        {
            auto* stream = static_cast<std::istream*>(source);
            if (size == 0 || count == 0)
                return 0;
            auto n = StreamBytes::Read(*stream, destination, static_cast<std::int64_t>(size * count));
            return static_cast<std::size_t>(n) / size;
        }

        int SeekCallback(void* source, ogg_int64_t offset, int whence)
        {
            // Works on the buffer directly, so an end-of-file flag left on the istream by an
            // earlier read does not block the seek.
            auto* b = static_cast<std::istream*>(source)->rdbuf();
            std::ios_base::seekdir direction = whence == SEEK_SET ? std::ios_base::beg : whence == SEEK_CUR ? std::ios_base::cur : std::ios_base::end;
            return b->pubseekoff(offset, direction, std::ios_base::in) == std::streampos(-1) ? -1 : 0;
        }

        long TellCallback(void* source)
        {
            auto p = StreamBytes::Tell(*static_cast<std::istream*>(source));
            return p ? static_cast<long>(*p) : -1;
        }

        // Decoder value to 16-bit sample: x * 32767 truncated toward zero; values beyond -1..1 are clipped.
        std::int16_t ToSample(float x)
        {
            // 0.5 gives 16383, and 1.5 gives 49150, which is clipped to 32767. Saturation comes
            // first because converting a float outside the range of int is undefined.
            int v = IntArithmetic::SaturatingToInt(x * 32767.0f);
            return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
        }
    }

    struct OggStreamingSource::Decoder
    {
        OggVorbis_File file{};
        // Set once ov_open_callbacks has succeeded, so ov_clear runs only on a file that really
        // opened.
        bool open = false;

        ~Decoder()
        {
            if (open)
                ov_clear(&file);
        }
    };

    bool Ogg::IsOggStream(std::istream& stream)
    {
        auto here = StreamBytes::Tell(stream);
        std::uint8_t head[4] = {};
        auto n = StreamBytes::Read(stream, head, 4);
        // A stream that cannot report its position is not rewound, and the bytes read for the test
        // are then consumed.
        if (here)
            StreamBytes::SeekTo(stream, *here);
        return n == 4 && head[0] == 0x4F && head[1] == 0x67 && head[2] == 0x67 && head[3] == 0x53;
    }

    std::unique_ptr<OggStreamingSource> Ogg::Stream(std::unique_ptr<std::istream> stream)
    {
        if (!stream)
            throw ArgumentNullException("stream");
        return std::make_unique<OggStreamingSource>(std::move(stream));
    }

    std::unique_ptr<OggStreamingSource> Ogg::Stream(std::istream& stream, bool leaveOpen)
    {
        return std::make_unique<OggStreamingSource>(stream, leaveOpen);
    }

    std::shared_ptr<SoundData> Ogg::Load(std::istream& stream)
    {
        auto source = Stream(stream, true);
        std::int64_t total = source->BytesCount();
        // The limit is in decoded bytes: 16-bit stereo at 44100 Hz reaches it after a little over
        // 12000 seconds.
        if (total > INT_MAX)
            throw InvalidOperationException("The decoded sound is too long");
        // Built first, so that a channel count or frequency the engine cannot play fails early.
        auto sound = std::make_shared<SoundData>(source->ChannelsCount(), source->SamplingFrequency(), 0);
        // The stated length comes from the file's last page, so memory grows with what actually
        // decodes rather than with the claim.
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> chunk(65536);
        while (static_cast<std::int64_t>(bytes.size()) < total)
        {
            int want = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), total - static_cast<std::int64_t>(bytes.size())));
            int n = source->Read(chunk, 0, want);
            // Read delivers whole frames, so fewer bytes than wanted do not mean the end: with 6
            // channels a frame is 12 bytes and a 65536-byte chunk takes 65532. Only an empty read
            // stops the loop early.
            if (n <= 0)
                break;
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        }
        source->Dispose();
        // A missing tail of up to one second stays silent at the stated length; a stated length far
        // beyond the decodable data is not believed.
        std::int64_t frameBytes = 2 * static_cast<std::int64_t>(sound->ChannelsCount);
        std::int64_t length = static_cast<std::int64_t>(bytes.size());
        // For stereo at 44100 Hz one second is 176400 bytes: with 100000 missing the stated length
        // stands, with 200000 missing only the decoded bytes count.
        if (total - length <= frameBytes * sound->SamplingFrequency)
            length = total;
        length -= length % frameBytes;
        // The zeros are the silence of a padded tail; the copy below covers only the bytes that
        // were decoded.
        sound->Data.assign(static_cast<std::size_t>(length / 2), 0);
        if (length > 0 && !bytes.empty())
            std::memcpy(sound->Data.data(), bytes.data(), static_cast<std::size_t>(std::min<std::int64_t>(length, static_cast<std::int64_t>(bytes.size()))));
        return sound;
    }

    OggStreamingSource::OggStreamingSource(std::istream& s, bool leaveOpen) : stream(s, leaveOpen) { Open(); }

    OggStreamingSource::OggStreamingSource(std::unique_ptr<std::istream> s) : stream(std::move(s)) { Open(); }

    OggStreamingSource::~OggStreamingSource() { Dispose(); }

    void OggStreamingSource::Open()
    {
        // The size caps the samples Read requests per decoder call. Vorbis allows at most 255
        // channels, so a request always has room for several frames.
        scratch.resize(1024);
        std::istream* input = stream.Get();
        if (!StreamBytes::CanSeek(*input))
        {
            std::vector<std::uint8_t> bytes = StreamBytes::ReadAll(*input);
            // The copy now holds everything, so the original stream is let go before decoding
            // begins.
            stream.Release();
            copy = std::make_unique<MemoryReadStream>(std::move(bytes));
            input = copy.get();
        }
        decoder = std::make_unique<Decoder>();
        // The close callback is null because the stream's lifetime is managed by this object, not
        // by vorbisfile.
        ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
        int result = ov_open_callbacks(input, &decoder->file, nullptr, 0, callbacks);
        if (result != 0)
        {
            decoder.reset();
            stream.Release();
            copy.reset();
            throw FormatException("The stream is not a valid Ogg Vorbis file");
        }
        decoder->open = true;
        vorbis_info* info = ov_info(&decoder->file, -1);
        // Read divides by the channel count, and the frequency is stored as an int, so both are
        // checked before they are kept.
        if (!info || info->channels < 1 || info->rate <= 0 || info->rate > INT_MAX)
        {
            Dispose();
            throw FormatException("The Ogg Vorbis file has an invalid header");
        }
        channelsCount = info->channels;
        samplingFrequency = static_cast<int>(info->rate);
    }

    // Fills the range with whole frames and returns the bytes written, which is 0 at the end or
    // when the range is smaller than one frame.
    int OggStreamingSource::Read(std::span<std::uint8_t> buffer, int offset, int count)
    {
        if (buffer.data() == nullptr && !buffer.empty())
            throw ArgumentNullException("buffer");
        // The offset is compared with the size before the subtraction, which would otherwise wrap
        // around.
        if (offset < 0 || count < 0 || static_cast<std::size_t>(offset) > buffer.size() ||
            buffer.size() - static_cast<std::size_t>(offset) < static_cast<std::size_t>(count))
            throw InvalidOperationException("The range lies outside the buffer");
        if (!decoder)
            throw InvalidOperationException("The source is disposed");
        int delivered = 0;
        while (count > 1)
        {
            // Stereo with 4096 bytes wanted: 2048 samples are capped at 1024, so a pass asks for
            // 512 frames, or 2048 bytes. The decoder may return fewer, hence the loop.
            int samples = std::min(count / 2, static_cast<int>(scratch.size()));
            int frames = samples / channelsCount;
            if (frames <= 0)
                break;
            float** pcm = nullptr;
            int link = 0;
            long got = ov_read_float(&decoder->file, &pcm, frames, &link);
            // A hole is a gap in the data, and vorbisfile can go on after it. Other negative
            // results and 0 end the read but keep what was already delivered.
            if (got == OV_HOLE)
                continue;
            if (got <= 0)
                break;
            vorbis_info* info = ov_info(&decoder->file, link);
            // A chained link with another layout cannot continue this sound.
            if (!info || info->channels != channelsCount)
                break;
            std::uint8_t* out = buffer.data() + offset;
            for (long f = 0; f < got; ++f)
                for (int c = 0; c < channelsCount; ++c)
                {
                    // The decoder gives one array per channel; the loops interleave them, all
                    // channels of a frame together.
                    auto v = static_cast<std::uint16_t>(ToSample(pcm[c][f]));
                    *out++ = static_cast<std::uint8_t>(v);
                    *out++ = static_cast<std::uint8_t>(v >> 8);
                }
            int bytes = static_cast<int>(got) * channelsCount * 2;
            offset += bytes;
            count -= bytes;
            delivered += bytes;
        }
        return delivered;
    }

    std::int64_t OggStreamingSource::BytesCount() const
    {
        if (!decoder)
            return 0;
        // -1 asks for the total over all chained links. One second of stereo at 44100 Hz is 44100
        // frames and so 176400 bytes.
        ogg_int64_t frames = ov_pcm_total(&decoder->file, -1);
        if (frames < 0)
            return 0;
        return static_cast<std::int64_t>(frames) * channelsCount * 2;
    }

    // Counted in frames, unlike BytesCount.
    std::int64_t OggStreamingSource::Position() const
    {
        if (!decoder)
            return 0;
        ogg_int64_t frames = ov_pcm_tell(&decoder->file);
        return frames < 0 ? 0 : static_cast<std::int64_t>(frames);
    }

    void OggStreamingSource::Position(std::int64_t frames)
    {
        if (!decoder)
            throw InvalidOperationException("The source is disposed");
        if (frames < 0)
            throw ArgumentOutOfRangeException("value");
        int result = ov_pcm_seek(&decoder->file, frames);
        // vorbisfile gives OV_EINVAL for a frame past the end, so that is reported as a bad
        // argument and other failures as bad data.
        if (result == OV_EINVAL)
            throw ArgumentOutOfRangeException("value");
        if (result != 0)
            throw FormatException("Unable to seek in the Ogg Vorbis stream");
    }

    std::unique_ptr<StreamingSource> OggStreamingSource::Duplicate()
    {
        // The copy comes first because Open released the original stream when it made one. The
        // duplicate starts at the beginning of the bytes, not at the current position.
        std::istream* original = copy ? copy.get() : stream.Get();
        auto bytes = original ? MemoryReadStream::GetInMemoryBytes(*original) : nullptr;
        if (!bytes)
            throw InvalidOperationException("Only a source reading from memory can be duplicated");
        return std::make_unique<OggStreamingSource>(std::make_unique<MemoryReadStream>(std::move(bytes)));
    }

    void OggStreamingSource::Dispose()
    {
        // The decoder goes first because it holds a bare pointer to the copy or the stream.
        decoder.reset();
        copy.reset();
        stream.Release();
    }
}
