/*
 * Turns the levels on a block's connectors into a single sound on a rising edge. Simulate reads
 * the inputs into instrument, note, octave and volume, and when the instrument leaves 0 it asks
 * ChooseTone for a sound name and a pitch factor. ChooseTone relies on NoteFrequency and
 * ChooseSample for melodic instruments and on the drum table for the kit. The sound, the noise and
 * the rising particle then all come from that one result. The instrument level of the previous run
 * and the time of the next permitted note are what carry over between runs and decide whether a
 * rise is heard.
 */
#include "game/subsystems/circuits/ToneGeneratorElement.h"

#include <cmath>

#include "engine/math/Color.h"
#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"

namespace Game
{
    const std::array<const char*, 16> ToneGeneratorElement::InstrumentNames = {
        "",     "Piano", "Organ", "Flute", "Bell", "Guitar", "Trumpet", "Marimba",
        "Harp", "Drums", "Bass",  "",      "",     "",       "",        "Marimba",
    };

    // Runs parallel to InstrumentNames, both indexed by the instrument level, so an entry added to
    // one needs its partner here. The drum kit's 0 is never used, because ChooseTone handles the
    // kit before it looks here.
    const std::array<int, 16> ToneGeneratorElement::MaxSample = {
        0, 7, 7, 7, 7, 6, 6, 7, 7, 0, 5, 0, 0, 0, 0, 7,
    };

    const std::array<const char*, 10> ToneGeneratorElement::DrumNames = {
        "Kick", "Snare", "ClosedHat", "OpenHat", "LowTom", "MidTom", "HighTom", "Clap", "Rim", "Cymbal",
    };

    float ToneGeneratorElement::NoteFrequency(int note, int octave)
    {
        // The base is the twelfth root of two, so twelve notes double the frequency. Octave 2,
        // note 0 is 24 semitones up: 4 * 130.8125 = 523.25 Hz. Notes 12 to 14 run on into the next
        // octave.
        return 130.8125f * std::pow(1.0594631f, static_cast<float>(12 * octave + note));
    }

    std::optional<std::pair<int, float>> ToneGeneratorElement::ChooseSample(int maxSample, float frequency)
    {
        if (maxSample < 4)
            return std::nullopt;
        int best = 4;
        // Sample 4 is taken as recorded at 261.6 Hz and each further index doubles that. It is the
        // starting choice without the 0.5 test, so there is a result even when no higher sample
        // fits.
        float bestFactor = frequency / (523.25f * std::pow(2.0f, -1.0f));
        for (int i = 5; i <= maxSample; ++i)
        {
            const float factor = frequency / (523.25f * std::pow(2.0f, static_cast<float>(i - 5)));
            // Higher samples have smaller factors, so the search moves up until one would fall
            // below 0.5. For 784 Hz the factors of samples 4 to 7 are about 3, 1.5, 0.75 and 0.37,
            // which picks sample 6; an instrument that ends at 5 stays at 1.5.
            if (factor >= 0.5f && factor < bestFactor)
            {
                best = i;
                bestFactor = factor;
            }
        }
        return std::make_pair(best, bestFactor);
    }

    std::optional<ToneGeneratorElement::Tone> ToneGeneratorElement::ChooseTone(int instrument, int note, int octave)
    {
        if (instrument < 0 || instrument > 15 || note == 15)
            return std::nullopt;
        const std::string name = InstrumentNames[static_cast<std::size_t>(instrument)];
        if (name.empty())
            return std::nullopt;
        if (instrument == DrumKit)
        {
            if (note < 0 || note >= 10)
                return std::nullopt;
            return Tone{std::string(SoundFolder) + "Drums/" + DrumNames[static_cast<std::size_t>(note)], 1.0f};
        }
        // The chosen index is appended to the instrument's name, so a piano note on sample 6
        // becomes "Audio/Tones/Piano6".
        auto sample = ChooseSample(MaxSample[static_cast<std::size_t>(instrument)], NoteFrequency(note, octave));
        if (!sample)
            return std::nullopt;
        return Tone{std::string(SoundFolder) + name + std::to_string(sample->first), sample->second};
    }

