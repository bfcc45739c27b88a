#pragma once

#include <array>

#include "engine/math/RandomGenerator.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class Sound;
}

namespace Game
{
    class AudioSubsystem;

    // The three looping ambient sounds of the world: crackling fire, running water and bubbling
    // magma. The fire and fluid handlers raise a loop's target volume in each of their updates
    // while something burns or flows near a listener (taking the largest of the raises); the mixer
    // fades each loop towards its target x the sound volume setting, plays it while it can be heard
    // and pauses it once it is nearly silent, and drops every target back to 0 after each update.
    // The magma loop now and then adds a pop. Main thread only; nothing is saved.
    class AmbientSoundMixer : public Entities::Subsystem, public Updatable
    {
    public:
        enum Loop : int
        {
            FireLoop = 0,
            Fluid18Loop = 1,
            Fluid92Loop = 2,
        };

        static constexpr const char* FireSoundName = "Audio/Ambient/Fire";
        static constexpr const char* Fluid18SoundName = "Audio/Ambient/Water";
        static constexpr const char* Fluid92SoundName = "Audio/Ambient/Magma";
        // The one-shot pops that the magma loop adds now and then.
        static constexpr const char* Fluid92PopsDirectory = "Audio/Ambient/MagmaPops";
        // The volume approaches its target at this rate per second of real time.
        static constexpr float FadeRate = 3.0f;
        // A loop plays while its volume is above this share of the sound volume setting.
        static constexpr float AudibleShare = 0.5f * 0.05f;

        AmbientSoundMixer();
        ~AmbientSoundMixer() override;

        // Finds the audio subsystem (required) and makes the three loops, silent and paused.
        void Load(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        // Fades every loop towards its target, plays or pauses it, then sets every target to 0.
        void Update(float dt) override;

        AudioSubsystem* Audio() const { return audio; }
        void Audio(AudioSubsystem* value) { audio = value; }
        float FireVolume() const { return targets[FireLoop]; }
        void FireVolume(float value) { targets[FireLoop] = value; }
        float Fluid18Volume() const { return targets[Fluid18Loop]; }
        void Fluid18Volume(float value) { targets[Fluid18Loop] = value; }
        float Fluid92Volume() const { return targets[Fluid92Loop]; }
        void Fluid92Volume(float value) { targets[Fluid92Loop] = value; }

        // The loop's present volume, and whether it is playing. The volume is kept here as well, so
        // the fading goes on when no audio device could be opened (the loops are then absent).
        float LoopVolume(Loop loop) const { return volumes[loop]; }
        bool IsLoopPlaying(Loop loop) const { return playing[loop]; }
        Engine::Sound* LoopSound(Loop loop) const { return sounds[loop]; }

    private:
        std::array<Engine::Sound*, 3> sounds{};
        std::array<float, 3> volumes{};
        std::array<float, 3> targets{};
        std::array<bool, 3> playing{};
        Engine::RandomGenerator random;
        AudioSubsystem* audio = nullptr;
    };
} // namespace Game
