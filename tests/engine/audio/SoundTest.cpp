/*
 * Checks sounds, buffers and the mixer on a real OpenAL Soft context, comparing the state the
 * engine reports with what OpenAL says of the same source or buffer. The tests share one mixer in
 * a process, so exact sound counts hold only if earlier tests left no sounds registered, and a
 * changed global setting has to be put back. Tests that wait for playback run frames through
 * PumpUntil.
 */
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/core/Exceptions.h"
#include "engine/media/data/MemoryReadStream.h"
#include "engine/media/data/SoundData.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <sstream>

namespace SoundTests
{
    using namespace Engine;

    namespace
    {
        // Makes a 16-bit buffer with a rising pattern that wraps below 20000. The length is given
        // in frames, so the sample count is frames times channels; at the default rate 44100 mono
        // frames last two seconds, long enough for a sound to be still playing when its state is
        // checked.
        std::shared_ptr<SoundBuffer> ToneBuffer(int channels, int frames, int frequency = 22050)
        {
            std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * channels);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>((i * 97) % 20000);
            return std::make_shared<SoundBuffer>(samples, 0, static_cast<int>(samples.size()), channels, frequency);
        }

        int SourceState(const BaseSound& sound)
        {
            // Zero is none of OpenAL's source states, so a query that fails cannot pass for a
            // match.
            int state = 0;
            alGetSourcei(sound.Source(), AL_SOURCE_STATE, &state);
            return state;
        }

        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a device.
        class SoundTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Tests::EnsureAudio();
                ASSERT_TRUE(Mixer::IsAvailable()) << "the null output of OpenAL Soft should open";
            }
        };
    } // namespace

    TEST_F(SoundTest, MixerDescribesTheDevice)
    {
        EXPECT_NE(Mixer::DeviceInfo().find("OpenAL Soft"), std::string::npos) << Mixer::DeviceInfo();
        // Volumes above 1 are cut to 1, so 1.7 reads back as 1.0.
        Mixer::MasterVolume(1.7f);
        EXPECT_EQ(Mixer::MasterVolume(), 1.0f);
        // The master volume is the gain of the OpenAL listener; 0.25 is exact in binary, which
        // allows comparing for equality.
        Mixer::MasterVolume(0.25f);
        float gain = 0;
        alGetListenerf(AL_GAIN, &gain);
        EXPECT_EQ(gain, 0.25f);
        // Restores full volume for the tests that follow in this process.
        Mixer::MasterVolume(1.0f);
    }

    TEST_F(SoundTest, BufferValidatesAndCountsFrames)
    {
        const std::int16_t samples[8] = {};
        const std::uint8_t bytes[8] = {};
        // The count argument is in elements of the span, the result in frames: 8 shorts in stereo
        // are 4 frames, but 8 bytes are only 4 samples, hence 2 frames.
        EXPECT_EQ(SoundBuffer(std::span(samples), 0, 8, 2, 44100).SamplesCount(), 4);
        EXPECT_EQ(SoundBuffer(std::span(bytes), 0, 8, 2, 44100).SamplesCount(), 2);
        // A stereo frame takes 4 bytes, so a single byte does not make up one.
        EXPECT_THROW(SoundBuffer(std::span(bytes), 0, 1, 2, 44100), InvalidOperationException);
        EXPECT_THROW(SoundBuffer(std::span(bytes), 0, 8, 0, 44100), ArgumentOutOfRangeException);
        EXPECT_THROW(SoundBuffer(std::span(bytes), 0, 8, 3, 44100), ArgumentOutOfRangeException);
        // Both ends of the range from 8000 to 48000 Hz are allowed; one step outside either end
        // throws.
        EXPECT_THROW(SoundBuffer(std::span(bytes), 0, 8, 1, 7999), ArgumentOutOfRangeException);
        EXPECT_THROW(SoundBuffer(std::span(bytes), 0, 8, 1, 48001), ArgumentOutOfRangeException);
        EXPECT_NO_THROW(SoundBuffer(std::span(bytes), 0, 8, 1, 8000));
        EXPECT_NO_THROW(SoundBuffer(std::span(bytes), 0, 8, 1, 48000));
        EXPECT_THROW(SoundBuffer(std::span<const std::uint8_t>(), 0, 8, 1, 8000), ArgumentNullException);

        const std::int16_t six[6] = {1, 2, 3, 4, 5, 6};
        // Five samples from index 2 would end at 7, past the six there are.
        EXPECT_THROW(SoundBuffer(std::span(six), 2, 5, 1, 8000), ArgumentOutOfRangeException);
        EXPECT_THROW(SoundBuffer(std::span(six), -1, 2, 1, 8000), ArgumentOutOfRangeException);
        // A valid range that starts inside the data: five samples from index 1 are 10 bytes, which
        // is the size OpenAL must report.
        SoundBuffer tail(std::span{six}, 1, 5, 1, 8000);
        ASSERT_NE(tail.ALBuffer(), 0u);
        int size = 0;
        alGetBufferi(tail.ALBuffer(), AL_SIZE, &size);
        EXPECT_EQ(size, 10);

        std::istringstream shortStream(std::string(6, '\0'));
        // The stream holds 6 bytes where 8 are asked for; running short throws rather than giving
        // a shorter buffer.
        EXPECT_THROW(SoundBuffer(shortStream, 8, 1, 8000), InvalidOperationException);
        std::istringstream stream(std::string(8, '\0'));
        EXPECT_EQ(SoundBuffer(stream, 8, 1, 8000).SamplesCount(), 4);

        // 400 bytes of 16-bit stereo at 4 bytes per frame give the 100 frames expected below.
        SoundData data(2, 11025, 400);
        auto loaded = SoundBuffer::Load(data);
        EXPECT_EQ(loaded->SamplesCount(), 100);
        EXPECT_EQ(loaded->ChannelsCount(), 2);
        EXPECT_EQ(loaded->SamplingFrequency(), 11025);
    }

    TEST_F(SoundTest, OneShotPlaysToTheEndAndReleasesItsBuffer)
    {
        auto buffer = ToneBuffer(1, 2205); // a tenth of a second
        // The last argument makes the sound dispose itself once it has played to its end.
        auto sound = std::make_unique<Sound>(buffer, 0.5f, 1.0f, 0.0f, false, true);
        EXPECT_EQ(Mixer::SoundsCount(), 1);
        EXPECT_EQ(buffer->UseCount(), 1);
        // A buffer refuses disposal while a sound uses it, and must stay usable after the refusal,
        // as the sound plays from it next.
        EXPECT_THROW(buffer->Dispose(), InvalidOperationException);
        sound->Play();
        EXPECT_EQ(sound->State(), SoundState::Playing);
        EXPECT_EQ(SourceState(*sound), AL_PLAYING);
        // The end of playback is noticed by the mixer's poll, so frames have to run for the state
        // to change; the default ten seconds only bound the wait.
        ASSERT_TRUE(Tests::PumpUntil([&] { return sound->State() == SoundState::Disposed; }));
        EXPECT_EQ(sound->Source(), 0u);
        EXPECT_EQ(sound->Buffer(), nullptr);
        EXPECT_EQ(buffer->UseCount(), 0);
        EXPECT_EQ(Mixer::SoundsCount(), 0);
        // The name is saved first because disposal sets it to 0, and OpenAL must still be asked
        // whether that buffer is gone.
        auto name = buffer->ALBuffer();
        buffer->Dispose();
        EXPECT_EQ(buffer->ALBuffer(), 0u);
        EXPECT_FALSE(alIsBuffer(name));
        buffer->Dispose();
    }

    TEST_F(SoundTest, StateMachineAndSourceSettings)
    {
        auto buffer = ToneBuffer(1, 44100);
        // Volume 1.5 and pitch 0.1 lie outside their limits and are cut to 1.0 and 0.5. The pan of
        // 0.7 becomes the x position of the source.
        Sound sound(buffer, 1.5f, 0.1f, 0.7f);
        float gain = 0, pitch = 0, position[3] = {};
        alGetSourcef(sound.Source(), AL_GAIN, &gain);
        alGetSourcef(sound.Source(), AL_PITCH, &pitch);
        alGetSourcefv(sound.Source(), AL_POSITION, position);
        EXPECT_EQ(sound.Volume(), 1.0f);
        EXPECT_EQ(gain, 1.0f);
        EXPECT_EQ(pitch, 0.5f);
        EXPECT_EQ(position[0], 0.7f);
        EXPECT_EQ(position[2], -0.1f);
        // The opposite limits: volume goes no lower than 0 and pitch no higher than 2.
        sound.Volume(-2.0f);
        sound.Pitch(3.0f);
        EXPECT_EQ(sound.Volume(), 0.0f);
        EXPECT_EQ(sound.Pitch(), 2.0f);

        // Pausing a sound that has not been played does not make it Paused; only a playing sound
        // can be.
        sound.Pause();
        EXPECT_EQ(sound.State(), SoundState::Stopped);
        sound.Stop();
        EXPECT_EQ(sound.State(), SoundState::Stopped);
        sound.Play();
        sound.Play();
        EXPECT_EQ(SourceState(sound), AL_PLAYING);
        sound.IsLooping(true); // ignored while playing
        EXPECT_FALSE(sound.IsLooping());
        sound.Pause();
        EXPECT_EQ(sound.State(), SoundState::Paused);
        EXPECT_EQ(SourceState(sound), AL_PAUSED);
        sound.Stop();
        EXPECT_EQ(sound.State(), SoundState::Stopped);
        // After Stop the source is in its initial state, not AL_STOPPED, so it is rewound as well
        // as halted.
        EXPECT_EQ(SourceState(sound), AL_INITIAL);
        sound.Dispose();
        // Disposal can be repeated, and it is final: the Play below does not bring the sound back.
        sound.Dispose();
        EXPECT_EQ(sound.State(), SoundState::Disposed);
        sound.Play();
        EXPECT_EQ(sound.State(), SoundState::Disposed);

        auto stereo = ToneBuffer(2, 1000);
        // OpenAL does not place multi-channel buffers in space, so the pan of a stereo sound stays
        // 0 whatever is asked.
        Sound wide(stereo, 1.0f, 1.0f, 0.7f);
        EXPECT_EQ(wide.Pan(), 0.0f);
        alGetSourcefv(wide.Source(), AL_POSITION, position);
        EXPECT_EQ(position[0], 0.0f);
        EXPECT_THROW(Sound(nullptr), ArgumentNullException);
        // Only the stereo sound is counted: the first was disposed, and the constructor that threw
        // left nothing registered.
        EXPECT_EQ(Mixer::SoundsCount(), 1);
    }

    TEST_F(SoundTest, LoopingSoundOutlastsItsBuffer)
    {
        auto buffer = ToneBuffer(1, 441); // 20 ms
        Sound sound(buffer, 1.0f, 1.0f, 0.0f, true);
        sound.Play();
        int looping = 0;
        alGetSourcei(sound.Source(), AL_LOOPING, &looping);
        EXPECT_EQ(looping, AL_TRUE);
        // The condition is never true, so this just runs frames for 0.2 s, about ten lengths of
        // the buffer; without looping the sound would have ended.
        Tests::PumpUntil([] { return false; }, 0.2);
        EXPECT_EQ(sound.State(), SoundState::Playing);
        EXPECT_EQ(SourceState(sound), AL_PLAYING);
        sound.Stop();
    }

    TEST_F(SoundTest, BufferSharedByTwoSoundsIsReleasedAfterBoth)
    {
        auto buffer = ToneBuffer(2, 500);
        auto a = std::make_unique<Sound>(buffer);
        auto b = std::make_unique<Sound>(buffer);
        EXPECT_EQ(buffer->UseCount(), 2);
        // Destroying a sound gives up its use of the buffer just as Dispose does, but the second
        // sound still holds it.
        a.reset();
        EXPECT_THROW(buffer->Dispose(), InvalidOperationException);
        b->Dispose();
        EXPECT_NO_THROW(buffer->Dispose());
    }

    TEST_F(SoundTest, PauseAllResumesExactlyThePlayingSounds)
    {
        auto buffer = ToneBuffer(1, 44100);
        Sound playing(buffer), paused(buffer), stopped(buffer);
        playing.Play();
        paused.Play();
        paused.Pause();
        // Pauses what is playing and must leave the other two alone, so that ResumeAll does not
        // start a sound paused or stopped on its own account.
        Mixer::PauseAll();
        EXPECT_EQ(playing.State(), SoundState::Paused);
        Mixer::ResumeAll();
        EXPECT_EQ(playing.State(), SoundState::Playing);
        EXPECT_EQ(paused.State(), SoundState::Paused);
        EXPECT_EQ(stopped.State(), SoundState::Stopped);
        // A sound that ResumeAll has restarted is started by the next ResumeAll too, even though
        // its own Pause stopped it in between.
        playing.Pause();
        Mixer::ResumeAll();
        EXPECT_EQ(playing.State(), SoundState::Playing);
        EXPECT_EQ(SourceState(playing), AL_PLAYING);
    }

    TEST_F(SoundTest, ASoundOutlivingItsDeviceIsDisposedWithoutError)
    {
        // A world's sounds can still be held when the device closes (the window goes first); their
        // sources went with the device's context.
        auto buffer = ToneBuffer(1, 44100);
        // Held by pointer so that its destructor can run at a chosen moment, after the device has
        // closed and the sound was disposed.
        auto sound = std::make_unique<Sound>(buffer);
        sound->Play();
        Mixer::Shutdown();
        EXPECT_NO_THROW(sound->Dispose());
        EXPECT_EQ(sound->Source(), 0u);
        sound.reset();
        // A device opened again makes and releases sources of its own.
        Mixer::Initialize();
        // The mixer has to be running again for the tests that come later too, since EnsureAudio
        // will not initialize it a second time.
        ASSERT_TRUE(Mixer::IsAvailable());
        Sound again(ToneBuffer(1, 1000));
        EXPECT_NE(again.Source(), 0u);
        EXPECT_NO_THROW(again.Dispose());
    }
} // namespace SoundTests
