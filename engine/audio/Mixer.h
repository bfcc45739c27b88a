#pragma once

#include "engine/core/Event.h"

#include <mutex>
#include <optional>
#include <string>

namespace Engine
{
    class BaseSound;

    // Owns the one OpenAL device and context, the master volume (the listener gain) and the registry
    // of live sounds. When no device opens, IsAvailable stays false and every sound plays silently.
    //
    // Sounds may be disposed on any thread. The registry lock is held while the mixer calls sounds
    // (PauseAll, ResumeAll, Update) and through every disposal, so a sound is never disposed, or
    // destroyed, in the middle of a mixer call, and two disposals of one sound never overlap. Lock
    // order: the registry lock, then a sound's lock. The registry lock is recursive, so that a sound
    // that the mixer's own Stop disposes unregisters on the same thread.
    class Mixer
    {
    public:
        // Opens the default device and makes its context current; never throws (a failure is logged).
        // When a device was open before in this process, DeviceReset is raised once the new one is
        // available, so that cached buffers can be uploaded again.
        static void Initialize();
        // Releases the context and the device; live sounds are not touched. Audio is unavailable
        // afterwards, and buffers uploaded to the closed device are no longer used (see Generation).
        static void Shutdown();

        static bool IsAvailable();
        // Counts the devices opened so far; buffers remember the one they were uploaded to.
        static int Generation();
        static Event<> DeviceReset;
        // The OpenAL vendor, renderer and version; empty until Initialize.
        static std::string DeviceInfo();

        static float MasterVolume();
        // Saturated to 0..1; a change is passed to SetListenerGain.
        static void MasterVolume(float value);
        static void SetListenerGain(float gain);

        // Pauses every playing sound, and later plays exactly those again.
        static void PauseAll();
        static void ResumeAll();
        // Once a frame: buffer sounds that OpenAL reports finished are stopped (and disposed when
        // they dispose on stop).
        static void Update();

        // InvalidOperationException named after the pending error code, if any.
        static void CheckALError();
        static void CheckALCError(void* device);
        // The InvalidOperationException of CheckALError for a code already read.
        [[noreturn]] static void ThrowALError(int code);

        static void AddSound(BaseSound* sound);
        static void RemoveSound(BaseSound* sound);
        static int SoundsCount();

        static std::optional<std::string> GetString(int param);

    private:
        friend class BaseSound;
        static std::recursive_mutex& SoundsLock();
    };
}
