#pragma once

#include "entity/Subsystem.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class BaseSound;
}

namespace Game
{
    // The world's sounds. For now the non-positional ones: it plays a named sound at the sound-volume
    // setting, keeps it until it has finished, and pauses every playing sound while the world is not
    // shown (PauseSounds remembers them, ResumeSounds plays exactly those again). Main thread only.
    class AudioSubsystem : public Entities::Subsystem
    {
    public:
        AudioSubsystem();
        ~AudioSubsystem() override;

        // Pitch in octaves, pan -1..1.
        void PlaySound(const std::string& name, float volume, float pitch, float pan);
        void PauseSounds();
        void ResumeSounds();
        // Sounds still playing or paused.
        int SoundsCount();

        void Dispose() override;

    private:
        void ReleaseFinished();

        std::vector<std::unique_ptr<Engine::BaseSound>> sounds;
        std::vector<Engine::BaseSound*> paused;
    };
} // namespace Game
