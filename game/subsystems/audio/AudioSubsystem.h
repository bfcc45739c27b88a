#pragma once

#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class Sound;
}

namespace Game
{
    class GameClockSubsystem;
    class GameViewsSubsystem;

    // The world's sounds. A sound with a world position is made quieter with the distance to the
    // nearest view and comes as late as sound takes to get there; every request waits in a queue
    // until its game time has come, and is dropped instead of played late while the game runs at
    // another speed. One name cannot be played in a burst: after 7 quick plays it gets about 10 a
    // second. Looping sounds are made here and driven by their owner; Mute pauses every sound of the
    // world while it is not shown, Unmute plays exactly those again. Main thread only.
    class AudioSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        struct QueuedSound
        {
            double Time = 0.0;
            std::string Name;
            float Volume = 0.0f;
            float Pitch = 0.0f;
            float Pan = 0.0f;
        };

        struct SoundCongestion
        {
            double LastUpdateTime = 0.0;
            double LastPlayedTime = 0.0;
            float LastPlayedVolume = 0.0f;
            float Value = 0.0f;
        };

        AudioSubsystem();
        ~AudioSubsystem() override;

        // Finds the game clock and the game views (required).
        void Load(Entities::ValueTree& values) override;
        // Releases every sound of the world.
        void Dispose() override;

        // Pitch 0 is unchanged, each unit an octave; pan -1 left .. 1 right; delay in game seconds.
        void PlaySound(const std::string& name, float volume, float pitch, float pan, float delay);
        void PlaySoundDelayed(const std::string& name, float volume, float pitch, const Engine::Vector3& position,
                              float minDistance, float delay);
        // With autoDelay the sound comes as late as sound takes to travel to the nearest view.
        void PlayPositionedSound(const std::string& name, float volume, float pitch, const Engine::Vector3& position,
                                 float minDistance, bool autoDelay);
        // One of the sounds under the content folder, picked at random; a warning when it holds none.
        void PlayRandomSound(const std::string& directory, float volume, float pitch, float pan, float delay);
        void PlayRandomSoundDelayed(const std::string& directory, float volume, float pitch,
                                    const Engine::Vector3& position, float minDistance, float delay);
        void PlayRandomPositionedSound(const std::string& directory, float volume, float pitch,
                                       const Engine::Vector3& position, float minDistance, bool autoDelay);

        // A sound of the world at full volume, unchanged pitch and centred, not looped and kept when
        // it stops: its owner plays, loops and sets it. Null while no audio device is open.
        Engine::Sound* CreateSound(const std::string& name);

        // Where the views' cameras were at the last update.
        const std::vector<Engine::Vector3>& ListenerPositions() const { return listenerPositions; }
        // The largest float while there is no listener.
        float CalculateListenerDistanceSquared(const Engine::Vector3& position) const;
        float CalculateListenerDistance(const Engine::Vector3& position) const;
        // 1 within the minimum distance, then falling off with the distance beyond it.
        static float CalculateVolume(float distance, float minDistance, float rolloff);
        float CalculateDelay(const Engine::Vector3& position) const;
        static float CalculateDelay(float distance);

        // Pauses every sound playing now (the world is no longer shown); Unmute plays exactly those on.
        void Mute();
        void Unmute();
        // One-shot sounds still playing or muted.
        int SoundsCount();

        const std::vector<QueuedSound>& QueuedSounds() const { return queuedSounds; }
        double NextQueuedSoundTime() const { return nextQueuedSoundTime; }
        // True when the name may play now (and counts the play); false in a burst.
        bool UpdateCongestion(const std::string& name, float volume);

        int UpdateOrder() const override { return 0; }
        // Gathers the listeners and plays (or drops) the requests that have come due.
        void Update(float dt) override;

    private:
        void Play(const QueuedSound& sound);
        void ReleaseFinished();

        GameClockSubsystem* gameClock = nullptr;
        GameViewsSubsystem* gameViews = nullptr;
        Engine::RandomGenerator random;
        std::vector<Engine::Vector3> listenerPositions;
        std::unordered_map<std::string, SoundCongestion> congestion;
        std::vector<QueuedSound> queuedSounds;
        // Made by CreateSound, kept until the world goes.
        std::vector<std::unique_ptr<Engine::Sound>> sounds;
        // One-shot sounds still playing; dropped once they have stopped.
        std::vector<std::unique_ptr<Engine::Sound>> playingSounds;
        std::vector<Engine::Sound*> mutedSounds;
        double nextQueuedSoundTime = 0.0;
    };
} // namespace Game
