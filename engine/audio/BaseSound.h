#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Engine
{
    enum class SoundState : int
    {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
        Disposed = 3,
    };

    // A playable sound: one OpenAL source (none when audio is unavailable), its volume, pitch and pan,
    // and the play/pause/stop/dispose state machine under the sound's lock. A sound is registered with
    // the Mixer from construction to disposal; its owner keeps it alive until then.
    class BaseSound
    {
    public:
        virtual ~BaseSound();
        BaseSound(const BaseSound&) = delete;
        BaseSound& operator=(const BaseSound&) = delete;

        float Volume() const { return volume; }
        // Saturated to 0..1.
        void Volume(float value);
        float Pitch() const { return pitch; }
        // Clamped to 0.5..2.
        void Pitch(float value);
        float Pan() const { return pan; }
        // Clamped to -1..1; ignored unless the sound has one channel.
        void Pan(float value);
        bool IsLooping() const { return isLooping.load(std::memory_order_relaxed); }
        // Takes effect only while the sound is stopped.
        void IsLooping(bool value);
        bool DisposeOnStop() const { return disposeOnStop.load(std::memory_order_relaxed); }
        // Takes effect only while the sound is stopped.
        void DisposeOnStop(bool value);

        SoundState State() const { return state.load(std::memory_order_relaxed); }
        void State(SoundState value) { state.store(value, std::memory_order_relaxed); }
        int ChannelsCount() const { return channelsCount; }
        void ChannelsCount(int value) { channelsCount = value; }
        int SamplingFrequency() const { return samplingFrequency; }
        void SamplingFrequency(int value) { samplingFrequency = value; }
        // The OpenAL source name; 0 when there is none.
        std::uint32_t Source() const { return source.load(std::memory_order_relaxed); }

        void Play();
        void Pause();
        void Stop();
        virtual void Dispose();

    protected:
        BaseSound();

        virtual void InternalDispose();
        virtual void InternalStop() = 0;
        virtual void InternalPause() = 0;
        virtual void InternalPlay() = 0;

        std::recursive_mutex& Lock() { return lock; }

    private:
        std::recursive_mutex lock;
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        std::atomic<bool> isLooping{false};
        std::atomic<bool> disposeOnStop{false};
        std::atomic<SoundState> state{SoundState::Stopped};
        int channelsCount = 0;
        int samplingFrequency = 0;
        std::atomic<std::uint32_t> source{0};
    };
}