    ToneGeneratorElement::ToneGeneratorElement(CircuitSubsystem& subsystem, const Game::CellFace& cellFace)
        : RotateableElement(subsystem, cellFace), noise(&CircuitWorld::Find<NoiseSubsystem>(subsystem)),
          particles(&CircuitWorld::Find<ParticleSubsystem>(subsystem))
    {
    }

    bool ToneGeneratorElement::Simulate()
    {
        CircuitSubsystem& circuits = OwnerSubsystem();
        const Game::CellFace& home = CellFaces()[0];
        const int rotation = GetRotation();
        // These values stand for connectors without an input. A linked connector at level 0 does
        // overwrite them: an octave input that is low means octave 0, not 2.
        int instrument = 0, note = 0, octave = 2, volume = 15;
        for (const CircuitConnection& c : Connections())
        {
            if (!c.IsInput())
                continue;
            const auto direction = CircuitSubsystem::GetConnectorDirection(home.Face, rotation, c.ConnectorFace);
            if (!direction)
                continue;
            const int level = VoltageToLevel(c.NeighborVoltage());
            switch (*direction)
            {
            // Two connectors feed the instrument. Their levels are not combined; the one later in
            // the connection list wins.
            case ConnectorDirection::In:
            case ConnectorDirection::Bottom: instrument = level; break;
            case ConnectorDirection::Right: note = level; break;
            case ConnectorDirection::Left: octave = level; break;
            case ConnectorDirection::Top: volume = level; break;
            }
        }
        const double now = CircuitWorld::GameTime(circuits);
        // Only the step from 0 to another level plays, so changing the note while the instrument
        // stays high is silent.
        if (previousInstrument == 0 && instrument != 0 && note != 15 && now >= nextAllowedTime)
        {
            // The 0.08 s pause starts even when ChooseTone then finds no sound.
            nextAllowedTime = now + 0.08;
            if (auto tone = ChooseTone(instrument, note, octave))
            {
                const float v = static_cast<float>(volume) / 15.0f;
                const Engine::Vector3 position = CircuitWorld::Corner(home);
                // Converts the factor to octaves: 1.5 gives about 0.58 and 0.75 about -0.42. High
                // octaves can exceed a factor of 2 and are held at one octave up.
                const float pitch = std::clamp(std::log(tone->PitchFactor) / std::log(2.0f), -1.0f, 1.0f);
                CircuitWorld::PlaySound(circuits, tone->Name, v, pitch, position, 0.5f + 5.0f * v);
                noise->MakeNoise(position, volume >= 8 ? 0.5f : 0.25f, 2.0f + 18.0f * v);
                // The generator's notes rise from one system of its own, made again once the last
                // one has faded and the particles have let it go.
                if (notes != nullptr && !particles->HoldsParticleSystem(notes))
                    notes = nullptr;
                if (notes == nullptr)
                {
                    const Engine::Vector3 n = Game::CellFace::FaceToVector3(home.Face);
                    auto made = std::make_unique<BuoyantParticleSystem>(CircuitWorld::Centre(home) - 0.2f * n, n);
                    // The raw pointer is taken before the move, since the particle subsystem
                    // receives the ownership and this element only keeps a way to reach the
                    // system.
                    notes = made.get();
                    particles->AddParticleSystem(std::move(made));
                }
                // Each note has its own band of hues 22.5 degrees apart; note 4 falls between 90
                // and 112.
                const float hue = 22.5f * static_cast<float>(note) + random.Float(0.0f, 22.0f);
                notes->AddParticle(Engine::Color(Engine::Color::HsvToRgb(Engine::Vector3(hue, 0.5f + v / 2.0f, 1.0f))));
                lastTone = tone;
                lastVolume = v;
            }
        }
        // Stored on every run, also when the pause swallowed the rise. Such a rise is lost, and
        // the input must return to 0 before another can play.
        previousInstrument = instrument;
        return false;
    }
}
