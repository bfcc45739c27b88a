/*
 * Binds one shared buffer to an OpenAL source and turns the base class's stop, pause and play
 * hooks into calls on that source. The constructor attaches the buffer and counts itself as a user
 * before it applies the settings. Disposal gives that count back after the base has finished. The
 * hooks do nothing while the source is 0.
 */
#include "engine/audio/Sound.h"

#include "engine/audio/AL.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"

namespace Engine
{
    Sound::Sound(std::shared_ptr<SoundBuffer> soundBuffer, float volume, float pitch, float pan, bool isLooping,
                 bool disposeOnStop)
        : BaseSound(true)
    {
        if (!soundBuffer)
            throw ArgumentNullException("buffer");
        if (Mixer::IsAvailable())
        {
            AL::Sourcei(Source(), AL::BUFFER, static_cast<int>(soundBuffer->ALBuffer()));
            Mixer::CheckALError();
        }
        // Reached only once attaching has succeeded, so a throw above leaves the use count
        // untouched.
        buffer = std::move(soundBuffer);
        ++buffer->useCount;
        ChannelsCount(buffer->ChannelsCount());
        SamplingFrequency(buffer->SamplingFrequency());
        try
        {
            Volume(volume);
            Pitch(pitch);
            Pan(pan);
            IsLooping(isLooping);
            DisposeOnStop(disposeOnStop);
        }
        catch (...)
        {
            // A constructor that throws gets no destructor call, so disposal is started by hand.
            Dispose();
            throw;
        }
    }

    Sound::~Sound()
    {
        try
        {
            Dispose();
        }
        catch (const std::exception& e)
        {
            Log::Error(std::string("Releasing a sound failed: ") + e.what());
        }
    }

    void Sound::InternalDispose()
    {
        // This local's destructor runs even when the base disposal throws. Resetting the pointer
        // keeps a repeated disposal from lowering the count twice.
        struct Detach
        {
            Sound* sound;
            ~Detach()
            {
                if (sound->buffer)
                {
                    --sound->buffer->useCount;
                    sound->buffer.reset();
                }
            }
        } detach{this};
        BaseSound::InternalDispose();
    }

    void Sound::InternalStop()
    {
        if (Source() != 0)
        {
            AL::SourceRewind(Source());
            Mixer::CheckALError();
        }
    }

    void Sound::InternalPause()
    {
        if (Source() != 0)
        {
            AL::SourcePause(Source());
            Mixer::CheckALError();
        }
    }

    void Sound::InternalPlay()
    {
        if (Source() != 0)
        {
            // Written before the source starts, so this run uses the current looping flag.
            AL::Sourcei(Source(), AL::LOOPING, IsLooping());
            AL::SourcePlay(Source());
            Mixer::CheckALError();
        }
    }
}
