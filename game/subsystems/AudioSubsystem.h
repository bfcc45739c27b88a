#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class BaseSound;
}

namespace Game
{
    class GameClockSubsystem;
    class GameViewsSubsystem;

    // The world's player of one-shot sounds. A sound with a world position is made quieter with the
    // distance to the nearest view; every request waits in a queue until its game time has come and
    // is played then, when the content holds a sound of its name. While the world is not shown its
    // playing sounds are muted (paused) and the same ones play on when it is shown again. For now that
    // is all; congestion limits, random sounds and looping sounds come with the game's sounds.
    // Main thread only.
    class AudioSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        AudioSubsystem();
        ~AudioSubsystem() override;

        // Finds the game clock and the game views (required).
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;

        // Queues the sound for the game time delay seconds from now; it plays at the first update
        // from then on. Pitch 0 is unchanged, each unit an octave; pan -1 left .. 1 right.
        void PlaySound(const std::string& name, float volume, float pitch, float pan, float delay);
        void PlaySoundDelayed(const std::string& name, float volume, float pitch, const Engine::Vector3& position,
                              float minDistance, float delay);
        // With autoDelay the sound comes as late as sound takes to travel to the nearest view.
        void PlayPositionedSound(const std::string& name, float volume, float pitch, const Engine::Vector3& position,
                                 float minDistance, bool autoDelay);

        // Pauses every sound playing now (the world is no longer shown); Unmute plays exactly those on.
        void Mute();
        void Unmute();
        // Sounds still playing or muted.
        int SoundsCount();

        float CalculateListenerDistanceSquared(const Engine::Vector3& position) const;
        float CalculateListenerDistance(const Engine::Vector3& position) const;
        // 1 within the minimum distance, then falling off with the distance beyond it.
        static float CalculateVolume(float distance, float minDistance, float rolloff);
        float CalculateDelay(const Engine::Vector3& position) const;
        static float CalculateDelay(float distance);

        struct QueuedSound
        {
            double Time = 0.0;
            std::string Name;
            float Volume = 0.0f;
            float Pitch = 0.0f;
            float Pan = 0.0f;
        };
        const std::vector<QueuedSound>& QueuedSounds() const { return queuedSounds; }

        int UpdateOrder() const override { return 0; }
        // Plays (or drops) the requests that have come due.
        void Update(float dt) override;

    private:
        void Play(const QueuedSound& sound);
        void ReleaseFinished();

        GameClockSubsystem* gameClock = nullptr;
        GameViewsSubsystem* gameViews = nullptr;
        std::vector<QueuedSound> queuedSounds;
        // One-shot sounds still playing or muted; released once they have finished.
        std::vector<std::unique_ptr<Engine::BaseSound>> sounds;
        std::vector<Engine::BaseSound*> mutedSounds;
    };
} // namespace Game
