#pragma once

#include <string>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"

namespace Game
{
    class AudioSubsystem;
    class BlockSoundSubsystem;
    class CreatureHub;
    class GameClockSubsystem;

    // The voice of a creature: seven kinds of sound, each a name and a hearing range from the
    // creature's template, played at the creature with a little random pitch and spaced in game time
    // so that the creature does not repeat itself. Nothing is saved. The templates pair the kinds with
    // the behaviours' wishes: 1 (and 1b) the idle voice, 2 the attack, 3 the cry of pain; a player's
    // also 4 the strain, 5 retching, 6 the cough and 7 the sneeze.
    class CreatureSoundsComponent : public Entities::Component
    {
    public:
        // Finds the clock, the audio, the block sounds and the creature's hub (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        // Kind 1 (or its alternative); a long pause keeps it quiet for 12 s after any sound of kinds
        // 1, 2, 3, 4 and 7 instead of 1 s.
        void PlaySound1(bool longPause);
        void PlaySound2();
        void PlaySound3();
        void PlaySound4();
        void PlaySound5();
        void PlaySound6();
        void PlaySound7();
        // The sound the creature makes when it gets hurt.
        void PlayHurtSound() { PlaySound3(); }
        // True when the block sounds played a step.
        bool PlayFootstepSound(float loudness);

    private:
        void Play(const std::string& name, float range, double& timer, double spacing);

        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        BlockSoundSubsystem* blockSounds = nullptr;
        CreatureHub* creature = nullptr;
        Engine::RandomGenerator random;
        std::string soundNames[8];
        float range1 = 0.0f;
        float range1b = 0.0f;
        float alternateChance = 0.0f;
        float ranges[6]{};
        // Game times of the last sounds; -1000 lets every kind play at once.
        double generalTimer = -1000.0;
        double timer5 = -1000.0;
        double timer6 = -1000.0;
    };
} // namespace Game
