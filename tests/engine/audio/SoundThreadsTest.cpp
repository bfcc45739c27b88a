#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/core/Exceptions.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace SoundThreadsTests
{
    using namespace Engine;

    // Sounds disposed and destroyed on other threads while the mixer works on them. The faults this
    // guards against (a sound destroyed between the mixer's check and its call, one source deleted
    // twice, a buffer's use count dropped twice) show as AddressSanitizer reports, OpenAL errors or a
    // wrong count.
    namespace
    {
        std::shared_ptr<SoundBuffer> ShortBuffer(int frames)
        {
            std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>((i * 131) % 16000);
            return std::make_shared<SoundBuffer>(samples, 0, frames, 1, 22050);
        }

        class SoundThreadsTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Tests::EnsureAudio();
                ASSERT_TRUE(Mixer::IsAvailable());
                baseline = Mixer::SoundsCount();
            }

            int baseline = 0;
        };
    } // namespace

    TEST_F(SoundThreadsTest, TwoDisposalsAtOnceReleaseTheSourceOnce)
    {
        auto buffer = ShortBuffer(2205);
        // OpenAL Soft gives 256 sources: a hundred at a time, a few times over.
        constexpr int Batch = 100;
        std::vector<std::unique_ptr<Sound>> sounds(Batch);
        std::atomic<int> failures{0};
        std::barrier meet(2, []() noexcept {});
        auto disposeAll = [&]
        {
            for (auto& sound : sounds)
            {
                meet.arrive_and_wait();
                try
                {
                    sound->Dispose();
                }
                catch (const std::exception&)
                {
                    ++failures;
                }
            }
        };
        for (int round = 0; round < 4; ++round)
        {
            for (auto& sound : sounds)
                sound = std::make_unique<Sound>(buffer);
            std::thread other(disposeAll);
            disposeAll();
            other.join();
            for (const auto& sound : sounds)
                EXPECT_EQ(sound->State(), SoundState::Disposed);
        }
        EXPECT_EQ(failures.load(), 0) << "a source was deleted twice";
        EXPECT_EQ(buffer->UseCount(), 0);
        EXPECT_EQ(Mixer::SoundsCount(), baseline);
        sounds.clear();
        EXPECT_NO_THROW(buffer->Dispose());
    }

    TEST_F(SoundThreadsTest, SoundsComeAndGoOnOtherThreadsWhileTheMixerCallsThem)
    {
        // A few milliseconds of sound: they end, and the mixer stops them, all the time.
        auto buffer = ShortBuffer(110);
        std::atomic<bool> running{true};
        std::atomic<int> failures{0};
        std::atomic<int> made{0};
        auto churn = [&](unsigned seed)
        {
            std::mt19937 random(seed);
            while (running.load())
            {
                try
                {
                    bool disposeOnStop = random() % 2 == 0;
                    auto sound = std::make_unique<Sound>(buffer, 1.0f, 1.0f, 0.0f, false, disposeOnStop);
                    sound->Play();
                    ++made;
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
                    switch (random() % 3)
                    {
                    case 0:
                        sound->Dispose();
                        break;
                    case 1:
                        sound->Volume(0.5f);
                        sound->Pause();
                        break;
                    default:
                        break;
                    }
                    // Destroyed here, disposed or not, whatever the mixer is doing with it.
                }
                catch (const std::exception&)
                {
                    ++failures;
                }
            }
        };
        std::vector<std::thread> threads;
        for (unsigned t = 0; t < 3; ++t)
            threads.emplace_back(churn, 17 + t);
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        int polls = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            Mixer::Update();
            if (++polls % 3 == 0)
            {
                Mixer::PauseAll();
                Mixer::ResumeAll();
            }
        }
        running = false;
        for (auto& thread : threads)
            thread.join();
        Mixer::Update();

        EXPECT_EQ(failures.load(), 0);
        EXPECT_GT(made.load(), 100);
        EXPECT_EQ(Mixer::SoundsCount(), baseline);
        EXPECT_EQ(buffer->UseCount(), 0);
        EXPECT_NO_THROW(buffer->Dispose());
    }
} // namespace SoundThreadsTests
