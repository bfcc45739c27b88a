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
// - Splashes/BodySplash.wav and Splashes/BodySizzle.wav: a body falling into water or magma;
// - BodyStuck.wav: a body stuck in a solid block;
// - Swing.wav: an arm swung at a creature; Strike.wav: a blow that lands.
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

        // Normalise the peak to the recipe's gain, so that every sound has its intended loudness
        // whatever its filters did to the level.
        double peak = 1e-9;
        for (double v : out)
            peak = std::max(peak, std::abs(v));
        auto sound = std::make_shared<Engine::SoundData>(1, Frequency, count * 2);
        for (int i = 0; i < count; ++i)
        {
            double v = std::clamp(out[static_cast<size_t>(i)] / peak * r.Gain, -1.0, 1.0);
            sound->Data[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32000.0));
        }
        return sound;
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
        // A galloping hoof on firm ground: a hollow clop, two short knocks of wood-like pitch.
        add({.File = "Footsteps/Hoof.wav", .Seed = 0x57E0Au, .Seconds = 0.09, .Gain = 0.5, .Fast = 0.3, .Slow = 0.06,
             .NoiseGain = 0.35, .NoiseDecay = 70.0, .Tone1 = 520.0, .Tone2 = 790.0, .ToneGain = 0.8,
             .ToneDecay = 55.0, .Glide = -0.8});
        // Placing a block: a short firm thump; picking up an item: a rising two-note blip.
        add({.File = "BlockPlaced.wav", .Seed = 0xB10C4u, .Seconds = 0.1, .Gain = 0.65, .Fast = 0.2, .Slow = 0.02,
             .NoiseDecay = 45.0, .Tone1 = 170.0, .Tone2 = 260.0, .ToneGain = 0.7, .ToneDecay = 40.0, .Glide = -1.0});
        add({.File = "PickableCollected.wav", .Seed = 0xC0113u, .Seconds = 0.12, .Gain = 0.5, .NoiseGain = 0.0,
             .Tone1 = 880.0, .Tone2 = 1320.0, .ToneGain = 1.0, .ToneDecay = 20.0, .Glide = 4.0});
        // Bodies: a splash with bubbles, a long hiss with crackle, a dull stuck thud.
        add({.File = "Splashes/BodySplash.wav", .Seed = 0x59A54u, .Seconds = 0.6, .Gain = 0.7, .Fast = 0.45,
             .Slow = 0.04, .NoiseDecay = 7.0, .Attack = 0.004, .Bubbles = 12});
        add({.File = "Splashes/BodySizzle.wav", .Seed = 0x5122Eu, .Seconds = 0.8, .Gain = 0.6, .Fast = 0.85,
             .Slow = 0.35, .NoiseDecay = 4.0, .Attack = 0.01, .Grains = 40, .GrainDecay = 60.0});
        add({.File = "BodyStuck.wav", .Seed = 0x57C4Bu, .Seconds = 0.25, .Gain = 0.65, .Fast = 0.1, .Slow = 0.01,
             .NoiseDecay = 18.0, .Tone1 = 85.0, .Tone2 = 128.0, .ToneGain = 0.6, .ToneDecay = 14.0, .Glide = -1.0});
        // Blows: a quick airy whoosh; a landed blow is a dull thud with a short slap on top.
        add({.File = "Swing.wav", .Seed = 0x5A1A6u, .Seconds = 0.16, .Gain = 0.45, .Fast = 0.6, .Slow = 0.3,
             .NoiseDecay = 14.0, .Attack = 0.04});
        add({.File = "Strike.wav", .Seed = 0x57B1Eu, .Seconds = 0.14, .Gain = 0.7, .Fast = 0.35, .Slow = 0.05,
             .NoiseDecay = 40.0, .Tone1 = 120.0, .Tone2 = 190.0, .ToneGain = 0.7, .ToneDecay = 30.0, .Glide = -1.5});
        return list;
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
    return 0;
}
