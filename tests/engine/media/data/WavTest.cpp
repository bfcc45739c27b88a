/*
 * Checks writing, recognizing, loading and streaming of 16-bit PCM WAV files. Valid files mostly
 * come from Wav::Save by way of SaveToBytes, while WavBuilder puts together unusual or broken ones
 * chunk by chunk, with sizes that need not match the content. Two kinds of refusal are kept apart:
 * an unsupported format gives InvalidOperationException, a damaged structure FormatException.
 * Positions of a streaming source count frames, whereas its reads count bytes.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace WavTests
{
    using namespace Engine;

    namespace
    {
        std::vector<std::uint8_t> SaveToBytes(const std::shared_ptr<const SoundData>& sound)
        {
            std::ostringstream out;
            Wav::Save(sound, out);
            auto text = out.str();
            return {text.begin(), text.end()};
        }

        // Reads low byte first, so 2A 00 00 00 gives 42. The top byte is made unsigned before the
        // shift, since 0x80 or more would otherwise reach the sign bit of an int. The caller must
        // make sure that at + 3 lies inside the vector.
        std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
        {
            return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
        }

        // Builds RIFF files chunk by chunk.
        struct WavBuilder
        {
            // The file so far. The builder methods append here and return the builder so that
            // calls chain, and none goes back to correct a size written earlier.
            std::vector<std::uint8_t> bytes;

            WavBuilder& Raw(const std::string& text)
            {
                bytes.insert(bytes.end(), text.begin(), text.end());
                return *this;
            }
            WavBuilder& U16(std::uint16_t v)
            {
                bytes.push_back(static_cast<std::uint8_t>(v));
                bytes.push_back(static_cast<std::uint8_t>(v >> 8));
                return *this;
            }
            WavBuilder& U32(std::uint32_t v)
            {
                for (int i = 0; i < 4; ++i)
                    bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
                return *this;
            }
            // The size is 1000 whatever follows, so the tests that load such a file also show that
            // the reader does not insist on a matching RIFF size.
            WavBuilder& Riff() { return Raw("RIFF").U32(1000).Raw("WAVE"); }
            // The defaults describe 16-bit PCM, which has format tag 1. A size above 16 adds zero
            // bytes after the record; a smaller one would still write all 16, which is why the
            // test of a short record builds it from Raw and U32.
            WavBuilder& Fmt(int channels, int rate, int bits = 16, int tag = 1, std::uint32_t size = 16)
            {
                Raw("fmt ")
                    .U32(size)
                    .U16(static_cast<std::uint16_t>(tag))
                    .U16(static_cast<std::uint16_t>(channels))
                    .U32(rate);
                // Bytes per second, then bytes per frame: 2 channels at 11025 Hz and 16 bits give
                // 44100 and 4.
                U32(rate * channels * bits / 8)
                    .U16(static_cast<std::uint16_t>(channels * bits / 8))
                    .U16(static_cast<std::uint16_t>(bits));
                for (std::uint32_t i = 16; i < size; ++i)
                    bytes.push_back(0);
                return *this;
            }
            // The stated size and the number of bytes written are separate, so a chunk can claim
            // more than it holds. A pad byte is not added here; the caller counts it in actual.
            WavBuilder& Chunk(const std::string& id, std::uint32_t size, std::size_t actual)
            {
                Raw(id).U32(size);
                bytes.insert(bytes.end(), actual, 0x55);
                return *this;
            }
            WavBuilder& Data(std::vector<std::int16_t> samples)
            {
                // Two bytes per sample keep the size even, so this chunk never needs a pad byte.
                Raw("data").U32(static_cast<std::uint32_t>(samples.size() * 2));
                for (auto s : samples)
                    U16(static_cast<std::uint16_t>(s));
                return *this;
            }
            MemoryReadStream Stream() const { return MemoryReadStream(bytes); }
        };
    } // namespace

    TEST(WavTest, SaveWritesTheHeaderFieldByField)
    {
        auto sound = std::make_shared<SoundData>(std::vector<std::int16_t>{1, -2, 0x1234}, 0, 3, 1, 22050);
        auto bytes = SaveToBytes(sound);
        // 44 bytes of headers and 3 samples of 2 bytes each.
        ASSERT_EQ(bytes.size(), 50u);
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
        // The RIFF size leaves out its own id and size field: 50 - 8 = 42.
        EXPECT_EQ(U32At(bytes, 4), 42u);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ(U32At(bytes, 16), 16u);
        EXPECT_EQ(bytes[20] | (bytes[21] << 8), 1);
        EXPECT_EQ(bytes[22] | (bytes[23] << 8), 1);
        EXPECT_EQ(U32At(bytes, 24), 22050u);
        // 22050 frames a second at 2 bytes a frame.
        EXPECT_EQ(U32At(bytes, 28), 44100u);
        EXPECT_EQ(bytes[32] | (bytes[33] << 8), 2);
        EXPECT_EQ(bytes[34] | (bytes[35] << 8), 16);
        EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
        EXPECT_EQ(U32At(bytes, 40), 6u);
        // The samples 1, -2 and 0x1234, low byte first; -2 is 0xFFFE in two's complement.
        const std::uint8_t samples[] = {0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12};
        EXPECT_EQ(std::memcmp(bytes.data() + 44, samples, 6), 0);
    }

    TEST(WavTest, RoundTripsMonoAndStereo)
    {
        for (int channels : {1, 2})
        {
            std::vector<std::int16_t> samples;
            // The values climb from -32768 through the 16-bit range, and the cast wraps those
            // beyond it: i = 198 gives 32770, stored as -32766.
            for (int i = 0; i < 200 * channels; ++i)
                samples.push_back(static_cast<std::int16_t>(i * 331 - 32768));
            auto sound = std::make_shared<SoundData>(samples, 0, static_cast<int>(samples.size()), channels, 48000);
            MemoryReadStream stream(SaveToBytes(sound));
            auto info = Wav::GetInfo(stream);
            EXPECT_EQ(info.ChannelsCount, channels);
            EXPECT_EQ(info.SamplingFrequency, 48000);
            EXPECT_EQ(info.BytesCount, static_cast<int>(samples.size() * 2));
            // GetInfo stops at the first sample, behind the 44 header bytes, so the stream has to
            // be rewound before Load reads the headers again.
            EXPECT_EQ(stream.tellg(), 44);
            stream.seekg(0);
            auto loaded = Wav::Load(stream);
            EXPECT_EQ(loaded->ChannelsCount, channels);
            EXPECT_EQ(loaded->SamplingFrequency, 48000);
            EXPECT_EQ(loaded->Data, samples);
        }
    }

    // RIFF chunks start at even offsets, so a chunk of 5 stated bytes takes up 6. A reader that
    // moved on by 5 would take the pad byte for the start of the next id. The 18-byte fmt record
    // likewise has 2 bytes to step over before the next chunk.
    TEST(WavTest, SkipsOtherChunksLongerFmtAndPadBytes)
    {
        // A LIST chunk of odd size (with its pad byte) before an 18-byte fmt chunk.
        auto stream = WavBuilder()
                          .Riff()
                          .Chunk("LIST", 5, 6)
                          .Fmt(2, 11025, 16, 1, 18)
                          .Chunk("fact", 4, 4)
                          .Data({1, 2, 3, 4})
                          .Stream();
        auto sound = Wav::Load(stream);
        EXPECT_EQ(sound->ChannelsCount, 2);
        EXPECT_EQ(sound->SamplingFrequency, 11025);
        EXPECT_EQ(sound->Data, (std::vector<std::int16_t>{1, 2, 3, 4}));

        // Samples ahead of the fmt chunk.
        auto late = WavBuilder().Riff().Data({7, 8}).Fmt(1, 8000).Stream();
        // The reader has to go on past the samples to find their format, then return to them.
        EXPECT_EQ(Wav::Load(late)->Data, (std::vector<std::int16_t>{7, 8}));
    }

    TEST(WavTest, RefusesUnsupportedVariants)
    {
        struct Case
        {
            int channels, rate, bits, tag;
        };
        // Each case departs from a supported format in one respect, except the last, which pairs
        // 32 bits with tag 3 for floating point. The 12 data bytes are whole frames in every case,
        // for example 4 frames of 24-bit mono, so the length gives no other reason to refuse.
        for (auto c : {Case{1, 44100, 24, 1}, Case{1, 44100, 8, 1}, Case{1, 96000, 16, 1}, Case{3, 44100, 16, 1},
                       Case{1, 7999, 16, 1}, Case{1, 44100, 32, 3}})
        {
            auto stream = WavBuilder().Riff().Fmt(c.channels, c.rate, c.bits, c.tag).Data({0, 0, 0, 0, 0, 0}).Stream();
            EXPECT_THROW(Wav::Load(stream), InvalidOperationException) << c.bits << " bits at " << c.rate;
        }
        // RIFX marks the big-endian form of the format.
        auto notWav = WavBuilder().Raw("RIFX").U32(4).Raw("WAVE").Stream();
        EXPECT_THROW(Wav::ReadHeaders(notWav), InvalidOperationException);
    }

    TEST(WavTest, RefusesHostileAndTruncatedFilesBeforeAllocating)
    {
        // Sizes with the top bit set are negative when read as signed: 0xFFFFFFF0 is -16, which
        // would move a reader backwards, and 0xFFFFFFFE is -2. 0x7FFFFFF0 stays positive but
        // claims almost 2 GiB where 4 bytes follow. The last two files end in the middle of a
        // record.
        std::vector<std::pair<const char*, WavBuilder>> cases = {
            {"negative chunk size", WavBuilder().Riff().Chunk("junk", 0xFFFFFFF0u, 8).Fmt(1, 8000).Data({1})},
            {"chunk past the end", WavBuilder().Riff().Chunk("junk", 100000, 8).Fmt(1, 8000).Data({1})},
            {"data larger than the file", WavBuilder().Riff().Fmt(1, 8000).Raw("data").U32(0x7FFFFFF0u).U32(0)},
            {"negative data size", WavBuilder().Riff().Fmt(1, 8000).Raw("data").U32(0xFFFFFFFEu).U32(0)},
            {"fmt chunk too short", WavBuilder().Riff().Raw("fmt ").U32(8).U32(0).U32(0).Data({1})},
            {"no data chunk", WavBuilder().Riff().Fmt(1, 8000)},
            {"no fmt chunk", WavBuilder().Riff().Data({1, 2})},
            {"cut inside the fmt record", WavBuilder().Riff().Raw("fmt ").U32(16).U16(1)},
            {"cut inside a chunk header", WavBuilder().Riff().Raw("fm")},
        };
        for (auto& [name, builder] : cases)
        {
            auto stream = builder.Stream();
            EXPECT_THROW(Wav::Load(stream), FormatException) << name;
        }
    }

    TEST(WavTest, RecognizesOnlyARiffWaveHeader)
    {
        // Eleven bytes, one short of the 12-byte header. The answer has to be false, not an
        // exception.
        MemoryReadStream shortStream(std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 1, 0, 0, 0, 'W', 'A', 'V'});
        EXPECT_FALSE(Wav::IsWavStream(shortStream));
        auto zeroSize = WavBuilder().Raw("RIFF").U32(0).Raw("WAVE").Stream();
        EXPECT_FALSE(Wav::IsWavStream(zeroSize));
        auto good = WavBuilder().Raw("xx").Riff().Stream();
        // Recognition starts at the current position, not at the start of the stream, and puts the
        // position back afterwards.
        good.seekg(2);
        EXPECT_TRUE(Wav::IsWavStream(good));
        EXPECT_EQ(good.tellg(), 2);
    }

    TEST(WavTest, StreamingSourceReadsSeeksAndDuplicates)
    {
        std::vector<std::int16_t> samples;
        for (int i = 0; i < 40; ++i)
            samples.push_back(static_cast<std::int16_t>(i));
        // 40 samples in 2 channels are 20 frames of 4 bytes. Each sample equals its index, so
        // frame n starts with the value 2n.
        auto sound = std::make_shared<SoundData>(samples, 0, 40, 2, 16000);
        auto source = Wav::Stream(std::make_unique<MemoryReadStream>(SaveToBytes(sound)));
        EXPECT_EQ(source->ChannelsCount(), 2);
        EXPECT_EQ(source->SamplingFrequency(), 16000);
        EXPECT_EQ(source->BytesCount(), 80);

        std::vector<std::uint8_t> buffer(100);
        // 6 bytes are not a whole number of 4-byte frames. The refused read must not move the
        // position, as the next one still begins at frame 0.
        EXPECT_THROW(source->Read(buffer, 0, 6), InvalidOperationException);
        // Three frames go to offset 4, so buffer[4] holds sample 0 and buffer[8] the start of
        // frame 1, sample 2.
        EXPECT_EQ(source->Read(buffer, 4, 12), 12);
        EXPECT_EQ(source->Position(), 3);
        EXPECT_EQ(buffer[4], 0);
        EXPECT_EQ(buffer[8], 2);

        source->Position(19);
        // Only the last frame is left, so 8 requested bytes yield 4.
        EXPECT_EQ(source->Read(buffer, 0, 8), 4);
        EXPECT_EQ(buffer[0], 38);
        // The end itself is a valid position where reads return 0; one frame further is refused.
        source->Position(20);
        EXPECT_EQ(source->Read(buffer, 0, 8), 0);
        EXPECT_THROW(source->Position(21), ArgumentOutOfRangeException);
        EXPECT_THROW(source->Position(-1), ArgumentOutOfRangeException);

        source->Position(10);
        auto copy = source->Duplicate();
        // The copy starts at frame 0 though the source stands at 10. Reading the copy to its end
        // must not move the source, whose next sample is still 20.
        EXPECT_EQ(copy->Position(), 0);
        EXPECT_EQ(copy->Read(buffer, 0, 100), 80);
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(source->Read(buffer, 0, 4), 4);
        EXPECT_EQ(buffer[0], 20);

        std::ostringstream all;
        source->Position(0);
        source->CopyTo(all);
        // CopyTo writes the sample bytes alone, without the 44 header bytes.
        EXPECT_EQ(all.str().size(), 80u);
    }

    TEST(WavTest, FileSourceClosesItsFileAndCannotBeDuplicated)
    {
        Tests::TempFolder folder;
        auto path = folder.Path() / "tone.wav";
        {
            auto bytes = SaveToBytes(std::make_shared<SoundData>(1, 8000, 20));
            // The stream is closed at the end of this block, so the file is complete before it is
            // opened for reading.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::ifstream file(path, std::ios::binary);
        auto source = Wav::Stream(file, false);
        // A source over a file stream refuses to be duplicated, unlike the one over memory above.
        EXPECT_THROW(source->Duplicate(), InvalidOperationException);
        source->Dispose();
        // With false as second argument, disposing the source closes the caller's stream; with
        // true, below, the stream stays open.
        EXPECT_FALSE(file.is_open());

        std::ifstream kept(path, std::ios::binary);
        Wav::Stream(kept, true)->Dispose();
        EXPECT_TRUE(kept.is_open());
    }
} // namespace WavTests
