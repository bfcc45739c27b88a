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
    //
    // Any thread may dispose a sound, also while another thread uses it: disposal holds the Mixer's
    // registry lock and then the sound's lock, so it waits for a running play, pause, stop or
    // setting change and for the mixer's calls, releases the source exactly once, and a second
    // disposal waits for the first and then does nothing. Destroying the sound disposes it.
    class BaseSound
    {
    public:
        virtual ~BaseSound();
        BaseSound(const BaseSound&) = delete;
        BaseSound& operator=(const BaseSound&) = delete;

        float Volume() const { return volume; }
        // Saturated to 0..1. The three settings change under the sound's lock.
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
        // stoppedByMixer: the Mixer's poll stops the sound once OpenAL has played its source to the
        // end (buffer sounds; a streamed sound detects its own end).
        explicit BaseSound(bool stoppedByMixer);

        // The Mixer's registry lock, taken before the sound's lock by anything that disposes.
        static std::recursive_mutex& RegistryLock();

        virtual void InternalDispose();
        virtual void InternalStop() = 0;
        virtual void InternalPause() = 0;
        virtual void InternalPlay() = 0;

        std::recursive_mutex& Lock() { return lock; }

    private:
        friend class Mixer;
        // For the Mixer's poll: a playing sound that the mixer stops, whose source OpenAL has played
        // to the end. Read under the sound's lock, so that the source is not released meanwhile.
        bool HasFinishedPlaying();

        const bool stoppedByMixer;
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
        // The device generation the source was made in: once that device has closed, the source
        // went with its context and must not be released again.
        int sourceGeneration = 0;
    };
}
