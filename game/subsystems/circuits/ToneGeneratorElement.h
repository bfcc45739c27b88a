#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "game/subsystems/circuits/CircuitElement.h"

namespace Game
{
    class NoiseSubsystem;
    class BuoyantParticleSystem;
    class ParticleSubsystem;

    // Plays a note when its instrument input rises from level 0. Its inputs, by connector direction:
    // instrument (in or bottom; 0 is silent), note (right; 0..14, 15 none), octave (left; 2 without a
    // link) and volume (top; 15 without a link). A melodic note plays the recorded sample nearest
    // above half its frequency at a pitch factor; the drum kit plays one drum per note 0..9. Each note
    // is also a noise that creatures hear and a coloured note rising from its face (hue by note,
    // saturation by volume). No outputs.
    class ToneGeneratorElement : public RotateableElement
    {
    public:
        static constexpr int DrumKit = 9;
        // The sound folder of every instrument sample and drum.
        static constexpr const char* SoundFolder = "Audio/Tones/";
        // By instrument level: the sample set's name (empty: silent) and its highest sample index.
        static const std::array<const char*, 16> InstrumentNames;
        static const std::array<int, 16> MaxSample;
        // By note 0..9 of the drum kit.
        static const std::array<const char*, 10> DrumNames;

        struct Tone
        {
            std::string Name;
            // 1 is the sample's own pitch; the sound plays clamp(log2 factor, -1, 1) octaves off it.
            float PitchFactor = 1.0f;
        };
        // The sample a note of an instrument plays, none for a silent instrument, note 15 or a drum
        // kit note past 9.
        static std::optional<Tone> ChooseTone(int instrument, int note, int octave);
        // The sample index 4..maxSample whose pitch factor for the frequency is the smallest of at
        // least 0.5, with that factor; none when maxSample is below 4.
        static std::optional<std::pair<int, float>> ChooseSample(int maxSample, float frequency);
        static float NoteFrequency(int note, int octave);

        ToneGeneratorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace);
        bool Simulate() override;
        int PreviousInstrument() const { return previousInstrument; }
        double NextAllowedTime() const { return nextAllowedTime; }
        // The last note played, for the tests and the note particles.
        const std::optional<Tone>& LastTone() const { return lastTone; }
        float LastVolume() const { return lastVolume; }
        // The system the generator's notes rise from; null before the first note.
        BuoyantParticleSystem* Notes() const { return notes; }

    private:
        NoiseSubsystem* noise;
        ParticleSubsystem* particles;
        BuoyantParticleSystem* notes = nullptr;
        Engine::RandomGenerator random;
        int previousInstrument = 0;
        double nextAllowedTime = 0.0;
        std::optional<Tone> lastTone;
        float lastVolume = 0.0f;
    };
}
