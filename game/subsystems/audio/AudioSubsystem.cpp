/*
 * Queues sound requests by game time and turns them into playing sounds when they come due. The
 * positioned and random variants all reduce to PlaySound, which only appends to the queue; Update
 * later takes due requests out, filters them and passes the survivors to Play. Distances use the
 * listener positions gathered by the latest Update, so a request made between updates is judged by
 * those. Sounds live in two owning lists, one for created sounds and one for one-shots, while the
 * muted list merely points into them and must be trimmed before an owner lets go.
 */
#include "game/subsystems/audio/AudioSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/SoundHelper.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    AudioSubsystem::AudioSubsystem() = default;

    AudioSubsystem::~AudioSubsystem() = default;

    void AudioSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        gameViews = Container()->FindSubsystem<GameViewsSubsystem>(true);
    }

    void AudioSubsystem::Dispose()
    {
        // Cleared first because it holds plain pointers into the two lists emptied below.
        mutedSounds.clear();
        for (auto& sound : sounds)
            sound->Dispose();
        sounds.clear();
        for (auto& sound : playingSounds)
            sound->Dispose();
        playingSounds.clear();
        Subsystem::Dispose();
    }

    void AudioSubsystem::PlaySound(const std::string& name, float volume, float pitch, float pan, float delay)
    {
        double time = (gameClock ? gameClock->GameTime() : 0.0) + delay;
        // Keeps the earliest due time, which lets Update skip the whole queue while nothing is
        // due.
        nextQueuedSoundTime = std::min(nextQueuedSoundTime, time);
        queuedSounds.push_back(QueuedSound{time, name, volume, pitch, pan});
    }

    void AudioSubsystem::PlaySoundDelayed(const std::string& name, float volume, float pitch,
                                          const Engine::Vector3& position, float minDistance, float delay)
    {
        // Position affects only loudness here; pan stays 0, so the sound is centred wherever it
        // comes from. The volume is fixed at request time and does not follow a listener who moves
        // during the delay.
        PlaySound(name, volume * CalculateVolume(CalculateListenerDistance(position), minDistance, 2.0f), pitch, 0.0f,
                  delay);
    }

    void AudioSubsystem::PlayPositionedSound(const std::string& name, float volume, float pitch,
                                             const Engine::Vector3& position, float minDistance, bool autoDelay)
    {
        PlaySoundDelayed(name, volume, pitch, position, minDistance, autoDelay ? CalculateDelay(position) : 0.0f);
    }

    void AudioSubsystem::PlayRandomSound(const std::string& directory, float volume, float pitch, float pan,
                                         float delay)
    {
        auto entries = Engine::ContentCache::List(directory);
        int count = 0;
        for (const auto& [name, type] : *entries)
            if (type == "SoundBuffer")
                ++count;
        if (count == 0)
        {
            Engine::Log::Warning("No sounds to choose from in \"" + directory + "\".");
            return;
        }
        // Chosen among the sound buffers only, since a folder may list other content types too.
        int pick = random.Int(0, count - 1);
        for (const auto& [name, type] : *entries)
            if (type == "SoundBuffer" && pick-- == 0)
            {
                PlaySound(name, volume, pitch, pan, delay);
                return;
            }
    }

    void AudioSubsystem::PlayRandomSoundDelayed(const std::string& directory, float volume, float pitch,
                                                const Engine::Vector3& position, float minDistance, float delay)
    {
        PlayRandomSound(directory, volume * CalculateVolume(CalculateListenerDistance(position), minDistance, 2.0f),
                        pitch, 0.0f, delay);
    }

    void AudioSubsystem::PlayRandomPositionedSound(const std::string& directory, float volume, float pitch,
                                                   const Engine::Vector3& position, float minDistance, bool autoDelay)
    {
        PlayRandomSoundDelayed(directory, volume, pitch, position, minDistance,
                               autoDelay ? CalculateDelay(position) : 0.0f);
    }

    Engine::Sound* AudioSubsystem::CreateSound(const std::string& name)
    {
        // Callers must handle null, as no sound object is made without a device.
        if (!Engine::Mixer::IsAvailable())
            return nullptr;
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(name);
        sounds.push_back(std::make_unique<Engine::Sound>(buffer, 1.0f, 1.0f, 0.0f, false, false));
        return sounds.back().get();
    }

    float AudioSubsystem::CalculateListenerDistanceSquared(const Engine::Vector3& position) const
    {
        // With no listeners this value is returned unchanged, which makes positioned sounds
        // practically silent and their automatic delay the maximum.
        float best = std::numeric_limits<float>::max();
        for (const Engine::Vector3& listener : listenerPositions)
            best = std::min(best, Engine::Vector3::DistanceSquared(listener, position));
        return best;
    }

    float AudioSubsystem::CalculateListenerDistance(const Engine::Vector3& position) const
    {
        return std::sqrt(CalculateListenerDistanceSquared(position));
    }

    float AudioSubsystem::CalculateVolume(float distance, float minDistance, float rolloff)
    {
        if (distance <= minDistance)
            return 1.0f;
        // Falls off as a ratio: minimum distance 2, distance 6 and rolloff 2 give 2 / (2 + 8) =
        // 0.2. The early return above also keeps a zero distance with a zero minimum from dividing
        // by zero.
        return minDistance / (minDistance + std::max(rolloff * (distance - minDistance), 0.0f));
    }

    float AudioSubsystem::CalculateDelay(const Engine::Vector3& position) const
    {
        return CalculateDelay(CalculateListenerDistance(position));
    }

    float AudioSubsystem::CalculateDelay(float distance)
    {
        // Distance 60 gives half a second; from 360 on the delay stays at 3 seconds.
        return std::min(distance / 120.0f, 3.0f);
    }

    void AudioSubsystem::ReleaseFinished()
    {
        // A paused sound is not finished, so muted one-shots survive this. The muted entry is
        // erased while the sound still exists, otherwise Unmute would follow a dangling pointer.
        std::erase_if(playingSounds,
                      [this](const std::unique_ptr<Engine::Sound>& sound)
                      {
                          Engine::SoundState state = sound->State();
                          bool finished = state == Engine::SoundState::Stopped || state == Engine::SoundState::Disposed;
                          if (finished)
                              std::erase(mutedSounds, sound.get());
                          return finished;
                      });
    }

    void AudioSubsystem::Mute()
    {
        ReleaseFinished();
        auto pause = [this](const std::unique_ptr<Engine::Sound>& sound)
        {
            // Only playing sounds are recorded, so one its owner had already paused stays paused
            // after Unmute, and a second Mute adds no duplicates.
            if (sound->State() == Engine::SoundState::Playing)
            {
                sound->Pause();
                mutedSounds.push_back(sound.get());
            }
        };
        std::for_each(sounds.begin(), sounds.end(), pause);
        std::for_each(playingSounds.begin(), playingSounds.end(), pause);
    }

    void AudioSubsystem::Unmute()
    {
        for (Engine::Sound* sound : mutedSounds)
            if (sound->State() == Engine::SoundState::Paused)
                sound->Play();
        mutedSounds.clear();
    }

    int AudioSubsystem::SoundsCount()
    {
        // Finished one-shots are dropped first so they are not counted.
        ReleaseFinished();
        return static_cast<int>(playingSounds.size());
    }

    bool AudioSubsystem::UpdateCongestion(const std::string& name, float volume)
    {
        // A name's first request creates a zeroed entry, and its zero time means no decay is
        // applied.
        SoundCongestion& c = congestion[name];
        double now = Engine::Time::RealTime();
        double elapsed = c.LastUpdateTime > 0.0 ? now - c.LastUpdateTime : 0.0;
        // The level drains by 10 per second and each accepted play adds 1. From 0, seven immediate
        // plays raise it to 7; the eighth is refused until 0.1 s has brought it down to 6. Real
        // time is used, so game speed does not matter.
        c.Value = std::max(c.Value - 10.0f * static_cast<float>(elapsed), 0.0f);
        c.LastUpdateTime = now;
        // A refused request adds nothing, so repeated asking does not prolong the block.
        if (c.Value > 6.0f)
            return false;
        c.LastPlayedTime = now;
        c.LastPlayedVolume = volume;
        c.Value += 1.0f;
        return true;
    }

    void AudioSubsystem::Update(float)
    {
        // Refreshed before the early return below, so listeners stay current even when no sound is
        // due.
        listenerPositions.clear();
        if (gameViews)
            for (const auto& view : gameViews->GameViews())
                if (Camera* camera = view->ActiveCamera())
                    listenerPositions.push_back(camera->ViewPosition());
        ReleaseFinished();
        double now = gameClock->GameTime();
        if (now < nextQueuedSoundTime)
            return;
        // Rebuilt from the requests that stay queued; with none left it remains at the maximum
        // until PlaySound lowers it.
        nextQueuedSoundTime = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < queuedSounds.size();)
        {
            if (now < queuedSounds[i].Time)
            {
                nextQueuedSoundTime = std::min(nextQueuedSoundTime, queuedSounds[i].Time);
                ++i;
                continue;
            }
            // Moved out before the erase, which destroys the slot. The index is not advanced,
            // because the next request slides into this place.
            QueuedSound sound = std::move(queuedSounds[i]);
            queuedSounds.erase(queuedSounds.begin() + static_cast<std::ptrdiff_t>(i));
            // Sounds that come due while the game runs at another speed or is stepped are dropped,
            // not played late; so are those too quiet to hear and those of a burst.
            float soundsVolume = SettingsManager::SoundsVolume();
            // The congestion test comes last because it counts a play; requests dropped by the
            // earlier conditions must not use up the name's allowance.
            if (gameClock->TimeSpeed() == 1.0f && !gameClock->FixedTimeStep() &&
                sound.Volume * soundsVolume > SoundHelper::MinimumVolume() && UpdateCongestion(sound.Name, sound.Volume))
                Play(sound);
        }
    }

    void AudioSubsystem::Play(const QueuedSound& sound)
    {
        if (!Engine::Mixer::IsAvailable())
            return;
        // Sounds the content does not hold are skipped.
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(sound.Name, false);
        if (!buffer)
            return;
        // The mixer disposes the sound when it has finished; its object is released at the next update.
        auto playing = std::make_unique<Engine::Sound>(buffer, sound.Volume * SettingsManager::SoundsVolume(),
                                                       SoundHelper::PitchToRate(sound.Pitch), sound.Pan, false, true);
        playing->Play();
        playingSounds.push_back(std::move(playing));
    }
} // namespace Game
