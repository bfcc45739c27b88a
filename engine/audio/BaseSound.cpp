/*
 * Runs a sound's life: the constructor makes an OpenAL source and registers the sound with the
 * Mixer, the state methods check and change the state under the sound's lock and then call the
 * subclass's Internal method, and disposal releases the source and unregisters. Settings are kept
 * in fields and sent to OpenAL only while there is a source. Where both locks are needed, the
 * registry's is taken before the sound's; the reverse order could deadlock with the Mixer, which
 * calls into sounds while holding the registry.
 */
#include "engine/audio/BaseSound.h"

#include "engine/audio/AL.h"
#include "engine/audio/Mixer.h"
#include "engine/math/MathHelpers.h"

namespace Engine
{
    BaseSound::BaseSound(bool stoppedByMixer) : stoppedByMixer(stoppedByMixer)
    {
        if (Mixer::IsAvailable())
        {
            std::uint32_t name = 0;
            AL::GenSources(1, &name);
            Mixer::CheckALError();
            sourceGeneration = Mixer::Generation();
            source = name;
        }
        // Registered even without a source, so the state machine and the Mixer's count work the
        // same with audio off.
        Mixer::AddSound(this);
    }

    BaseSound::~BaseSound()
    {
        // A subclass disposes itself in its own destructor; this covers a subclass constructor that
        // failed after the base was built. Errors cannot leave a destructor.
        std::lock_guard registry(RegistryLock());
        std::lock_guard guard(lock);
        if (State() != SoundState::Disposed)
        {
            State(SoundState::Disposed);
            try
            {
                // The subclass part is already gone in this destructor, so only the base's own
                // version can run.
                BaseSound::InternalDispose();
            }
            catch (...)
            {
                Mixer::RemoveSound(this);
            }
        }
    }

    std::recursive_mutex& BaseSound::RegistryLock() { return Mixer::SoundsLock(); }

    bool BaseSound::HasFinishedPlaying()
    {
        // This flag is const and needs no lock. The state must be Playing as well, since a sound
        // stopped by its owner also has a source that OpenAL reports as stopped.
        if (!stoppedByMixer)
            return false;
        std::lock_guard guard(lock);
        auto name = Source();
        if (name == 0 || State() != SoundState::Playing)
            return false;
        int state = 0;
        AL::GetSourcei(name, AL::SOURCE_STATE, &state);
        return state == AL::STOPPED;
    }

    void BaseSound::Volume(float value)
    {
        value = MathHelpers::Saturate(value);
        std::lock_guard guard(lock);
        if (value != volume)
        {
            volume = value;
            if (Source() != 0)
            {
                AL::Sourcef(Source(), AL::GAIN, value);
                Mixer::CheckALError();
            }
        }
    }

    void BaseSound::Pitch(float value)
    {
        value = MathHelpers::Clamp(value, 0.5f, 2.0f);
        std::lock_guard guard(lock);
        if (value != pitch)
        {
            pitch = value;
            if (Source() != 0)
            {
                AL::Sourcef(Source(), AL::PITCH, value);
                Mixer::CheckALError();
            }
        }
    }

    void BaseSound::Pan(float value)
    {
        // OpenAL positions only mono buffers, so panning has no effect on stereo ones.
        if (channelsCount != 1)
            return;
        value = MathHelpers::Clamp(value, -1.0f, 1.0f);
        std::lock_guard guard(lock);
        if (value != pan)
        {
            pan = value;
            if (Source() != 0)
            {
                // Pan becomes a position around the default listener, who looks along negative z:
                // 0 gives (0, 0, -0.1), straight ahead, and 1 gives (1, 0, -0.1), almost fully
                // right. The Mixer turns distance attenuation off, so only the direction matters.
                AL::Source3f(Source(), AL::POSITION, value, 0.0f, -0.1f);
                Mixer::CheckALError();
            }
        }
    }

    void BaseSound::IsLooping(bool value)
    {
        std::lock_guard guard(lock);
        if (State() == SoundState::Stopped)
            isLooping = value;
    }

    void BaseSound::DisposeOnStop(bool value)
    {
        std::lock_guard guard(lock);
        if (State() == SoundState::Stopped)
            disposeOnStop = value;
    }

    void BaseSound::Play()
    {
        std::lock_guard guard(lock);
        auto s = State();
        if (s == SoundState::Stopped || s == SoundState::Paused)
        {
            // The state changes first, so InternalPlay runs with State() already Playing.
            State(SoundState::Playing);
            InternalPlay();
        }
    }

    void BaseSound::Pause()
    {
        std::lock_guard guard(lock);
        if (State() == SoundState::Playing)
        {
            State(SoundState::Paused);
            InternalPause();
        }
    }

    void BaseSound::Stop()
    {
        // Done before this method takes the sound's lock, because Dispose must take the registry
        // lock first. Afterwards the state is Disposed and the rest does nothing.
        if (DisposeOnStop())
            Dispose();
        std::lock_guard guard(lock);
        auto s = State();
        if (s == SoundState::Playing || s == SoundState::Paused)
        {
            State(SoundState::Stopped);
            InternalStop();
        }
    }

    void BaseSound::Dispose()
    {
        std::lock_guard registry(RegistryLock());
        std::lock_guard guard(lock);
        if (State() != SoundState::Disposed)
        {
            State(SoundState::Disposed);
            InternalDispose();
        }
    }

    void BaseSound::InternalDispose()
    {
        // The source is released and the sound unregistered even when OpenAL reports an error, which
        // is raised afterwards.
        int error = 0;
        // Taking the name out in one step makes Source() return 0 from here on, so later setting
        // changes skip OpenAL.
        auto name = source.exchange(0);
        // A source made in generation 1 is not deleted in generation 2, where the same number may
        // name another sound's source.
        if (name != 0 && (!Mixer::IsAvailable() || sourceGeneration != Mixer::Generation()))
            name = 0;
        if (name != 0)
        {
            AL::SourceStop(name);
            error = AL::GetError();
            AL::DeleteSources(1, &name);
            // Reading the second error also clears it, but the first one is kept: if the stop
            // fails with 0xA004 and the deletion succeeds, 0xA004 is raised.
            if (int e = AL::GetError(); error == 0)
                error = e;
        }
        Mixer::RemoveSound(this);
        if (error != 0)
            Mixer::ThrowALError(error);
    }
}
