#include "engine/audio/Mixer.h"
#include "engine/audio/StreamingSound.h"
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <sstream>

namespace StreamingSoundTests
{
    using namespace Engine;

    namespace
    {
        using Counters = Tests::CountingSource::Counters;

        class StreamingSoundTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Tests::EnsureAudio();
                ASSERT_TRUE(Mixer::IsAvailable());
            }
        };

        // No buffer names are alive: OpenAL Soft hands out small consecutive names.
        bool NoBuffersAlive()
        {
            for (ALuint name = 1; name < 200; ++name)
                if (alIsBuffer(name))
                    return false;
            return true;
        }
    } // namespace

    TEST(StreamingSoundSizes, ChunkAndWaitFollowTheBufferDuration)
    {
        struct Case
        {
            int channels, frequency;
            float duration;
            int chunk, wait;
        };
        for (auto c : {Case{2, 44100, 0.5f, 29400, 83}, Case{1, 8000, 0.01f, 52, 1}, Case{1, 22050, 10.0f, 147000, 100},
                       Case{2, 44100, 1.0f, 58800, 100}})
        {
            EXPECT_EQ(StreamingSound::GetChunkSize(c.channels, c.frequency, c.duration), c.chunk) << c.duration;
            EXPECT_EQ(StreamingSound::GetWaitInterval(c.duration), c.wait) << c.duration;
        }
    }

    TEST_F(StreamingSoundTest, RefillsToTheEndThenStopsOnTheMainThread)
    {
        auto counters = std::make_shared<Counters>();
        // 0.3 s of stereo at 22050 Hz in buffers of 0.05 s.
        StreamingSound sound(std::make_unique<Tests::CountingSource>(2, 22050, 6615, counters), 1.0f, 1.0f, 0.0f, false,
                             false, 0.15f);
        EXPECT_EQ(sound.BufferDuration(), 0.15f);
        sound.Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return sound.State() == SoundState::Stopped; }));
        EXPECT_EQ(counters->bytesRead.load(), 6615 * 4);
        EXPECT_GE(counters->reads.load(), 6);
        EXPECT_GE(counters->rewinds.load(), 1);

        // Play again: the stream starts over from the beginning.
        sound.Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return counters->bytesRead.load() >= 2 * 6615 * 4; }));
        sound.Stop();
        EXPECT_EQ(sound.GetStreamingSource()->Position(), 0);
        sound.Dispose();
        EXPECT_EQ(counters->disposals.load(), 1);
        EXPECT_EQ(sound.GetStreamingSource(), nullptr);
        EXPECT_TRUE(NoBuffersAlive());
    }

    TEST_F(StreamingSoundTest, PlaysAWavFileAndDisposesOnStop)
    {
        std::vector<std::int16_t> samples(8000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>((i * 500) % 30000);
        auto data = std::make_shared<SoundData>(samples, 0, 8000, 1, 32000);
        std::ostringstream out;
        Wav::Save(data, out);
        auto text = out.str();
        auto source = SoundData::OpenStream(
            std::make_unique<MemoryReadStream>(std::vector<std::uint8_t>(text.begin(), text.end())));
        auto sound = std::make_unique<StreamingSound>(std::move(source), 1.0f, 1.0f, -0.5f, false, true, 0.1f);
        EXPECT_EQ(sound->Pan(), -0.5f);
        sound->Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return sound->State() == SoundState::Disposed; }));
        EXPECT_EQ(sound->Source(), 0u);
        EXPECT_EQ(Mixer::SoundsCount(), 0);
    }

    TEST_F(StreamingSoundTest, LoopingStreamWrapsWithoutEnding)
    {
        auto counters = std::make_shared<Counters>();
        // 1000 frames is not a multiple of the chunk (441 frames).
        StreamingSound sound(std::make_unique<Tests::CountingSource>(1, 44100, 1000, counters), 1.0f, 1.0f, 0.0f, true,
                             false, 0.03f);
        sound.Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return counters->bytesRead.load() > 6 * 2000; }));
        EXPECT_EQ(sound.State(), SoundState::Playing);
        EXPECT_GE(counters->rewinds.load(), 5);
    }

    TEST_F(StreamingSoundTest, LoopingSourceThatYieldsNothingStopsInsteadOfSpinning)
    {
        auto counters = std::make_shared<Counters>();
        auto source = std::make_unique<Tests::CountingSource>(1, 8000, 1000, counters);
        source->deliversNothing = true;
        StreamingSound sound(std::move(source), 1.0f, 1.0f, 0.0f, true, false, 0.1f);
        sound.Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return sound.State() == SoundState::Stopped; }));
        // One read, one rewind, one more read: then the step gives up.
        EXPECT_LE(counters->reads.load(), 4);
    }

    TEST_F(StreamingSoundTest, WorkerErrorReleasesBuffersAndSurfacesAtDisposal)
    {
        auto counters = std::make_shared<Counters>();
        auto sound = std::make_unique<StreamingSound>(
            std::make_unique<Tests::CountingSource>(2, 22050, 40000, counters), 1.0f, 1.0f, 0.0f, false, false, 0.3f);
        sound->Play();
        ASSERT_TRUE(Tests::PumpUntil([&] { return counters->reads.load() >= 3; }));
        // The source vanishes behind the sound's back: the worker's next OpenAL call fails.
        ALuint name = sound->Source();
        alDeleteSources(1, &name);
        Tests::PumpUntil([] { return false; }, 0.3);
        EXPECT_TRUE(NoBuffersAlive());
        EXPECT_THROW(sound->Dispose(), InvalidOperationException);
        EXPECT_EQ(sound->State(), SoundState::Disposed);
        EXPECT_EQ(sound->Source(), 0u);
        EXPECT_EQ(counters->disposals.load(), 1);
        EXPECT_EQ(Mixer::SoundsCount(), 0);
        EXPECT_NO_THROW(sound->Dispose());
    }

    TEST_F(StreamingSoundTest, RefusesSourcesItCannotPlay)
    {
        auto counters = std::make_shared<Counters>();
        EXPECT_THROW(StreamingSound(std::make_unique<Tests::CountingSource>(3, 22050, 10, counters)),
                     InvalidOperationException);
        EXPECT_THROW(StreamingSound(std::make_unique<Tests::CountingSource>(1, 96000, 10, counters)),
                     InvalidOperationException);
        EXPECT_THROW(StreamingSound(nullptr), ArgumentNullException);
        EXPECT_EQ(Mixer::SoundsCount(), 0);
        StreamingSound clamped(std::make_unique<Tests::CountingSource>(1, 8000, 10, counters), 1, 1, 0, false, false,
                               60.0f);
        EXPECT_EQ(clamped.BufferDuration(), 10.0f);
        StreamingSound tiny(std::make_unique<Tests::CountingSource>(1, 8000, 10, counters), 1, 1, 0, false, false,
                            0.0f);
        EXPECT_EQ(tiny.BufferDuration(), 0.01f);
    }
} // namespace StreamingSoundTests
