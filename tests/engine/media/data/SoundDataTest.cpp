/*
 * Checks SoundData from its constructors to its file handling: argument checks, copying from
 * bytes, samples and streams, mixing to mono, and picking the Wav or Ogg codec by extension,
 * signature or explicit format. Samples are 16-bit, so byte counts are twice the sample counts
 * throughout. Encoded sounds are read back through seekable streams, forward-only streams and
 * storage paths, both as whole sounds and as streaming sources.
 */
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/platform/FileStorage.h"
#include "tests/engine/media/data/SoundOggEncoder.h"
#include "tests/engine/media/data/SoundTestStreams.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace SoundDataTests
{
    using namespace Engine;

    TEST(SoundDataTest, ConstructorChecksChannelsThenFrequencyThenByteCount)
    {
        struct Case
        {
            int channels, frequency, bytes;
            const char* error;
        };
        // The case with 3 channels, 7999 and 3 bytes breaks several rules at once and must name
        // the channels, which fixes that check as the first. Six bytes fail for stereo because one
        // frame takes 4. The frequencies 7999 and 48001 lie one step outside the accepted range.
        for (auto c : {Case{2, 44100, 6, "bytesCount"}, Case{1, 7999, 0, "frequency"}, Case{3, 44100, 0, "channels"},
                       Case{3, 7999, 3, "channels"}, Case{0, 44100, 0, "channels"}, Case{1, 48001, 0, "frequency"},
                       Case{1, 8000, -2, "bytesCount"}, Case{1, 8000, 3, "bytesCount"}})
        {
            try
            {
                SoundData(c.channels, c.frequency, c.bytes);
                ADD_FAILURE() << c.channels << " " << c.frequency << " " << c.bytes;
            }
            catch (const ArgumentOutOfRangeException& e)
            {
                // The message must be exactly the name of the rejected argument, with no further
                // text.
                EXPECT_STREQ(e.what(), c.error);
            }
        }
        // Eight bytes make four 16-bit samples, that is two stereo frames, all starting at zero. A
        // count of 0 is valid and gives an empty sound.
        SoundData stereo(2, 44100, 8);
        EXPECT_EQ(stereo.Data, std::vector<std::int16_t>(4, 0));
        EXPECT_EQ(SoundData(1, 48000, 0).Data.size(), 0u);
    }

    TEST(SoundDataTest, CopyingConstructorsTakeTheirRange)
    {
        const std::uint8_t bytes[] = {9, 9, 0x01, 0x02, 0xFF, 0xFF};
        // Takes 4 bytes from offset 2, low byte first: 0x01, 0x02 becomes 0x0201 and 0xFF, 0xFF
        // becomes -1. From offset 4 the same count would reach byte 8 of an array of 6.
        SoundData fromBytes(bytes, 2, 4, 1, 8000);
        EXPECT_EQ(fromBytes.Data, (std::vector<std::int16_t>{0x0201, -1}));
        EXPECT_THROW(SoundData(bytes, 4, 4, 1, 8000), ArgumentOutOfRangeException);

        const std::int16_t samples[] = {5, 6, 7, 8, 9};
        // For samples, offset and count are in samples, not bytes, so 1 and 4 pick 6, 7, 8, 9.
        // Offset 2 would need a sixth element.
        SoundData fromSamples(samples, 1, 4, 2, 8000);
        EXPECT_EQ(fromSamples.Data, (std::vector<std::int16_t>{6, 7, 8, 9}));
        EXPECT_THROW(SoundData(samples, 2, 4, 2, 8000), ArgumentOutOfRangeException);

        // The explicit length keeps the zero bytes, at which a plain string literal conversion
        // would stop.
        std::istringstream stream(std::string("\x01\x00\x02\x00", 4));
        EXPECT_EQ(SoundData(stream, 4, 1, 8000).Data, (std::vector<std::int16_t>{1, 2}));
        std::istringstream shortStream(std::string("\x01\x00", 2));
        EXPECT_THROW(SoundData(shortStream, 4, 1, 8000), InvalidOperationException);
        Tests::ForwardOnlyByteStream forwardShort({1, 0});
        EXPECT_THROW(SoundData(forwardShort, 4, 1, 8000), InvalidOperationException);
        // A huge count against a short seekable stream fails before the samples are allocated.
        std::istringstream tiny(std::string("\x01\x00", 2));
        // 0x7FFFFFFC is divisible by 4, so it passes the stereo byte count check and the failure
        // has to come from the stream's length.
        EXPECT_THROW(SoundData(tiny, 0x7FFFFFFC, 2, 8000), InvalidOperationException);
    }

    TEST(SoundDataTest, ConvertToMonoAveragesTowardZero)
    {
        // The pairs probe rounding and range. -3 / 2 gives -1 where rounding down would give -2,
        // and 3 / 2 gives 1. The sums 65534 and -65535 do not fit in 16 bits, so they must be
        // formed in a wider type to give 32767 and -32767.
        const std::int16_t samples[] = {-3, 0, 3, 0, 32767, 32767, -32768, -32767};
        SoundData sound(samples, 0, 8, 2, 22050);
        sound.ConvertToMono();
        EXPECT_EQ(sound.ChannelsCount, 1);
        EXPECT_EQ(sound.Data, (std::vector<std::int16_t>{-1, 1, 32767, -32767}));
        // A sound that is already mono is refused, and its four samples must stay as they are.
        EXPECT_THROW(sound.ConvertToMono(), InvalidOperationException);
        EXPECT_EQ(sound.Data.size(), 4u);
    }

    TEST(SoundDataTest, DispatchesByExtensionAndSignature)
    {
        // Case does not matter, but the leading dot does: "wav" without it is refused below.
        EXPECT_EQ(SoundData::FormatFromExtension(".WAV"), SoundFileFormat::Wav);
        EXPECT_EQ(SoundData::FormatFromExtension(".Ogg"), SoundFileFormat::Ogg);
        EXPECT_THROW(SoundData::FormatFromExtension(".mp3"), InvalidOperationException);
        EXPECT_THROW(SoundData::FormatFromExtension("wav"), InvalidOperationException);

        auto wav = std::make_shared<SoundData>(std::vector<std::int16_t>{1, 2, 3}, 0, 3, 1, 8000);
        std::ostringstream out;
        SoundData::Save(wav, out, SoundFileFormat::Wav);
        // The refused saves go to the same stream, and its bytes must still load as the three
        // samples further down.
        EXPECT_THROW(SoundData::Save(wav, out, SoundFileFormat::Ogg), InvalidOperationException);
        EXPECT_THROW(SoundData::Save(wav, out, static_cast<SoundFileFormat>(7)), InvalidOperationException);
        EXPECT_THROW(SoundData::Save(nullptr, out, SoundFileFormat::Wav), ArgumentNullException);
        std::string wavBytes = out.str();

        auto ogg = Tests::EncodeOgg(Tests::SineSamples(3000, 1, 8000, 440), 1, 8000);
        MemoryReadStream oggStream(ogg);
        // The same stream is loaded later without a seek, so detection must put the read position
        // back.
        EXPECT_EQ(SoundData::DetectFormat(oggStream), SoundFileFormat::Ogg);
        std::istringstream wavStream(wavBytes);
        EXPECT_EQ(SoundData::DetectFormat(wavStream), SoundFileFormat::Wav);
        EXPECT_EQ(wavStream.tellg(), 0);
        std::istringstream junk("not a sound file at all");
        EXPECT_THROW(SoundData::DetectFormat(junk), InvalidOperationException);
        EXPECT_THROW(SoundData::Load(junk), InvalidOperationException);
        // An explicit format outside the enumeration is refused as well, so the cast value cannot
        // fall through to a codec.
        EXPECT_THROW(SoundData::Load(junk, static_cast<SoundFileFormat>(2)), InvalidOperationException);

        EXPECT_EQ(SoundData::Load(wavStream)->Data, wav->Data);
        EXPECT_EQ(SoundData::Load(oggStream)->Data.size(), 3000u);

        // Streams that cannot seek are detected and loaded all the same.
        Tests::ForwardOnlyByteStream forwardWav(std::vector<std::uint8_t>(wavBytes.begin(), wavBytes.end()));
        EXPECT_EQ(SoundData::Load(forwardWav)->Data, wav->Data);
        auto forwardSource = SoundData::OpenStream(std::make_unique<Tests::ForwardOnlyByteStream>(ogg));
        // The source reports decoded bytes, not the size of the Ogg file: 3000 mono samples of 2
        // bytes make 6000. The three Wav samples below make 6.
        EXPECT_EQ(forwardSource->BytesCount(), 6000);
        auto wavSource = SoundData::OpenStream(std::make_unique<Tests::ForwardOnlyByteStream>(
            std::vector<std::uint8_t>(wavBytes.begin(), wavBytes.end())));
        EXPECT_EQ(wavSource->BytesCount(), 6);
    }

    TEST(SoundDataTest, PathOverloadsUseStorageFiles)
    {
        Tests::TempFolder user;
        // Set before the first data: path is used, so that the files land in the temporary folder.
        setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
        FileStorage::CreateDirectory("data:");
        auto sound = std::make_shared<SoundData>(std::vector<std::int16_t>{4, -4, 5, -5}, 0, 4, 2, 32000);
        SoundData::Save(sound, "data:a.wav", SoundFileFormat::Wav);
        // The Wav header takes 44 bytes and the four samples 8, which makes 52.
        EXPECT_EQ(FileStorage::GetFileSize("data:a.wav"), 52);
        EXPECT_EQ(SoundData::Load("data:a.wav")->Data, sound->Data);
        EXPECT_EQ(SoundData::Load("data:a.wav", SoundFileFormat::Wav)->SamplingFrequency, 32000);
        auto source = SoundData::OpenStream("data:a.wav");
        std::vector<std::uint8_t> buffer(8);
        EXPECT_EQ(source->Read(buffer, 0, 8), 8);
        EXPECT_THROW(SoundData::Load("data:missing.wav"), FileNotFoundException);
        // The named format wins over the content: a Wav file opened as Ogg is a damaged Ogg file.
        EXPECT_THROW(SoundData::OpenStream("data:a.wav", SoundFileFormat::Ogg), FormatException);
        // Releases the streaming source before the environment that its path was resolved in goes
        // away.
        source.reset();
        unsetenv("XDG_DATA_HOME");
    }
} // namespace SoundDataTests
