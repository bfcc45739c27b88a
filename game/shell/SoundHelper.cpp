/*
 * Plays one-shot sounds and owns them while they sound. PlaySound scales the volume by the
 * player's setting, drops what is too quiet, then loads the buffer, starts the sound and puts it
 * in a shared list. Finished sounds leave that list only when the next sound is played or the
 * playing ones are counted.
 */
#include "game/shell/SoundHelper.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "game/shell/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Game
{
    namespace
    {
        // The mixer disposes a finished one-shot sound; its object is released at the next play.
        std::vector<std::unique_ptr<Engine::Sound>>& Sounds()
        {
            static std::vector<std::unique_ptr<Engine::Sound>> sounds;
            return sounds;
        }

        void ReleaseFinished()
        {
            auto& sounds = Sounds();
            // A sound in any other state, such as a paused one, stays in the list and is counted
            // as playing.
            std::erase_if(sounds,
                          [](const std::unique_ptr<Engine::Sound>& sound)
                          {
                              Engine::SoundState state = sound->State();
                              return state == Engine::SoundState::Disposed || state == Engine::SoundState::Stopped;
                          });
        }
    }

    float SoundHelper::MinimumVolume()
    {
        return 0.05f * SettingsManager::SoundsVolume();
    }

    float SoundHelper::PitchToRate(float pitch)
    {
        // Pitch 0 gives rate 1, pitch 1 gives 2 and pitch -1 gives 0.5.
        return std::pow(2.0f, pitch);
    }

    void SoundHelper::PlaySound(const std::string& name, float volume, float pitch, float pan)
    {
        float setting = SettingsManager::SoundsVolume();
        // Written as a negated comparison so that a NaN setting also returns here, before any
        // content is loaded.
        if (!(setting > 0.0f))
            return;
        float v = volume * setting;
        // Both sides carry the setting, so in effect the volume argument must exceed 0.05. At
        // setting 0.5 a volume of 0.04 gives 0.02 against a minimum of 0.025 and is dropped.
        if (!(v > MinimumVolume()))
            return;
        ReleaseFinished();
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(name);
        auto sound = std::make_unique<Engine::Sound>(buffer, v, PitchToRate(pitch), pan, false, true);
        sound->Play();
        // The list takes ownership; without it the sound object would be destroyed on return from
        // this method.
        Sounds().push_back(std::move(sound));
    }

    int SoundHelper::PlayingCount()
    {
        ReleaseFinished();
        return static_cast<int>(Sounds().size());
    }

    void SoundHelper::StopAll()
    {
        Sounds().clear();
    }
} // namespace Game
