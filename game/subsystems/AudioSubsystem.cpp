#include "game/subsystems/AudioSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/view/GameViewsSubsystem.h"

namespace Game
{
    AudioSubsystem::AudioSubsystem() = default;
    AudioSubsystem::~AudioSubsystem() = default;

    void AudioSubsystem::Dispose()
    {
        for (auto& sound : playingSounds)
            sound->Dispose();
        playingSounds.clear();
    }

    void AudioSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        gameViews = Container()->FindSubsystem<GameViewsSubsystem>(true);
    }

    void AudioSubsystem::PlaySound(const std::string& name, float volume, float pitch, float pan, float delay)
    {
        queuedSounds.push_back(QueuedSound{gameClock->GameTime() + delay, name, volume, pitch, pan});
    }

    void AudioSubsystem::PlaySoundDelayed(const std::string& name, float volume, float pitch,
                                          const Engine::Vector3& position, float minDistance, float delay)
    {
        PlaySound(name, volume * CalculateVolume(CalculateListenerDistance(position), minDistance, 2.0f), pitch, 0.0f,
                  delay);
    }

    void AudioSubsystem::PlayPositionedSound(const std::string& name, float volume, float pitch,
                                             const Engine::Vector3& position, float minDistance, bool autoDelay)
    {
        PlaySoundDelayed(name, volume, pitch, position, minDistance, autoDelay ? CalculateDelay(position) : 0.0f);
    }

    float AudioSubsystem::CalculateListenerDistanceSquared(const Engine::Vector3& position) const
    {
        return gameViews->CalculateSquaredDistanceFromNearestView(position);
    }

    float AudioSubsystem::CalculateListenerDistance(const Engine::Vector3& position) const
    {
        return std::sqrt(CalculateListenerDistanceSquared(position));
    }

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

    float AudioSubsystem::CalculateDelay(float distance) { return std::min(distance / 120.0f, 3.0f); }

    void AudioSubsystem::Update(float)
    {
        std::erase_if(playingSounds, [](const auto& sound) { return sound->State() != Engine::SoundState::Playing; });
        double now = gameClock->GameTime();
        for (std::size_t i = 0; i < queuedSounds.size();)
        {
            if (now < queuedSounds[i].Time)
            {
                ++i;
                continue;
            }
            QueuedSound sound = std::move(queuedSounds[i]);
            queuedSounds.erase(queuedSounds.begin() + static_cast<std::ptrdiff_t>(i));
            // Sounds that come due while the game runs at another speed are dropped, not played late.
            float soundsVolume = SettingsManager::SoundsVolume();
            if (gameClock->TimeSpeed() == 1.0f && !gameClock->FixedTimeStep() &&
                sound.Volume * soundsVolume > 0.05f * soundsVolume)
                Play(sound);
        }
    }

    void AudioSubsystem::Play(const QueuedSound& sound)
    {
        if (!Engine::Mixer::IsAvailable())
            return;
        auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(sound.Name, false);
        if (!buffer)
            return;
        auto playing = std::make_unique<Engine::Sound>(buffer, sound.Volume * SettingsManager::SoundsVolume(),
                                                       std::pow(2.0f, sound.Pitch), sound.Pan, false, false);
        playing->Play();
        playingSounds.push_back(std::move(playing));
    }
} // namespace Game
