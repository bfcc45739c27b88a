/*
 * Queues sounds by game time and starts them from Update once they are due. The three play methods
 * end in PlaySound, which only adds to the queue, so even a sound without delay waits for the next
 * Update. Load must have found the clock and the views before anything is queued. Started sounds
 * are owned by one list, while the muted list holds plain pointers into it, so a sound has to
 * leave the muted list before it is destroyed.
 */
#include "game/subsystems/AudioSubsystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    AudioSubsystem::AudioSubsystem() = default;
    AudioSubsystem::~AudioSubsystem() = default;

    void AudioSubsystem::Dispose()
    {
        // The muted pointers go first, as they would dangle once the owning list is cleared.
        mutedSounds.clear();
        for (auto& sound : sounds)
            sound->Dispose();
        sounds.clear();
        Subsystem::Dispose();
    }

    void AudioSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        gameViews = Container()->FindSubsystem<GameViewsSubsystem>(true);
    }

    void AudioSubsystem::PlaySound(const std::string& name, float volume, float pitch, float pan, float delay)
    {
        // Stores the due time rather than the delay, so the wait follows the game clock and not
        // real time.
        queuedSounds.push_back(QueuedSound{gameClock->GameTime() + delay, name, volume, pitch, pan});
    }

    void AudioSubsystem::PlaySoundDelayed(const std::string& name, float volume, float pitch,
                                          const Engine::Vector3& position, float minDistance, float delay)
    {
        // Distance is turned into volume now, when the sound is queued; listeners who move during
        // the delay don't change it. The pan is 0, so position affects loudness only.
        PlaySound(name, volume * CalculateVolume(CalculateListenerDistance(position), minDistance, 2.0f), pitch, 0.0f,
                  delay);
    }

    void AudioSubsystem::PlayPositionedSound(const std::string& name, float volume, float pitch,
                                             const Engine::Vector3& position, float minDistance, bool autoDelay)
    {
        PlaySoundDelayed(name, volume, pitch, position, minDistance, autoDelay ? CalculateDelay(position) : 0.0f);
    }

    void AudioSubsystem::Mute()
    {
        // Finished sounds are dropped first, so only live ones are looked at. A second Mute adds
        // no duplicates, because sounds it paused earlier are no longer playing.
        ReleaseFinished();
        for (const auto& sound : sounds)
            if (sound->State() == Engine::SoundState::Playing)
            {
                sound->Pause();
                mutedSounds.push_back(sound.get());
            }
    }

    void AudioSubsystem::Unmute()
    {
        for (Engine::BaseSound* sound : mutedSounds)
            if (sound->State() == Engine::SoundState::Paused)
                sound->Play();
        mutedSounds.clear();
    }

    int AudioSubsystem::SoundsCount()
    {
        ReleaseFinished();
        return static_cast<int>(sounds.size());
    }

    float AudioSubsystem::CalculateListenerDistanceSquared(const Engine::Vector3& position) const
    {
        return gameViews->CalculateSquaredDistanceFromNearestView(position);
    }

    float AudioSubsystem::CalculateListenerDistance(const Engine::Vector3& position) const
    {
        return std::sqrt(CalculateListenerDistanceSquared(position));
    }

    // Full volume up to the minimum distance, then a fall that gets slower with distance. With
    // distance 10, minimum 2 and rolloff 2 the result is 2 / (2 + 16), about 0.11.
    float AudioSubsystem::CalculateVolume(float distance, float minDistance, float rolloff)
    {
        if (distance <= minDistance)
            return 1.0f;
        return minDistance / (minDistance + std::max(rolloff * (distance - minDistance), 0.0f));
    }

    float AudioSubsystem::CalculateDelay(const Engine::Vector3& position) const
    {
        return CalculateDelay(CalculateListenerDistance(position));
    }

    // Grows with distance up to a cap: 60 gives 0.5, and everything from 360 on gives 3.
    float AudioSubsystem::CalculateDelay(float distance) { return std::min(distance / 120.0f, 3.0f); }

    void AudioSubsystem::Update(float)
    {
        ReleaseFinished();
        double now = gameClock->GameTime();
        // The queue is in order of arrival, not of due time, so the whole of it is scanned. The
        // index advances only past sounds that stay, since erasing moves the next one into the
        // current place.
        for (std::size_t i = 0; i < queuedSounds.size();)
        {
            if (now < queuedSounds[i].Time)
            {
                ++i;
                continue;
            }
            // Taken out before the erase, which would destroy the element. From here on the sound
            // is off the queue, so one that fails the test below is gone for good.
            QueuedSound sound = std::move(queuedSounds[i]);
            queuedSounds.erase(queuedSounds.begin() + static_cast<std::ptrdiff_t>(i));
            // Sounds that come due while the game runs at another speed are dropped, not played late.
            float soundsVolume = SettingsManager::SoundsVolume();
            if (gameClock->TimeSpeed() == 1.0f && !gameClock->FixedTimeStep() &&
                sound.Volume * soundsVolume > SoundHelper::MinimumVolume())
                Play(sound);
        }
    }

    void AudioSubsystem::Play(const QueuedSound& sound)
    {
        // Without a mixer the sound is dropped, not put back into the queue.
        if (!Engine::Mixer::IsAvailable())
            return;
        // Sounds the content does not hold (yet) are skipped.
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(sound.Name, false);
        if (!buffer)
            return;
        // The mixer disposes the sound when it has finished; its object is released at the next update.
        auto playing = std::make_unique<Engine::Sound>(buffer, sound.Volume * SettingsManager::SoundsVolume(),
                                                       SoundHelper::PitchToRate(sound.Pitch), sound.Pan, false, true);
        playing->Play();
        sounds.push_back(std::move(playing));
    }

    void AudioSubsystem::ReleaseFinished()
    {
        std::erase_if(sounds,
                      [this](const std::unique_ptr<Engine::BaseSound>& sound)
                      {
                          Engine::SoundState state = sound->State();
                          bool finished = state == Engine::SoundState::Stopped || state == Engine::SoundState::Disposed;
                          // The predicate runs while the sound still exists, which is the moment
                          // to remove its pointer from the muted list; afterwards Unmute would
                          // reach a destroyed object.
                          if (finished)
                              std::erase(mutedSounds, sound.get());
                          return finished;
                      });
    }
} // namespace Game
