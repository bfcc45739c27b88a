/*
 * Encodes known samples to Ogg Vorbis in memory and checks what the Ogg functions make of them,
 * whole through Ogg::Load and piece by piece through the source that Ogg::Stream returns. Vorbis
 * is lossy, so lengths are compared exactly and samples by their root mean square error. Damaged
 * input comes from cutting the encoded bytes or from rewriting the length in the last page. Where
 * one stream serves two calls, it has to be rewound between them.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/Ogg.h"
#include "engine/media/data/SoundData.h"
#include "tests/engine/media/data/SoundOggEncoder.h"
#include "tests/engine/media/data/SoundTestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace SoundOggTests
{
    using namespace Engine;

    namespace
    {
        // Rewrites the granule position (the stated length in frames) of the last page and its checksum.
        void SetStatedLength(std::vector<std::uint8_t>& ogg, std::int64_t frames)
        {
            // An Ogg page starts with the four bytes OggS, and the last match is taken as the
            // start of the final page. The bound i + 4 <= size keeps memcmp inside the buffer.
            std::size_t last = 0;
            for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
                if (std::memcmp(ogg.data() + i, "OggS", 4) == 0)
                    last = i;
            // The granule position fills bytes 6 to 13 of the page header, low byte first: 43000
            // is 0xA7F8 and is stored as F8 A7 followed by six zeros.
            for (int b = 0; b < 8; ++b)
                ogg[last + 6 + b] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(frames) >> (8 * b));
            ogg_page page;
            page.header = ogg.data() + last;
            // A page header is 27 fixed bytes plus a segment table, whose length stands in byte
            // 26. The final page has nothing after it, so its body runs to the end of the buffer.
            page.header_len = 27 + ogg[last + 26];
            page.body = page.header + page.header_len;
            page.body_len = static_cast<long>(ogg.size() - last) - page.header_len;
            // The checksum covers the header too, so it has to be set after the new position is in
            // place. Without it libogg would drop the page as damaged and the new length would
            // never be seen.
            ogg_page_checksum_set(&page);
        }

        double RmsDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b)
        {
            // Summed in double, because a difference can reach 65535 and its square no longer fits
            // an int. The loop runs over the length of a, so b must be at least as long, and a
            // must not be empty.
            double sum = 0;
            for (std::size_t i = 0; i < a.size(); ++i)
                sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
            return std::sqrt(sum / a.size());
        }
    } // namespace

    TEST(SoundOggTest, EncodedFileDecodesToTheSameLength)
    {
        for (int channels : {1, 2})
        {
            // 22127 frames do not fill a whole number of Vorbis blocks, so the sizes match only if
            // the decoder trims the last block to the stated length.
            auto samples = Tests::SineSamples(22050 + 77, channels, 22050, 440);
            auto ogg = Tests::EncodeOgg(samples, channels, 22050);
            MemoryReadStream stream(ogg);
            ASSERT_TRUE(Ogg::IsOggStream(stream));
            auto sound = Ogg::Load(stream);
            EXPECT_EQ(sound->ChannelsCount, channels);
            EXPECT_EQ(sound->SamplingFrequency, 22050);
            // A fatal check, because RmsDifference indexes samples by the length of the decoded
            // data.
            ASSERT_EQ(sound->Data.size(), samples.size());
            // Lossy, but the tone survives: the error is small against an amplitude of 16383.
            EXPECT_LT(RmsDifference(sound->Data, samples), 1500.0);
            // tellg returns -1 once a stream has failed, so this shows that loading left the
            // stream usable.
            EXPECT_EQ(stream.tellg() >= 0, true);
        }
    }

    TEST(SoundOggTest, StreamingSourceReadsRewindsAndDuplicates)
    {
        auto samples = Tests::SineSamples(5000, 2, 11025, 300);
        auto ogg = Tests::EncodeOgg(samples, 2, 11025);
        auto source = Ogg::Stream(std::make_unique<MemoryReadStream>(ogg));
        // 5000 frames of 2 channels at 2 bytes each make 20000 bytes.
        EXPECT_EQ(source->BytesCount(), 20000);
        EXPECT_EQ(source->ChannelsCount(), 2);

        std::vector<std::uint8_t> first(20000), again(20000), rest(100);
        int total = 0;
        // Six reads of 3000 bytes and one of 2000 fill the buffer, if none comes back short. The
        // request is then 0 bytes, which returns 0 and ends the loop.
        while (int n = source->Read(first, total, std::min(3000, 20000 - total)))
            total += n;
        EXPECT_EQ(total, 20000);
        EXPECT_EQ(source->Read(rest, 0, 100), 0);
        // The position counts frames, not bytes: 20000 bytes at 4 bytes a frame are 5000.
        EXPECT_EQ(source->Position(), 5000);

        source->Position(0);
        // One large read after rewinding has to give the same bytes as the many small ones.
        EXPECT_EQ(source->Read(again, 0, 20000), 20000);
        EXPECT_EQ(first, again);

        // The source stands at its end here, yet the copy starts at the first frame.
        auto copy = source->Duplicate();
        std::vector<std::uint8_t> copied(20000);
        EXPECT_EQ(copy->Read(copied, 0, 20000), 20000);
        EXPECT_EQ(copied, first);

        // Offset 90 plus 20 bytes would run past the 100-byte buffer.
        EXPECT_THROW(source->Read(rest, 90, 20), InvalidOperationException);
        EXPECT_THROW(source->Read(rest, -1, 2), InvalidOperationException);
        EXPECT_THROW(source->Read(std::span<std::uint8_t>(static_cast<std::uint8_t*>(nullptr), 4), 0, 2),
                     ArgumentNullException);
        EXPECT_THROW(source->Position(-5), ArgumentOutOfRangeException);
    }

    TEST(SoundOggTest, ForwardOnlyStreamIsCopiedAndLeaveOpenIsHonoured)
    {
        auto ogg = Tests::EncodeOgg(Tests::SineSamples(4000, 1, 8000, 200), 1, 8000);
        Tests::ForwardOnlyByteStream forward(ogg);
        // This stream fails every seek, so the full length below can be known only by reading the
        // bytes through to the end, not by jumping to the last page.
        auto source = Ogg::Stream(forward, true);
        EXPECT_EQ(source->BytesCount(), 8000);
        std::vector<std::uint8_t> buffer(8000);
        EXPECT_EQ(source->Read(buffer, 0, 8000), 8000);

        MemoryReadStream kept(ogg);
        auto loaded = Ogg::Load(kept);
        EXPECT_EQ(loaded->Data.size(), 4000u);
        EXPECT_TRUE(kept.good() || kept.eof());
        // seekg clears the end-of-file flag but does nothing on a failed stream, so this also
        // shows that Load left no failure behind.
        EXPECT_TRUE(Ogg::IsOggStream(kept.seekg(0)));
    }

    TEST(SoundOggTest, RefusesDamagedFiles)
    {
        auto ogg = Tests::EncodeOgg(Tests::SineSamples(4000, 1, 8000, 200), 1, 8000);
        // The first page of a Vorbis stream takes 58 bytes, 28 of header and 30 of identification
        // packet, so 40 bytes end inside it.
        std::vector<std::uint8_t> header(ogg.begin(), ogg.begin() + 40);
        EXPECT_THROW(Ogg::Stream(std::make_unique<MemoryReadStream>(header)), FormatException);
        std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        MemoryReadStream garbageStream(garbage);
        // The signature alone is enough for IsOggStream. Only loading finds that no valid page
        // follows.
        EXPECT_TRUE(Ogg::IsOggStream(garbageStream));
        EXPECT_THROW(Ogg::Load(garbageStream), FormatException);
        EXPECT_THROW(Ogg::Stream(std::unique_ptr<std::istream>()), ArgumentNullException);

        // A file cut short keeps what the decoder still delivers.
        auto longOgg = Tests::EncodeOgg(Tests::NoiseSamples(80000, 1), 1, 8000);
        std::vector<std::uint8_t> cut(longOgg.begin(), longOgg.begin() + static_cast<long>(longOgg.size() * 2 / 3));
        MemoryReadStream cutStream(cut);
        auto sound = Ogg::Load(cutStream);
        // The bounds are wide because bytes and frames do not map exactly: two thirds of the bytes
        // give roughly two thirds of the 80000 frames.
        EXPECT_GT(sound->Data.size(), 20000u);
        EXPECT_LT(sound->Data.size(), 80000u);
    }

    TEST(SoundOggTest, StatedLengthIsTrustedOnlyNearTheDecodedLength)
    {
        // Noise fills many pages, so the last page's position alone states the length.
        auto ogg = Tests::EncodeOgg(Tests::NoiseSamples(40000, 1), 1, 8000);
        auto near = ogg;
        SetStatedLength(near, 40000 + 3000);
        MemoryReadStream nearStream(near);
        auto nearSource = Ogg::Stream(nearStream, true);
        auto stated = nearSource->BytesCount() / 2;
        std::vector<std::uint8_t> all(2 * stated);
        // Reading yields just what the decoder delivers, which may be less than BytesCount
        // promised. The count is measured and not assumed to be 40000, since the raised position
        // also changes how much of the last block is trimmed.
        auto decoded = nearSource->Read(all, 0, static_cast<int>(all.size())) / 2;
        nearSource->Dispose();
        ASSERT_LT(decoded, stated);
        nearStream.seekg(0);
        auto padded = Ogg::Load(nearStream);
        ASSERT_EQ(static_cast<std::int64_t>(padded->Data.size()), stated);
        // Load fills the gap between the decoded and the stated length with silence, so the last
        // sample is zero.
        EXPECT_EQ(padded->Data[stated - 1], 0);

        auto far = ogg;
        SetStatedLength(far, 500000000);
        MemoryReadStream farStream(far);
        auto source = Ogg::Stream(farStream, true);
        // The streaming source reports the stated length even here, 500000000 frames at 2 bytes,
        // while Load below ignores it and returns the decoded frames without padding.
        EXPECT_EQ(source->BytesCount(), 1000000000);
        source->Dispose();
        farStream.seekg(0);
        EXPECT_EQ(Ogg::Load(farStream)->Data.size(), static_cast<std::size_t>(decoded));
    }
} // namespace SoundOggTests
