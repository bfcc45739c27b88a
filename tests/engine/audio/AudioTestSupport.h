/*
 * Starts the mixer for audio tests, runs frames on demand and supplies PCM data whose use can be
 * counted. A test calls EnsureAudio first if it needs a device, then lets PumpUntil drive the
 * dispatcher and the mixer on its own thread. CountingSource writes to counters held by a
 * shared_ptr, so a test can still read them after the sound that owned the source is gone.
 */
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/platform/Dispatcher.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace Tests
{
    // Opens the OpenAL Soft device once per process (the null output in the test environment).
    inline void EnsureAudio()
    {
        // The static's initializer runs once per process, so a test that shuts the mixer down must
        // initialize it again itself; another call here will not.
        static bool done = [] {
            Engine::Dispatcher::Initialize();
            Engine::Mixer::Initialize();
            std::atexit(Engine::Mixer::Shutdown);
            return true;
        }();
        (void)done;
    }

    // Runs frames (queued main-thread actions and the mixer poll) until the condition holds or the
    // time is up; answers the condition.
    inline bool PumpUntil(const std::function<bool()>& condition, double seconds = 10.0)
    {
        // The steady clock keeps the time limit right if the system time is changed meanwhile.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            Engine::Dispatcher::BeforeFrame();
            Engine::Mixer::Update();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asks once more after the deadline, so a condition that came true during the last sleep
        // still counts.
        return condition();
    }

    // A PCM source in memory that counts what the sound asks of it.
    class CountingSource : public Engine::StreamingSource
    {
    public:
        // The counters are atomic so that a test can read them while another thread uses the
        // source.
        struct Counters
        {
            std::atomic<std::int64_t> bytesRead{0};
            std::atomic<int> reads{0};
            std::atomic<int> rewinds{0};
            std::atomic<int> disposals{0};
        };

        CountingSource(int channels, int frequency, int frames, std::shared_ptr<Counters> counters)
            : channels(channels), frequency(frequency), counters(std::move(counters))
        {
            // Two bytes per 16-bit sample: 1000 stereo frames take 4000 bytes.
            pcm.resize(static_cast<std::size_t>(frames) * channels * 2);
            for (std::size_t i = 0; i < pcm.size() / 2; ++i)
            {
                auto v = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
                // The low byte goes first, whatever the machine's byte order: sample 1 is 399, or
                // 0x018F, stored as 8F 01.
                pcm[2 * i] = static_cast<std::uint8_t>(v);
                pcm[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
            }
        }

        // Claims bytes but never delivers any.
        bool deliversNothing = false;

        int Read(std::span<std::uint8_t> buffer, int offset, int count) override
        {
            // Counted before the early return, so attempts that deliver nothing show up too.
            ++counters->reads;
            if (deliversNothing)
                return 0;
            std::int64_t left = static_cast<std::int64_t>(pcm.size()) - position;
            // The last read may be short: with 4000 bytes, position 3000 and a count of 2048 it
            // gives 1000, and the next one gives 0.
            int n = static_cast<int>(std::min<std::int64_t>(count, left));
            std::memcpy(buffer.data() + offset, pcm.data() + position, static_cast<std::size_t>(n));
            position += n;
            counters->bytesRead += n;
            return n;
        }
        void Dispose() override { ++counters->disposals; }
        std::int64_t BytesCount() const override { return static_cast<std::int64_t>(pcm.size()); }
        // Bytes become frames: byte 400 of stereo data is frame 100.
        std::int64_t Position() const override { return position / 2 / channels; }
        void Position(std::int64_t frames) override
        {
            // Only a seek to the very start counts as a rewind.
            if (frames == 0)
                ++counters->rewinds;
            position = frames * 2 * channels;
        }
        int SamplingFrequency() const override { return frequency; }
        int ChannelsCount() const override { return channels; }
        std::unique_ptr<StreamingSource> Duplicate() override { return nullptr; }

    private:
        int channels;
        int frequency;
        std::shared_ptr<Counters> counters;
        std::vector<std::uint8_t> pcm;
        std::int64_t position = 0;
    };
}
