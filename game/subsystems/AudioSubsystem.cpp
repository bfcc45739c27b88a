#include "game/subsystems/AudioSubsystem.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"

#include <algorithm>

namespace Game
{
    AudioSubsystem::AudioSubsystem() = default;

    AudioSubsystem::~AudioSubsystem() = default;

    void AudioSubsystem::ReleaseFinished()
    {
        std::erase_if(sounds,
                      [this](const std::unique_ptr<Engine::BaseSound>& sound)
                      {
                          Engine::SoundState state = sound->State();
                          bool finished = state == Engine::SoundState::Stopped || state == Engine::SoundState::Disposed;
                          if (finished)
                              std::erase(paused, sound.get());
                          return finished;
                      });
    }

    void AudioSubsystem::PlaySound(const std::string& name, float volume, float pitch, float pan)
    {
        float v = volume * SettingsManager::SoundsVolume();
        if (!(v > SoundHelper::MinimumVolume()))
            return;
        ReleaseFinished();
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(name);
        auto sound = std::make_unique<Engine::Sound>(buffer, v, SoundHelper::PitchToRate(pitch), pan, false, true);
        sound->Play();
        sounds.push_back(std::move(sound));
    }

    void AudioSubsystem::PauseSounds()
    {
        ReleaseFinished();
        for (const auto& sound : sounds)
            if (sound->State() == Engine::SoundState::Playing)
            {
                sound->Pause();
                paused.push_back(sound.get());
            }
    }

    void AudioSubsystem::ResumeSounds()
    {
        for (Engine::BaseSound* sound : paused)
            if (sound->State() == Engine::SoundState::Paused)
                sound->Play();
        paused.clear();
    }

    int AudioSubsystem::SoundsCount()
    {
        ReleaseFinished();
        return static_cast<int>(sounds.size());
    }

    void AudioSubsystem::Dispose()
    {
        paused.clear();
        sounds.clear();
        Subsystem::Dispose();
    }
} // namespace Game
