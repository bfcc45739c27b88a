/*
 * Opens and closes the audio device and keeps the registry of live sounds, which it pauses,
 * resumes and polls as a group. Initialize makes the context current and raises the generation, by
 * which a sound tells whether its source belongs to the present device. Sounds add themselves when
 * built and remove themselves when disposed, and the registry holds plain pointers without owning
 * them. Update has to be called repeatedly, as it is what stops buffer sounds that have played to
 * their end. The registry lock is recursive because a sound stopped from Update may dispose itself
 * and come back to RemoveSound on the same thread.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AL.h"
#include "engine/audio/ALC.h"
#include "engine/audio/BaseSound.h"
#include "engine/core/Exceptions.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Log.h"

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Engine
{
    namespace
    {
        struct MixerState
        {
            std::atomic<bool> isAvailable{false};
            // Counts successful openings: 0 until the first one, and unchanged by Shutdown or a
            // failed attempt.
            std::atomic<int> generation{0};
            std::mutex infoLock;
            std::string deviceInfo;
            std::atomic<float> masterVolume{1.0f};
            void* device = nullptr;
            void* context = nullptr;
            // The registry and the paused list, guarded by soundsLock.
            std::recursive_mutex soundsLock;
            std::unordered_set<BaseSound*> sounds;
            // The sounds the last PauseAll paused, less those disposed since.
            std::vector<BaseSound*> pausedSounds;
        };

        MixerState& MixerData()
        {
            // Built on first use, so a sound constructed during static initialization finds it
            // ready. As the sound's constructor calls in here, the state also outlives a sound
            // that is itself static.
            static MixerState state;
            return state;
        }

        std::string ALErrorName(int code)
        {
            switch (code)
            {
            case 0xA001: return "AL_INVALID_NAME";
            case 0xA002: return "AL_INVALID_ENUM";
            case 0xA003: return "AL_INVALID_VALUE";
            case 0xA004: return "AL_INVALID_OPERATION";
            case 0xA005: return "AL_OUT_OF_MEMORY";
            // Unknown codes are printed in decimal: 0xA006 gives "AL error 40966".
            default: return "AL error " + std::to_string(code);
            }
        }

        // Needs a table of its own because the same numbers mean other things for devices: 0xA003
        // is an invalid enum here but an invalid value in ALErrorName.
        std::string ALCErrorName(int code)
        {
            switch (code)
            {
            case 0xA001: return "ALC_INVALID_DEVICE";
            case 0xA002: return "ALC_INVALID_CONTEXT";
            case 0xA003: return "ALC_INVALID_ENUM";
            case 0xA004: return "ALC_INVALID_VALUE";
            case 0xA005: return "ALC_OUT_OF_MEMORY";
            default: return "ALC error " + std::to_string(code);
            }
        }
    }

    Event<> Mixer::DeviceReset;

    // A failure is logged and not thrown: isAvailable stays false and the game runs without sound.
    void Mixer::Initialize()
    {
        auto& s = MixerData();
        // Read before the increment below. The first success goes from 0 to 1 and is no reopening;
        // the next finds 1 and is.
        bool reopened = s.generation.load() > 0;
        try
        {
            s.device = ALC::OpenDevice(nullptr);
            CheckALCError(s.device);
            if (!s.device)
                throw InvalidOperationException("No audio device could be opened");
            s.context = ALC::CreateContext(s.device, nullptr);
            CheckALCError(s.device);
            if (!s.context)
                throw InvalidOperationException("No audio context could be created");
            ALC::MakeContextCurrent(s.context);
            CheckALCError(s.device);
            // Gain must not fall with distance, because sounds use their position only for
            // panning.
            AL::DistanceModel(AL::NONE);
            CheckALError();
            // Reached only when every step above has succeeded. The generation is raised before
            // isAvailable is set, so a sound that sees audio available is not meant to record the
            // old number.
            ++s.generation;
            s.isAvailable = true;
        }
        catch (const std::exception& e)
        {
            Log::Warning(std::string("Audio initialization failed, sound is off: ") + e.what());
        }
        // Also runs after a failure, when OpenAL may return no text; the missing parts are then
        // left empty.
        std::string info = "OpenAL vendor: " + GetString(AL::VENDOR).value_or("") +
                           ", renderer: " + GetString(AL::RENDERER).value_or("") +
                           ", version: " + GetString(AL::VERSION).value_or("");
        {
            std::lock_guard guard(s.infoLock);
            s.deviceInfo = info;
        }
        Log::Information(info);
        // Raised last, when new sources can already be made, and not for the first opening.
        if (reopened && s.isAvailable)
            DeviceReset.Raise();
    }

    void Mixer::Shutdown()
    {
        auto& s = MixerData();
        // Cleared first, so that sounds disposed from now on leave OpenAL alone; their sources go
        // with the context.
        s.isAvailable = false;
        // A context must not be current when it is destroyed, and it must be destroyed before its
        // device is closed.
        ALC::MakeContextCurrent(nullptr);
        CheckALCError(s.device);
        if (s.context)
        {
            ALC::DestroyContext(s.context);
            CheckALCError(s.device);
            s.context = nullptr;
        }
        if (s.device)
        {
            ALC::CloseDevice(s.device);
            s.device = nullptr;
        }
    }

    bool Mixer::IsAvailable()
    {
        return MixerData().isAvailable.load(std::memory_order_relaxed);
    }

    int Mixer::Generation()
    {
        return MixerData().generation.load(std::memory_order_relaxed);
    }

    std::string Mixer::DeviceInfo()
    {
        auto& s = MixerData();
        std::lock_guard guard(s.infoLock);
        return s.deviceInfo;
    }

    float Mixer::MasterVolume()
    {
        return MixerData().masterVolume.load(std::memory_order_relaxed);
    }

    void Mixer::MasterVolume(float value)
    {
        value = MathHelpers::Saturate(value);
        if (value != MixerData().masterVolume.load(std::memory_order_relaxed))
        {
            MixerData().masterVolume.store(value, std::memory_order_relaxed);
            SetListenerGain(value);
        }
    }

    void Mixer::SetListenerGain(float gain)
    {
        // Without audio nothing is sent. The stored master volume is not touched by this method,
        // so the two can differ.
        if (IsAvailable())
            AL::Listenerf(AL::GAIN, gain);
    }

    void Mixer::PauseAll()
    {
        auto& s = MixerData();
        std::lock_guard guard(s.soundsLock);
        // Starts afresh, so the list holds just the sounds this call pauses. One its owner had
        // paused earlier is not Playing, is left out, and stays paused after ResumeAll.
        s.pausedSounds.clear();
        for (auto* sound : s.sounds)
            if (sound->State() == SoundState::Playing)
            {
                sound->Pause();
                s.pausedSounds.push_back(sound);
            }
    }

    void Mixer::ResumeAll()
    {
        auto& s = MixerData();
        // Under the lock: no paused sound can be disposed, or destroyed, while it is played.
        std::lock_guard guard(s.soundsLock);
        // A copy, because RemoveSound erases from pausedSounds and would upset a loop over the
        // list itself if a sound were disposed on the way.
        std::vector<BaseSound*> paused = s.pausedSounds;
        for (auto* sound : paused)
            // A sound disposed since the pause is no longer registered.
            if (s.sounds.contains(sound))
                sound->Play();
    }

    void Mixer::Update()
    {
        auto& s = MixerData();
        std::lock_guard guard(s.soundsLock);
        // Collected first and stopped in a second loop, since a sound that disposes on stop erases
        // itself from the set being walked here.
        std::vector<BaseSound*> finished;
        for (auto* sound : s.sounds)
            if (sound->HasFinishedPlaying())
                finished.push_back(sound);
        // Still under the lock, so that no other thread disposes these sounds meanwhile; a sound
        // that disposes on stop unregisters itself here, on this thread.
        for (auto* sound : finished)
            if (s.sounds.contains(sound))
                sound->Stop();
    }

    void Mixer::CheckALError()
    {
        // OpenAL holds on to the first error until it is read, so the code may come from an
        // earlier unchecked call and not from the latest one.
        int code = AL::GetError();
        if (code != 0)
            ThrowALError(code);
    }

    void Mixer::ThrowALError(int code) { throw InvalidOperationException(ALErrorName(code)); }

    void Mixer::CheckALCError(void* device)
    {
        // After a failed OpenDevice this returns quietly, and the null test in Initialize raises
        // the error.
        if (!device)
            return;
        int code = ALC::GetError(device);
        if (code != 0)
            throw InvalidOperationException(ALCErrorName(code));
    }

    void Mixer::AddSound(BaseSound* sound)
    {
        auto& s = MixerData();
        std::lock_guard guard(s.soundsLock);
        s.sounds.insert(sound);
    }

    void Mixer::RemoveSound(BaseSound* sound)
    {
        auto& s = MixerData();
        std::lock_guard guard(s.soundsLock);
        s.sounds.erase(sound);
        // Removing a sound that is in neither collection does nothing, so a repeated call is
        // harmless.
        std::erase(s.pausedSounds, sound);
    }

    std::recursive_mutex& Mixer::SoundsLock()
    {
        return MixerData().soundsLock;
    }

    int Mixer::SoundsCount()
    {
        auto& s = MixerData();
        std::lock_guard guard(s.soundsLock);
        return static_cast<int>(s.sounds.size());
    }

    std::optional<std::string> Mixer::GetString(int param)
    {
        // OpenAL owns the text and returns null when it has none; the result is a copy.
        const char* text = AL::GetString(param);
        if (!text)
            return std::nullopt;
        return std::string(text);
    }
}
