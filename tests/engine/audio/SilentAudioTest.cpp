/*
 * Runs the mixer, a buffer, a plain sound and a streamed one with no output device, checking that
 * their states and use counts still follow the calls. The work is done in a child process that
 * returns its number of failures as the exit code, so the test passes on zero.
 */
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/StreamingSound.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace SilentAudioTests
{
    using namespace Engine;

    namespace
    {
        // Runs in a fresh process where OpenAL Soft is given an output driver that does not exist.
        int RunWithoutDevice()
        {
            int failures = 0;
            // A failed check is printed and counted but does not stop the run, so one run shows
            // every failure.
            auto check = [&](bool ok, const char* what)
            {
                if (!ok)
                {
                    std::fprintf(stderr, "failed: %s\n", what);
                    ++failures;
                }
            };
            // Has to be set before the mixer is initialized, since OpenAL Soft picks its driver
            // from it; the 1 replaces a value already in the environment.
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            Dispatcher::Initialize();
            Mixer::Initialize();
            check(!Mixer::IsAvailable(), "audio unavailable");
            check(Mixer::DeviceInfo() == "OpenAL vendor: , renderer: , version: ",
                  "device info of the fixed texts alone");
            Mixer::MasterVolume(0.5f);
            check(Mixer::MasterVolume() == 0.5f, "master volume kept");

            const std::int16_t samples[200] = {};
            auto buffer = std::make_shared<SoundBuffer>(std::span(samples), 0, 200, 1, 8000);
            check(buffer->ALBuffer() == 0 && buffer->SamplesCount() == 200, "buffer without an OpenAL name");
            {
                // The volume of 2.0 is expected back as 1.0, so the limit applies without a source
                // too, while the pan of 0.5 is kept for this mono buffer.
                Sound sound(buffer, 2.0f, 1.0f, 0.5f, true, false);
                check(sound.Source() == 0 && sound.Volume() == 1.0f && sound.Pan() == 0.5f, "sound settings");
                sound.Play();
                check(sound.State() == SoundState::Playing, "play");
                sound.Pause();
                check(sound.State() == SoundState::Paused, "pause");
                Mixer::PauseAll();
                Mixer::Update();
                sound.Stop();
                check(sound.State() == SoundState::Stopped, "stop");
                sound.Dispose();
                // Disposing the sound must bring the use count to 0, because a buffer still in use
                // refuses to be disposed.
                check(sound.State() == SoundState::Disposed && buffer->UseCount() == 0, "dispose");
            }
            buffer->Dispose();

            auto counters = std::make_shared<Tests::CountingSource::Counters>();
            {
                // The sound takes over the source, while the test keeps the counters to look at
                // after the block.
                StreamingSound streamed(std::make_unique<Tests::CountingSource>(2, 44100, 1000, counters));
                streamed.Play();
                streamed.Pause();
                streamed.Play();
                streamed.Stop();
                check(streamed.State() == SoundState::Stopped, "streamed sound changes state");
                streamed.Dispose();
            }
            check(counters->reads == 0, "no worker reads without audio");
            check(counters->disposals == 1, "disposal disposes the source");
            // Both sounds must have left the mixer's registry by their own disposal, before
            // Shutdown could have any part in it.
            check(Mixer::SoundsCount() == 0, "registry empty");
            Mixer::Shutdown();
            return failures;
        }
    } // namespace

    TEST(SilentAudioDeathTest, EverySoundCallWorksWithoutADevice)
    {
        // The threadsafe style starts the test program anew for the child, so it does not inherit
        // a device that an earlier test opened, as a plain fork would.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(std::exit(RunWithoutDevice()), ::testing::ExitedWithCode(0), "");
    }
} // namespace SilentAudioTests
