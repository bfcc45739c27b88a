// Makes the world's sound effects, the same bytes on every build. Every sound is mono 16-bit PCM at
// 22050 Hz, built from a few ingredients: a band of filtered noise under a decaying envelope, an
// optional scatter of short noise grains (the crunch of gravel, sand and snow), up to two decaying
// tones with a pitch glide (knocks, rings and blips) and an optional stream of rising bubbles. Every
// sound fades in over a millisecond and out over its last few, so it starts and ends on silence.
//
// - Impacts/<Material>.wav: the blow of digging a block of that sound material, and its breaking;
// - Footsteps/<Material>.wav: one step on it (softer and shorter than the blow); Footsteps/Hoof.wav:
//   the clop of a galloping hoof;
// - BlockPlaced.wav: a block set into the world; PickableCollected.wav: an item picked up;
// - HatchOpen.wav and HatchClose.wav: a hatch swinging up on its hinge (a creak rising into a
//   knock) and falling shut (a lower, heavier knock);
// - Piston.wav: a piston's arm sliding out or in (a low grinding rush ending in a dull knock);
// - Splashes/BodySplash.wav and Splashes/BodySizzle.wav: a body falling into water or magma;
// - FluidsMeet/Hiss1.wav and Hiss2.wav: water and magma meeting, a burst of steam over a crackle;
// - BodyStuck.wav: a body stuck in a solid block;
// - Swing.wav: an arm swung at a creature; Strike.wav: a blow that lands;
// - BowShot.wav, CrossbowShot.wav and CrossbowRelease.wav: a bowstring let go (a twang with a whoosh),
//   a crossbow's heavier snap and the thunk of its loosened string; Throw.wav: an item thrown;
//   Ricochets/Ricochet1.wav and Ricochet2.wav: a shot whining off stone;
// - HandCannonCock.wav and HandCannonRelease.wav: a hammer clicked back and eased down;
//   HandCannonShot.wav: the bang of a shot; HandCannonMisfire.wav: a dull click in a wet pan;
// - Whistles/Whistle1.wav: a shrill whistle; Milking.wav: milk squirting into a pail;
// - Creatures/<Voice>.wav: the voices that kinds of creatures share (grunt, bleat, moo, growl,
//   squeak, whinny, trumpet, whale song, a fish's bubbles), their cries of pain, a snarl and a
//   whale's blow.
//   A voice is a buzz of harmonics on a pitch contour (up to a middle pitch and down again), shaped
//   by one resonance that may sweep (a mouth opening), with vibrato, tremolo or syllables, breath
//   noise and a rough flutter of the level for the throaty ones.
// - Explosions/Explosion1.wav .. Explosion7.wav: blasts from the largest to the smallest;
//   FuseBurning.wav: the looped hiss of a burning fuse; FireStarted.wav: flint struck on steel.
// - Paint/Smear<n>.wav: paint brushed onto a block;
// - Fireworks/Launch/Hiss.wav: a firework taking off; Fireworks/Burst/Boom<n>.wav: its burst.
// - Ambient/Fire.wav, Ambient/Water.wav, Ambient/Magma.wav: the looping ambience of burning cells,
//   running water and bubbling magma (their last half second is blended into their start, so they
//   loop without a click); Ambient/MagmaPops/Pop<N>.wav: the odd pop of magma;
// - Fire/Burn<N>.wav: a block burning away, a soft whump with crackle.
// - Fertiliser/Scatter<N>.wav: fertiliser scattered on the soil, a dry rustle of grains.
// Usage: cw_gamesounds <sound folder>   (the folder of "Audio"; the sub-folders must exist)
#include "engine/media/data/SoundData.h"
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Frequency = 22050;


    struct Recipe
    {
        const char* File;
        std::uint32_t Seed;
        double Seconds;
        double Gain = 0.6;
        // Noise band: white noise through a fast one-pole low pass, less a slower one.
        double Fast = 0.4;
        double Slow = 0.05;
        double NoiseGain = 1.0;
        double NoiseDecay = 20.0; // per second
        double Attack = 0.002;
        // Grains: short bursts that gate the noise band instead of one smooth envelope.
        int Grains = 0;
        double GrainDecay = 250.0;
        // Two tones (Hz; 0 is none), their shared decay per second and gain, and a glide of the pitch
        // in octaves per second.
        double Tone1 = 0.0;
        double Tone2 = 0.0;
        double ToneGain = 0.0;
        double ToneDecay = 30.0;
        double Glide = 0.0;
        // Rising bubbles of water: how many, in the first part of the sound.
        int Bubbles = 0;
    };

    std::shared_ptr<Engine::SoundData> Normalised(const std::vector<double>& out, double gain)
    {
        return Tools::NormalisedSound(out, gain, Frequency);
    }

    std::shared_ptr<Engine::SoundData> Make(const Recipe& r)
    {
        int count = static_cast<int>(r.Seconds * Frequency);
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        Tools::Random random{r.Seed};

        // Grain start times and strengths, drawn first so that they do not depend on the noise.
        std::vector<std::pair<double, double>> grains;
        for (int g = 0; g < r.Grains; ++g)
            grains.emplace_back(random.Range(0.0, r.Seconds * 0.7), random.Range(0.4, 1.0));
        struct Bubble
        {
            double Start, Length, Pitch, Gain;
        };
        std::vector<Bubble> bubbles;
        for (int b = 0; b < r.Bubbles; ++b)
            bubbles.push_back(
                {random.Range(0.0, r.Seconds * 0.6), random.Range(0.02, 0.06), random.Range(500.0, 1400.0),
                 random.Range(0.15, 0.4)});

        double fast = 0.0, slow = 0.0, phase1 = 0.0, phase2 = 0.0;
        for (int i = 0; i < count; ++i)
        {
            double t = static_cast<double>(i) / Frequency;
            double white = random.Unit() * 2.0 - 1.0;
            fast += r.Fast * (white - fast);
            slow += r.Slow * (white - slow);
            double band = fast - slow;
            double envelope;
            if (r.Grains > 0)
            {
                envelope = 0.0;
                for (const auto& [start, strength] : grains)
                    if (t >= start)
                        envelope += strength * std::exp(-(t - start) * r.GrainDecay);
                envelope *= std::exp(-t * r.NoiseDecay * 0.3);
            }
            else
                envelope = std::exp(-t * r.NoiseDecay);
            double value = band * envelope * r.NoiseGain;

            double glide = std::pow(2.0, r.Glide * t);
            double toneEnvelope = std::exp(-t * r.ToneDecay);
            phase1 += 2 * Pi * r.Tone1 * glide / Frequency;
            phase2 += 2 * Pi * r.Tone2 * glide / Frequency;
            if (r.Tone1 > 0.0)
                value += r.ToneGain * toneEnvelope * std::sin(phase1);
            if (r.Tone2 > 0.0)
                value += r.ToneGain * 0.6 * toneEnvelope * std::sin(phase2);

            for (const Bubble& b : bubbles)
            {
                double u = t - b.Start;
                if (u < 0.0 || u > b.Length)
                    continue;
                // A bubble rises in pitch (to three times its start) as it shrinks; the phase is the
                // integral of that rising frequency.
                double p = 2 * Pi * (b.Pitch * u + b.Pitch * u * u / b.Length);
                value += b.Gain * std::sin(p) * std::sin(Pi * u / b.Length);
            }

            double fadeIn = std::min(1.0, t / r.Attack);
            double fadeOut = std::min(1.0, (r.Seconds - t) / 0.006);
            out[static_cast<size_t>(i)] = value * fadeIn * fadeOut;
        }

        return Normalised(out, r.Gain);
    }

    // A creature's voice; see the header comment.
    struct Voice
    {
        const char* File;
        std::uint32_t Seed;
        double Seconds;
        double Gain = 0.6;
        // Pitch contour (Hz): from the start to the middle (0: straight on) to the end, on a log scale.
        double Pitch = 200.0;
        double PitchMiddle = 0.0;
        double PitchEnd = 200.0;
        // Harmonics and the level ratio of each to the one below it.
        int Harmonics = 8;
        double Rolloff = 0.7;
        // The resonance (Hz) at the start and the end (0: the same), and its bandwidth.
        double Formant = 800.0;
        double FormantEnd = 0.0;
        double Bandwidth = 300.0;
        // Vibrato and tremolo: rate (Hz) and depth (a fraction of the pitch, of the level).
        double Vibrato = 0.0;
        double VibratoDepth = 0.0;
        double Tremolo = 0.0;
        double TremoloDepth = 0.0;
        // A slow random flutter of the level (a growl's rasp) and breath noise.
        double Rough = 0.0;
        double Breath = 0.0;
        double Attack = 0.03;
        double Release = 0.08;
        // Syllables: the sound split into this many pulses with short gaps.
        int Pulses = 1;
    };

    double Contour(double start, double middle, double end, double u)
    {
        if (middle <= 0.0)
            return start * std::pow(end / start, u);
        return u < 0.5 ? start * std::pow(middle / start, 2.0 * u) : middle * std::pow(end / middle, 2.0 * u - 1.0);
    }

    std::shared_ptr<Engine::SoundData> Speak(const Voice& r)
    {
        int count = static_cast<int>(r.Seconds * Frequency);
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        Tools::Random random{r.Seed};
        double phase = 0.0, flutter = 0.0, wobble = 0.0, y1 = 0.0, y2 = 0.0;
        const double formantEnd = r.FormantEnd > 0.0 ? r.FormantEnd : r.Formant;
        const double radius = std::exp(-Pi * r.Bandwidth / Frequency);
        for (int i = 0; i < count; ++i)
        {
            double t = static_cast<double>(i) / Frequency;
            double u = t / r.Seconds;
            double white = random.Unit() * 2.0 - 1.0;
            // Two slow noises: the rasp of the level and a slight unsteadiness of the pitch.
            flutter += 0.004 * (white - flutter);
            wobble += 0.0005 * (white - wobble);
            double pitch = Contour(r.Pitch, r.PitchMiddle, r.PitchEnd, u) *
                           (1.0 + r.VibratoDepth * std::sin(2 * Pi * r.Vibrato * t) + 0.2 * wobble);
            phase += 2 * Pi * pitch / Frequency;
            double buzz = 0.0, level = 1.0;
            for (int k = 1; k <= r.Harmonics && k * pitch < 0.45 * Frequency; ++k)
            {
                buzz += level * std::sin(k * phase);
                level *= r.Rolloff;
            }
            double source = buzz + r.Breath * 3.0 * white;
            // One resonance: a two-pole band pass whose centre may sweep.
            double centre = r.Formant + (formantEnd - r.Formant) * u;
            double y = (1.0 - radius) * source + 2.0 * radius * std::cos(2 * Pi * centre / Frequency) * y1 -
                       radius * radius * y2;
            y2 = y1;
            y1 = y;
            double value = y + 0.15 * buzz;

            double envelope = std::min(1.0, t / r.Attack) * std::min(1.0, (r.Seconds - t) / r.Release) *
                              (1.0 - 0.3 * u);
            if (r.Tremolo > 0.0)
                envelope *= 1.0 - r.TremoloDepth * 0.5 * (1.0 - std::cos(2 * Pi * r.Tremolo * t));
            if (r.Rough > 0.0)
                envelope *= std::max(0.0, 1.0 + r.Rough * 25.0 * flutter);
            if (r.Pulses > 1)
            {
                // Each syllable swells and fades, and a fifth of it is silence.
                double p = std::fmod(u * r.Pulses, 1.0);
                envelope *= p < 0.8 ? std::sin(Pi * p / 0.8) : 0.0;
            }
            double fadeOut = std::min(1.0, (r.Seconds - t) / 0.006);
            out[static_cast<size_t>(i)] = value * envelope * std::min(1.0, t / 0.001) * fadeOut;
        }
        return Normalised(out, r.Gain);
    }

    std::vector<Voice> Voices()
    {
        std::vector<Voice> list;
        auto add = [&](Voice v) { list.push_back(v); };
        // Idle voices, each shared by a kind of creature.
        add({.File = "Creatures/Grunt.wav", .Seed = 0x6A417u, .Seconds = 0.42, .Pitch = 105.0, .PitchMiddle = 95.0,
             .PitchEnd = 80.0, .Harmonics = 14, .Rolloff = 0.82, .Formant = 450.0, .FormantEnd = 350.0,
             .Bandwidth = 250.0, .Rough = 0.6, .Breath = 0.15, .Attack = 0.02, .Release = 0.08, .Pulses = 2});
        add({.File = "Creatures/Bleat.wav", .Seed = 0xB1EA7u, .Seconds = 0.7, .Pitch = 430.0, .PitchMiddle = 470.0,
             .PitchEnd = 380.0, .Harmonics = 10, .Rolloff = 0.72, .Formant = 1000.0, .Bandwidth = 350.0,
             .Vibrato = 7.0, .VibratoDepth = 0.02, .Tremolo = 16.0, .TremoloDepth = 0.7, .Breath = 0.08,
             .Attack = 0.04, .Release = 0.15});
        add({.File = "Creatures/Moo.wav", .Seed = 0x30001u, .Seconds = 1.3, .Pitch = 120.0, .PitchMiddle = 150.0,
             .PitchEnd = 105.0, .Harmonics = 14, .Rolloff = 0.8, .Formant = 300.0, .FormantEnd = 750.0,
             .Bandwidth = 200.0, .Vibrato = 4.0, .VibratoDepth = 0.01, .Breath = 0.05, .Attack = 0.15,
             .Release = 0.3});
        add({.File = "Creatures/Growl.wav", .Seed = 0x6E0A1u, .Seconds = 0.9, .Pitch = 75.0, .PitchMiddle = 85.0,
             .PitchEnd = 65.0, .Harmonics = 20, .Rolloff = 0.85, .Formant = 380.0, .Bandwidth = 300.0, .Rough = 1.0,
             .Breath = 0.35, .Attack = 0.08, .Release = 0.2});
        add({.File = "Creatures/Squeak.wav", .Seed = 0x5C4EAu, .Seconds = 0.18, .Gain = 0.5, .Pitch = 1700.0,
             .PitchMiddle = 2300.0, .PitchEnd = 1900.0, .Harmonics = 3, .Rolloff = 0.4, .Formant = 2200.0,
             .Bandwidth = 800.0, .Attack = 0.01, .Release = 0.03, .Pulses = 2});
        add({.File = "Creatures/Whinny.wav", .Seed = 0x3A1E1u, .Seconds = 1.1, .Pitch = 650.0, .PitchMiddle = 1050.0,
             .PitchEnd = 420.0, .Harmonics = 8, .Rolloff = 0.65, .Formant = 1200.0, .Bandwidth = 500.0,
             .Vibrato = 11.0, .VibratoDepth = 0.07, .Breath = 0.12, .Attack = 0.05, .Release = 0.3});
        add({.File = "Creatures/Trumpet.wav", .Seed = 0x7A0B3u, .Seconds = 0.9, .Pitch = 380.0, .PitchMiddle = 520.0,
             .PitchEnd = 480.0, .Harmonics = 16, .Rolloff = 0.9, .Formant = 1500.0, .Bandwidth = 600.0, .Rough = 0.15,
             .Breath = 0.2, .Attack = 0.05, .Release = 0.2});
        add({.File = "Creatures/WhaleSong.wav", .Seed = 0x3A7E5u, .Seconds = 2.6, .Gain = 0.5, .Pitch = 220.0,
             .PitchMiddle = 480.0, .PitchEnd = 160.0, .Harmonics = 4, .Rolloff = 0.5, .Formant = 500.0,
             .FormantEnd = 300.0, .Bandwidth = 400.0, .Vibrato = 3.0, .VibratoDepth = 0.03, .Attack = 0.6,
             .Release = 0.8});
        // A rider's calls to a steed, in a lower and a higher voice for the two kinds of figure: a
        // rising "hup" to go faster, a falling "whoa" to go slower.
        for (int high = 0; high < 2; ++high)
        {
            double k = high ? 1.6 : 1.0;
            add({.File = high ? "Riding/FasterHigh.wav" : "Riding/FasterLow.wav", .Seed = 0x7A11u + high,
                 .Seconds = 0.22, .Gain = 0.6, .Pitch = 150.0 * k, .PitchMiddle = 190.0 * k, .PitchEnd = 210.0 * k,
                 .Harmonics = 10, .Rolloff = 0.75, .Formant = 700.0 * k, .Bandwidth = 300.0, .Breath = 0.3,
                 .Attack = 0.01, .Release = 0.06});
            add({.File = high ? "Riding/SlowerHigh.wav" : "Riding/SlowerLow.wav", .Seed = 0x7A21u + high,
                 .Seconds = 0.55, .Gain = 0.6, .Pitch = 170.0 * k, .PitchMiddle = 140.0 * k, .PitchEnd = 110.0 * k,
                 .Harmonics = 10, .Rolloff = 0.78, .Formant = 600.0 * k, .FormantEnd = 400.0 * k, .Bandwidth = 250.0,
                 .Breath = 0.15, .Attack = 0.05, .Release = 0.2});
        }
        // Cries of pain, a high one for the smaller creatures and a low one for the large; a snarl.
        add({.File = "Creatures/PainHigh.wav", .Seed = 0x9A141u, .Seconds = 0.3, .Pitch = 900.0, .PitchMiddle = 1300.0,
             .PitchEnd = 700.0, .Harmonics = 8, .Rolloff = 0.65, .Formant = 1400.0, .Bandwidth = 500.0, .Rough = 0.2,
             .Breath = 0.15, .Attack = 0.01, .Release = 0.1});
        add({.File = "Creatures/PainLow.wav", .Seed = 0x9A142u, .Seconds = 0.5, .Pitch = 260.0, .PitchMiddle = 340.0,
             .PitchEnd = 200.0, .Harmonics = 12, .Rolloff = 0.78, .Formant = 700.0, .Bandwidth = 350.0, .Rough = 0.35,
             .Breath = 0.2, .Attack = 0.02, .Release = 0.15});
        // The night howl of the hunting dogs, a shy creature's shriek of alarm and the soft cluck of an
        // egg being laid.
        add({.File = "Creatures/Howl.wav", .Seed = 0x40E11u, .Seconds = 2.4, .Gain = 0.6, .Pitch = 330.0,
             .PitchMiddle = 560.0, .PitchEnd = 300.0, .Harmonics = 6, .Rolloff = 0.6, .Formant = 800.0,
             .FormantEnd = 600.0, .Bandwidth = 400.0, .Vibrato = 5.0, .VibratoDepth = 0.015, .Breath = 0.1,
             .Attack = 0.4, .Release = 0.7});
        add({.File = "Creatures/Alarm.wav", .Seed = 0xA1A2Au, .Seconds = 0.35, .Gain = 0.6, .Pitch = 1500.0,
             .PitchMiddle = 1900.0, .PitchEnd = 1200.0, .Harmonics = 5, .Rolloff = 0.55, .Formant = 2000.0,
             .Bandwidth = 700.0, .Rough = 0.3, .Attack = 0.01, .Release = 0.08, .Pulses = 3});
        add({.File = "Creatures/EggLaid.wav", .Seed = 0xE66A1u, .Seconds = 0.25, .Gain = 0.5, .Pitch = 380.0,
             .PitchMiddle = 300.0, .PitchEnd = 220.0, .Harmonics = 6, .Rolloff = 0.7, .Formant = 600.0,
             .Bandwidth = 300.0, .Attack = 0.01, .Release = 0.1, .Pulses = 2});
        // The birds' voices: a gull's two-note cry, a hen's cluck and the deep boom of the
        // two-legged runners.
        add({.File = "Creatures/GullCry.wav", .Seed = 0x6C11Au, .Seconds = 0.6, .Gain = 0.55, .Pitch = 1100.0,
             .PitchMiddle = 1500.0, .PitchEnd = 900.0, .Harmonics = 7, .Rolloff = 0.6, .Formant = 1700.0,
             .Bandwidth = 600.0, .Rough = 0.25, .Breath = 0.1, .Attack = 0.02, .Release = 0.1, .Pulses = 2});
        add({.File = "Creatures/Cluck.wav", .Seed = 0xC10C4u, .Seconds = 0.4, .Gain = 0.5, .Pitch = 520.0,
             .PitchMiddle = 600.0, .PitchEnd = 450.0, .Harmonics = 8, .Rolloff = 0.65, .Formant = 900.0,
             .Bandwidth = 400.0, .Rough = 0.3, .Attack = 0.005, .Release = 0.04, .Pulses = 3});
        add({.File = "Creatures/Boom.wav", .Seed = 0xB0011u, .Seconds = 0.9, .Gain = 0.7, .Pitch = 70.0,
             .PitchMiddle = 62.0, .PitchEnd = 55.0, .Harmonics = 6, .Rolloff = 0.5, .Formant = 200.0,
             .Bandwidth = 150.0, .Breath = 0.05, .Attack = 0.1, .Release = 0.3, .Pulses = 2});
        add({.File = "Creatures/Snarl.wav", .Seed = 0x5BA21u, .Seconds = 0.45, .Gain = 0.7, .Pitch = 95.0,
             .PitchMiddle = 120.0, .PitchEnd = 85.0, .Harmonics = 22, .Rolloff = 0.86, .Formant = 600.0,
             .Bandwidth = 400.0, .Rough = 1.2, .Breath = 0.5, .Attack = 0.02, .Release = 0.1});
        return list;
    }

    std::vector<Recipe> Recipes()
    {
        std::vector<Recipe> list;
        auto add = [&](Recipe r) { list.push_back(r); };
        // Blows on blocks: bright and short for hard materials, dull and longer for soft ones.
        add({.File = "Impacts/Stone.wav", .Seed = 0x51011u, .Seconds = 0.14, .Gain = 0.7, .Fast = 0.6, .Slow = 0.12,
             .NoiseDecay = 45.0, .Tone1 = 1150.0, .Tone2 = 1730.0, .ToneGain = 0.35, .ToneDecay = 60.0});
        add({.File = "Impacts/Dirt.wav", .Seed = 0xD1271u, .Seconds = 0.16, .Gain = 0.65, .Fast = 0.12, .Slow = 0.01,
             .NoiseDecay = 28.0, .Tone1 = 110.0, .ToneGain = 0.4, .ToneDecay = 35.0, .Glide = -2.0});
        add({.File = "Impacts/Grass.wav", .Seed = 0x62A55u, .Seconds = 0.17, .Gain = 0.55, .Fast = 0.55, .Slow = 0.2,
             .NoiseDecay = 22.0, .Grains = 14, .GrainDecay = 180.0});
        add({.File = "Impacts/Gravel.wav", .Seed = 0x96A7Eu, .Seconds = 0.18, .Gain = 0.65, .Fast = 0.45, .Slow = 0.06,
             .NoiseDecay = 20.0, .Grains = 22, .GrainDecay = 320.0});
        add({.File = "Impacts/Sand.wav", .Seed = 0x5A4D1u, .Seconds = 0.17, .Gain = 0.5, .Fast = 0.7, .Slow = 0.25,
             .NoiseDecay = 18.0, .Grains = 30, .GrainDecay = 400.0});
        add({.File = "Impacts/Snow.wav", .Seed = 0x5E0A1u, .Seconds = 0.18, .Gain = 0.5, .Fast = 0.25, .Slow = 0.04,
             .NoiseDecay = 16.0, .Grains = 16, .GrainDecay = 140.0});
        add({.File = "Impacts/Wood.wav", .Seed = 0x3001Du, .Seconds = 0.15, .Gain = 0.7, .Fast = 0.3, .Slow = 0.05,
             .NoiseGain = 0.5, .NoiseDecay = 50.0, .Tone1 = 310.0, .Tone2 = 540.0, .ToneGain = 0.8,
             .ToneDecay = 32.0});
        add({.File = "Impacts/Ice.wav", .Seed = 0x1CE01u, .Seconds = 0.22, .Gain = 0.6, .Fast = 0.8, .Slow = 0.3,
             .NoiseGain = 0.6, .NoiseDecay = 60.0, .Tone1 = 2250.0, .Tone2 = 3170.0, .ToneGain = 0.5,
             .ToneDecay = 18.0});
        // Steps: the same families, softer and shorter.
        add({.File = "Footsteps/Stone.wav", .Seed = 0x57E01u, .Seconds = 0.09, .Gain = 0.45, .Fast = 0.5, .Slow = 0.08,
             .NoiseDecay = 55.0, .Tone1 = 420.0, .ToneGain = 0.2, .ToneDecay = 70.0});
        add({.File = "Footsteps/Dirt.wav", .Seed = 0x57E02u, .Seconds = 0.11, .Gain = 0.45, .Fast = 0.15, .Slow = 0.015,
             .NoiseDecay = 35.0, .Tone1 = 95.0, .ToneGain = 0.3, .ToneDecay = 45.0, .Glide = -2.0});
        add({.File = "Footsteps/Grass.wav", .Seed = 0x57E03u, .Seconds = 0.13, .Gain = 0.4, .Fast = 0.5, .Slow = 0.18,
             .NoiseDecay = 25.0, .Grains = 10, .GrainDecay = 200.0});
        add({.File = "Footsteps/Gravel.wav", .Seed = 0x57E04u, .Seconds = 0.14, .Gain = 0.45, .Fast = 0.4,
             .Slow = 0.06, .NoiseDecay = 22.0, .Grains = 16, .GrainDecay = 330.0});
        add({.File = "Footsteps/Sand.wav", .Seed = 0x57E05u, .Seconds = 0.13, .Gain = 0.35, .Fast = 0.65, .Slow = 0.25,
             .NoiseDecay = 22.0, .Grains = 20, .GrainDecay = 420.0});
        add({.File = "Footsteps/Snow.wav", .Seed = 0x57E06u, .Seconds = 0.15, .Gain = 0.4, .Fast = 0.22, .Slow = 0.04,
             .NoiseDecay = 18.0, .Grains = 12, .GrainDecay = 150.0});
        add({.File = "Footsteps/Wood.wav", .Seed = 0x57E07u, .Seconds = 0.1, .Gain = 0.45, .Fast = 0.25, .Slow = 0.05,
             .NoiseGain = 0.5, .NoiseDecay = 60.0, .Tone1 = 240.0, .Tone2 = 410.0, .ToneGain = 0.6,
             .ToneDecay = 45.0});
        add({.File = "Footsteps/Ice.wav", .Seed = 0x57E08u, .Seconds = 0.1, .Gain = 0.4, .Fast = 0.75, .Slow = 0.3,
             .NoiseGain = 0.6, .NoiseDecay = 65.0, .Tone1 = 1900.0, .ToneGain = 0.3, .ToneDecay = 40.0});
        add({.File = "Footsteps/Water.wav", .Seed = 0x57E09u, .Seconds = 0.2, .Gain = 0.4, .Fast = 0.35, .Slow = 0.05,
             .NoiseDecay = 18.0, .Bubbles = 4});
        // Climbing: a hollow knock of a foot on a ladder's rung, and a rustling scramble up anything
        // else; the squelch of soaked clothes that comes with a wet player's every step.
        add({.File = "Footsteps/Rung.wav", .Seed = 0x57E0Bu, .Seconds = 0.12, .Gain = 0.45, .Fast = 0.2, .Slow = 0.04,
             .NoiseGain = 0.35, .NoiseDecay = 55.0, .Tone1 = 330.0, .Tone2 = 610.0, .ToneGain = 0.8,
             .ToneDecay = 38.0, .Glide = -0.5});
        add({.File = "Footsteps/Scramble.wav", .Seed = 0x57E0Cu, .Seconds = 0.16, .Gain = 0.4, .Fast = 0.55,
             .Slow = 0.15, .NoiseDecay = 20.0, .Attack = 0.01, .Grains = 14, .GrainDecay = 160.0});
        add({.File = "Footsteps/Squelch.wav", .Seed = 0x57E0Du, .Seconds = 0.22, .Gain = 0.4, .Fast = 0.18,
             .Slow = 0.03, .NoiseDecay = 16.0, .Attack = 0.015, .Bubbles = 6});
        // A galloping hoof on firm ground: a hollow clop, two short knocks of wood-like pitch.
        add({.File = "Footsteps/Hoof.wav", .Seed = 0x57E0Au, .Seconds = 0.09, .Gain = 0.5, .Fast = 0.3, .Slow = 0.06,
             .NoiseGain = 0.35, .NoiseDecay = 70.0, .Tone1 = 520.0, .Tone2 = 790.0, .ToneGain = 0.8,
             .ToneDecay = 55.0, .Glide = -0.8});
        // Placing a block: a short firm thump; picking up an item: a rising two-note blip.
        add({.File = "BlockPlaced.wav", .Seed = 0xB10C4u, .Seconds = 0.1, .Gain = 0.65, .Fast = 0.2, .Slow = 0.02,
             .NoiseDecay = 45.0, .Tone1 = 170.0, .Tone2 = 260.0, .ToneGain = 0.7, .ToneDecay = 40.0, .Glide = -1.0});
        // A hatch: opening creaks up into a light knock, closing falls into a heavier, lower one.
        add({.File = "HatchOpen.wav", .Seed = 0x4A7C0u, .Seconds = 0.22, .Gain = 0.6, .Fast = 0.3, .Slow = 0.05,
             .NoiseGain = 0.4, .NoiseDecay = 14.0, .Attack = 0.03, .Tone1 = 260.0, .Tone2 = 430.0, .ToneGain = 0.7,
             .ToneDecay = 22.0, .Glide = 1.5});
        add({.File = "HatchClose.wav", .Seed = 0x4A7C1u, .Seconds = 0.2, .Gain = 0.7, .Fast = 0.25, .Slow = 0.03,
             .NoiseGain = 0.5, .NoiseDecay = 35.0, .Tone1 = 150.0, .Tone2 = 240.0, .ToneGain = 0.8,
             .ToneDecay = 30.0, .Glide = -1.2});
        // A piston: a low grinding rush of noise under a knock that glides down.
        add({.File = "Piston.wav", .Seed = 0x915704u, .Seconds = 0.3, .Gain = 0.6, .Fast = 0.2, .Slow = 0.03,
             .NoiseGain = 0.6, .NoiseDecay = 9.0, .Attack = 0.02, .Grains = 8, .GrainDecay = 120.0, .Tone1 = 110.0,
             .Tone2 = 165.0, .ToneGain = 0.6, .ToneDecay = 12.0, .Glide = -0.7});
        add({.File = "PickableCollected.wav", .Seed = 0xC0113u, .Seconds = 0.12, .Gain = 0.5, .NoiseGain = 0.0,
             .Tone1 = 880.0, .Tone2 = 1320.0, .ToneGain = 1.0, .ToneDecay = 20.0, .Glide = 4.0});
        // Bodies: a splash with bubbles, a long hiss with crackle, a dull stuck thud.
        add({.File = "Splashes/BodySplash.wav", .Seed = 0x59A54u, .Seconds = 0.6, .Gain = 0.7, .Fast = 0.45,
             .Slow = 0.04, .NoiseDecay = 7.0, .Attack = 0.004, .Bubbles = 12});
        add({.File = "Splashes/BodySizzle.wav", .Seed = 0x5122Eu, .Seconds = 0.8, .Gain = 0.6, .Fast = 0.85,
             .Slow = 0.35, .NoiseDecay = 4.0, .Attack = 0.01, .Grains = 40, .GrainDecay = 60.0});
        // Water and magma meeting: a short rush of steam over a crackle, in two flavours.
        add({.File = "FluidsMeet/Hiss1.wav", .Seed = 0xF1A51u, .Seconds = 0.7, .Gain = 0.55, .Fast = 0.9, .Slow = 0.45,
             .NoiseDecay = 5.0, .Attack = 0.006, .Grains = 25, .GrainDecay = 80.0});
        add({.File = "FluidsMeet/Hiss2.wav", .Seed = 0xF1A52u, .Seconds = 0.55, .Gain = 0.55, .Fast = 0.8, .Slow = 0.3,
             .NoiseDecay = 6.5, .Attack = 0.004, .Grains = 18, .GrainDecay = 70.0, .Bubbles = 3});
        add({.File = "BodyStuck.wav", .Seed = 0x57C4Bu, .Seconds = 0.25, .Gain = 0.65, .Fast = 0.1, .Slow = 0.01,
             .NoiseDecay = 18.0, .Tone1 = 85.0, .Tone2 = 128.0, .ToneGain = 0.6, .ToneDecay = 14.0, .Glide = -1.0});
        // Blows: a quick airy whoosh; a landed blow is a dull thud with a short slap on top.
        add({.File = "Swing.wav", .Seed = 0x5A1A6u, .Seconds = 0.16, .Gain = 0.45, .Fast = 0.6, .Slow = 0.3,
             .NoiseDecay = 14.0, .Attack = 0.04});
        add({.File = "Strike.wav", .Seed = 0x57B1Eu, .Seconds = 0.14, .Gain = 0.7, .Fast = 0.35, .Slow = 0.05,
             .NoiseDecay = 40.0, .Tone1 = 120.0, .Tone2 = 190.0, .ToneGain = 0.7, .ToneDecay = 30.0, .Glide = -1.5});
        // Bows: a plucked low twang gliding down under a short whoosh; the crossbow snaps harder and its
        // loosened string thunks; a throw is a short soft whoosh.
        add({.File = "BowShot.wav", .Seed = 0xB0503u, .Seconds = 0.3, .Gain = 0.6, .Fast = 0.5, .Slow = 0.2,
             .NoiseGain = 0.5, .NoiseDecay = 16.0, .Attack = 0.003, .Tone1 = 180.0, .Tone2 = 270.0, .ToneGain = 0.8,
             .ToneDecay = 14.0, .Glide = -0.6});
        add({.File = "CrossbowShot.wav", .Seed = 0xC2053u, .Seconds = 0.22, .Gain = 0.7, .Fast = 0.55, .Slow = 0.15,
             .NoiseGain = 0.7, .NoiseDecay = 22.0, .Attack = 0.002, .Tone1 = 240.0, .Tone2 = 360.0, .ToneGain = 0.7,
             .ToneDecay = 24.0, .Glide = -1.0});
        add({.File = "CrossbowRelease.wav", .Seed = 0xC2054u, .Seconds = 0.15, .Gain = 0.55, .Fast = 0.25,
             .Slow = 0.03, .NoiseGain = 0.4, .NoiseDecay = 40.0, .Tone1 = 140.0, .ToneGain = 0.7, .ToneDecay = 35.0,
             .Glide = -1.2});
        add({.File = "Throw.wav", .Seed = 0x7A20Au, .Seconds = 0.18, .Gain = 0.4, .Fast = 0.55, .Slow = 0.25,
             .NoiseDecay = 12.0, .Attack = 0.03});
        // The hand cannon: two clicks of its hammer, a heavy bang with a rumble, and a damp click.
        add({.File = "HandCannonCock.wav", .Seed = 0x4A4C1u, .Seconds = 0.12, .Gain = 0.55, .Fast = 0.8, .Slow = 0.3,
             .NoiseGain = 0.3, .NoiseDecay = 60.0, .Tone1 = 1800.0, .Tone2 = 2600.0, .ToneGain = 0.6,
             .ToneDecay = 70.0});
        add({.File = "HandCannonRelease.wav", .Seed = 0x4A4C2u, .Seconds = 0.1, .Gain = 0.45, .Fast = 0.6,
             .Slow = 0.2, .NoiseGain = 0.3, .NoiseDecay = 70.0, .Tone1 = 1300.0, .ToneGain = 0.6, .ToneDecay = 80.0});
        add({.File = "HandCannonShot.wav", .Seed = 0x4A4C3u, .Seconds = 0.9, .Gain = 0.9, .Fast = 0.5, .Slow = 0.05,
             .NoiseDecay = 6.0, .Attack = 0.001, .Grains = 20, .GrainDecay = 300.0, .Tone1 = 70.0, .Tone2 = 110.0,
             .ToneGain = 0.8, .ToneDecay = 8.0, .Glide = -0.8});
        add({.File = "HandCannonMisfire.wav", .Seed = 0x4A4C4u, .Seconds = 0.15, .Gain = 0.4, .Fast = 0.2,
             .Slow = 0.02, .NoiseGain = 0.4, .NoiseDecay = 45.0, .Tone1 = 420.0, .ToneGain = 0.5, .ToneDecay = 50.0,
             .Bubbles = 1});
        // A whistle: a shrill tone rising a little; milking: soft squirts with a splash.
        add({.File = "Whistles/Whistle1.wav", .Seed = 0x3415Eu, .Seconds = 0.6, .Gain = 0.5, .Fast = 0.9,
             .Slow = 0.8, .NoiseGain = 0.08, .NoiseDecay = 3.0, .Attack = 0.03, .Tone1 = 2200.0, .ToneGain = 0.9,
             .ToneDecay = 2.5, .Glide = 0.15});
        add({.File = "Milking.wav", .Seed = 0x3170Fu, .Seconds = 0.5, .Gain = 0.45, .Fast = 0.5, .Slow = 0.15,
             .NoiseDecay = 7.0, .Attack = 0.02, .Bubbles = 4});
        // Ricochets: a bright tone gliding down fast over a thin hiss.
        add({.File = "Ricochets/Ricochet1.wav", .Seed = 0x41C01u, .Seconds = 0.35, .Gain = 0.5, .Fast = 0.7,
             .Slow = 0.4, .NoiseGain = 0.3, .NoiseDecay = 10.0, .Tone1 = 2400.0, .ToneGain = 0.9, .ToneDecay = 9.0,
             .Glide = -1.6});
        add({.File = "Ricochets/Ricochet2.wav", .Seed = 0x41C02u, .Seconds = 0.3, .Gain = 0.5, .Fast = 0.7,
             .Slow = 0.4, .NoiseGain = 0.3, .NoiseDecay = 12.0, .Tone1 = 1900.0, .Tone2 = 2900.0, .ToneGain = 0.8,
             .ToneDecay = 11.0, .Glide = -2.2});
        // Fish: a few bubbles for a fish's idle voice, a thrash of splashes and bubbles when it is hurt.
        add({.File = "Creatures/Blub.wav", .Seed = 0xB1B01u, .Seconds = 0.3, .Gain = 0.45, .Fast = 0.3, .Slow = 0.05,
             .NoiseGain = 0.2, .NoiseDecay = 20.0, .Attack = 0.004, .Bubbles = 3});
        // A whale's blow: a long rush of breath and spray.
        add({.File = "Creatures/Blow.wav", .Seed = 0xB10E5u, .Seconds = 1.0, .Gain = 0.6, .Fast = 0.7, .Slow = 0.15,
             .NoiseDecay = 2.5, .Attack = 0.06});
        add({.File = "Creatures/PainFish.wav", .Seed = 0x9A143u, .Seconds = 0.35, .Gain = 0.6, .Fast = 0.5,
             .Slow = 0.06, .NoiseDecay = 10.0, .Attack = 0.004, .Grains = 8, .GrainDecay = 90.0, .Bubbles = 6});
        // Explosions, from the largest blast down to a pop: deep rumbling noise with a falling thump,
        // shorter, brighter and quicker to fade as the blast gets smaller.
        const double blastSeconds[7] = {3.2, 2.6, 2.1, 1.6, 1.2, 0.8, 0.45};
        for (int i = 0; i < 7; ++i)
        {
            static const char* const files[7] = {"Explosions/Explosion1.wav", "Explosions/Explosion2.wav",
                                                 "Explosions/Explosion3.wav", "Explosions/Explosion4.wav",
                                                 "Explosions/Explosion5.wav", "Explosions/Explosion6.wav",
                                                 "Explosions/Explosion7.wav"};
            double k = static_cast<double>(i);
            add({.File = files[i], .Seed = 0xB0070u + static_cast<std::uint32_t>(i), .Seconds = blastSeconds[i],
                 .Gain = 0.9, .Fast = 0.04 + 0.03 * k, .Slow = 0.004 + 0.002 * k, .NoiseDecay = 2.2 + 1.6 * k,
                 .Attack = 0.004, .Grains = 10 + 2 * i, .GrainDecay = 40.0 + 10.0 * k, .Tone1 = 48.0 + 12.0 * k,
                 .ToneGain = 0.7, .ToneDecay = 6.0 + 3.0 * k, .Glide = -1.0});
        }
        // A burning fuse: a steady hiss full of small crackles, played in a loop.
        add({.File = "FuseBurning.wav", .Seed = 0xF05E1u, .Seconds = 1.0, .Gain = 0.5, .Fast = 0.8, .Slow = 0.3,
             .NoiseGain = 0.7, .NoiseDecay = 0.0, .Attack = 0.01, .Grains = 40, .GrainDecay = 500.0});
        // Flint struck on steel: a bright scrape and a click.
        add({.File = "FireStarted.wav", .Seed = 0xF17E5u, .Seconds = 0.25, .Gain = 0.6, .Fast = 0.85, .Slow = 0.4,
             .NoiseDecay = 14.0, .Tone1 = 2900.0, .ToneGain = 0.3, .ToneDecay = 40.0});
        // Paint brushed on: a soft wet smear, in two takes.
        add({.File = "Paint/Smear1.wav", .Seed = 0x9A171u, .Seconds = 0.22, .Gain = 0.4, .Fast = 0.2, .Slow = 0.05,
             .NoiseDecay = 12.0, .Attack = 0.03, .Bubbles = 2});
        add({.File = "Paint/Smear2.wav", .Seed = 0x9A172u, .Seconds = 0.26, .Gain = 0.4, .Fast = 0.25, .Slow = 0.06,
             .NoiseDecay = 10.0, .Attack = 0.04, .Bubbles = 1});
        // A firework: a rising hiss at launch; a burst is a low boom under a crackle of grains.
        add({.File = "Fireworks/Launch/Hiss.wav", .Seed = 0xF14E1u, .Seconds = 0.7, .Gain = 0.5, .Fast = 0.75,
             .Slow = 0.35, .NoiseDecay = 3.0, .Attack = 0.05, .Tone1 = 700.0, .ToneGain = 0.15, .ToneDecay = 3.0,
             .Glide = 1.2});
        add({.File = "Fireworks/Burst/Boom1.wav", .Seed = 0xB0A01u, .Seconds = 1.0, .Gain = 0.8, .Fast = 0.3,
             .Slow = 0.02, .NoiseDecay = 5.0, .Attack = 0.003, .Tone1 = 60.0, .Tone2 = 95.0, .ToneGain = 0.9,
             .ToneDecay = 6.0, .Glide = -0.6});
        add({.File = "Fireworks/Burst/Boom2.wav", .Seed = 0xB0A02u, .Seconds = 1.2, .Gain = 0.8, .Fast = 0.6,
             .Slow = 0.1, .NoiseDecay = 4.0, .Attack = 0.003, .Grains = 36, .GrainDecay = 220.0, .Tone1 = 52.0,
             .ToneGain = 0.7, .ToneDecay = 5.0, .Glide = -0.5});
        // Magma's occasional pops and a block burning away.
        add({.File = "Ambient/MagmaPops/Pop1.wav", .Seed = 0x909A1u, .Seconds = 0.25, .Gain = 0.5, .Fast = 0.3,
             .Slow = 0.04, .NoiseGain = 0.3, .NoiseDecay = 25.0, .Tone1 = 140.0, .ToneGain = 0.7, .ToneDecay = 20.0,
             .Glide = 1.5});
        add({.File = "Ambient/MagmaPops/Pop2.wav", .Seed = 0x909A2u, .Seconds = 0.3, .Gain = 0.5, .Fast = 0.25,
             .Slow = 0.03, .NoiseGain = 0.3, .NoiseDecay = 20.0, .Tone1 = 105.0, .ToneGain = 0.7, .ToneDecay = 16.0,
             .Glide = 1.2});
        add({.File = "Fire/Burn1.wav", .Seed = 0xF1AE1u, .Seconds = 0.7, .Gain = 0.55, .Fast = 0.5, .Slow = 0.08,
             .NoiseDecay = 5.0, .Attack = 0.03, .Grains = 25, .GrainDecay = 90.0});
        add({.File = "Fire/Burn2.wav", .Seed = 0xF1AE2u, .Seconds = 0.8, .Gain = 0.55, .Fast = 0.4, .Slow = 0.06,
             .NoiseDecay = 4.0, .Attack = 0.05, .Grains = 30, .GrainDecay = 110.0});
        // Fertiliser scattered on the soil: a dry rustle of many small grains, in two takes.
        add({.File = "Fertiliser/Scatter1.wav", .Seed = 0xFE471u, .Seconds = 0.35, .Gain = 0.45, .Fast = 0.7,
             .Slow = 0.2, .NoiseDecay = 9.0, .Attack = 0.02, .Grains = 30, .GrainDecay = 320.0});
        add({.File = "Fertiliser/Scatter2.wav", .Seed = 0xFE472u, .Seconds = 0.4, .Gain = 0.45, .Fast = 0.6,
             .Slow = 0.15, .NoiseDecay = 8.0, .Attack = 0.03, .Grains = 36, .GrainDecay = 280.0});
        return list;
    }

    // A loop of ambience: a bed of filtered noise with scattered crackles (fire), a bed with many
    // small bubbles (water) or a low rumble with slow large bubbles (magma). The tail is blended
    // into the start, so the sound repeats without a seam.
    struct Ambience
    {
        const char* File;
        std::uint32_t Seed;
        double Seconds;
        double Gain;
        double Fast;
        double Slow;
        double BedGain;
        // Crackles per second and their decay; bubbles per second, their pitch range and decay.
        double Crackles;
        double CrackleDecay;
        double Bubbles;
        double BubbleLow;
        double BubbleHigh;
        double BubbleDecay;
    };

    std::shared_ptr<Engine::SoundData> Loop(const Ambience& a)
    {
        Tools::Random random{a.Seed};
        const double blend = 0.5;
        int total = static_cast<int>((a.Seconds + blend) * Frequency);
        std::vector<double> out(static_cast<std::size_t>(total), 0.0);
        double fast = 0.0;
        double slow = 0.0;
        for (int i = 0; i < total; ++i)
        {
            double white = random.Range(-1.0, 1.0);
            fast += a.Fast * (white - fast);
            slow += a.Slow * (white - slow);
            out[static_cast<std::size_t>(i)] = a.BedGain * (fast - slow);
        }
        auto events = [&](double perSecond, auto&& one)
        {
            int count = static_cast<int>(perSecond * a.Seconds);
            for (int n = 0; n < count; ++n)
                one(static_cast<int>(random.Range(0.0, a.Seconds) * Frequency));
        };
        events(a.Crackles, [&](int start)
        {
            double level = random.Range(0.3, 1.0);
            for (int i = 0; i < Frequency / 20 && start + i < total; ++i)
                out[static_cast<std::size_t>(start + i)] +=
                    level * random.Range(-1.0, 1.0) * std::exp(-a.CrackleDecay * i / Frequency);
        });
        events(a.Bubbles, [&](int start)
        {
            double pitch = random.Range(a.BubbleLow, a.BubbleHigh);
            double level = random.Range(0.2, 0.6);
            double phase = 0.0;
            for (int i = 0; i < Frequency / 8 && start + i < total; ++i)
            {
                double t = static_cast<double>(i) / Frequency;
                phase += 2.0 * Pi * pitch * (1.0 + 4.0 * t) / Frequency;
                out[static_cast<std::size_t>(start + i)] += level * std::sin(phase) * std::exp(-a.BubbleDecay * t);
            }
        });
        // The extra half second past the loop's end fades in over the start as the start fades out.
        int length = static_cast<int>(a.Seconds * Frequency);
        int overlap = total - length;
        for (int i = 0; i < overlap; ++i)
        {
            double w = static_cast<double>(i) / overlap;
            out[static_cast<std::size_t>(i)] =
                w * out[static_cast<std::size_t>(i)] + (1.0 - w) * out[static_cast<std::size_t>(length + i)];
        }
        out.resize(static_cast<std::size_t>(length));
        return Normalised(out, a.Gain);
    }

    std::vector<Ambience> Ambiences()
    {
        return {
            {"Ambient/Fire.wav", 0xF14E0u, 3.0, 0.5, 0.6, 0.1, 0.25, 40.0, 300.0, 0.0, 0.0, 0.0, 1.0},
            {"Ambient/Water.wav", 0xA7E40u, 3.0, 0.45, 0.3, 0.05, 0.5, 0.0, 1.0, 30.0, 500.0, 1400.0, 40.0},
            {"Ambient/Magma.wav", 0x3A63Au, 3.0, 0.5, 0.05, 0.005, 0.8, 3.0, 200.0, 4.0, 60.0, 160.0, 8.0},
        };
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_gamesounds <sound folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    for (const Recipe& recipe : Recipes())
        if (!Tools::SaveWav(Make(recipe), (folder + "/" + recipe.File).c_str(), "cw_gamesounds"))
            return 1;
    for (const Ambience& ambience : Ambiences())
        if (!Tools::SaveWav(Loop(ambience), (folder + "/" + ambience.File).c_str(), "cw_gamesounds"))
            return 1;
    for (const Voice& voice : Voices())
        if (!Tools::SaveWav(Speak(voice), (folder + "/" + voice.File).c_str(), "cw_gamesounds"))
            return 1;
    return 0;
}
