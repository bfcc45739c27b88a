// Makes the player's own sounds and the sound of a creature changing its form, the same bytes on
// every build. Every sound is mono 16-bit PCM at 22050 Hz, fades in over a few milliseconds and out
// over its last ones, so it starts and ends on silence.
//
// - Human/Breathing.wav: the heavy breathing of a tired player, played in a loop: two breaths in
//   and out of breathy noise, the in-breath higher and softer than the out-breath; the loop's ends
//   fall on the silence between breaths, so it repeats without a seam;
// - Human/Eating.wav: a bite and two chews, short crunchy bursts of noise with a soft low thud;
// - Human/Chime.wav: one bright bell-like note (a tone with its slightly detuned upper partials)
//   that the level's rewards play: once for experience, six times at rising pitches for the fanfare
//   of a new level;
// - Creatures/Shift.wav: a creature turning into its other form, a shimmer of rising tones over an
//   airy rush that swells and fades over its despawn.
// Usage: cw_playersounds <sound folder>   (the folder of "Audio"; the sub-folders must exist)
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Frequency = 22050;

    double Seconds(std::size_t i)
    {
        return static_cast<double>(i) / Frequency;
    }

    // Fades the first and last few milliseconds so the sound begins and ends on silence.
    void FadeEnds(std::vector<double>& out, double seconds)
    {
        std::size_t n = std::min(out.size() / 2, static_cast<std::size_t>(seconds * Frequency));
        for (std::size_t i = 0; i < n; ++i)
        {
            double w = static_cast<double>(i) / static_cast<double>(n);
            out[i] *= w;
            out[out.size() - 1 - i] *= w;
        }
    }

    // A band of noise: white noise through a fast one-pole low pass, less a slower one.
    struct Band
    {
        double Fast;
        double Slow;
        double fast = 0.0;
        double slow = 0.0;
        double Next(Tools::Random& random)
        {
            double white = random.Range(-1.0, 1.0);
            fast += Fast * (white - fast);
            slow += Slow * (white - slow);
            return fast - slow;
        }
    };

    std::vector<double> Breathing()
    {
        Tools::Random random{0xB4EA7u};
        const double cycle = 1.5;
        std::vector<double> out(static_cast<std::size_t>(2 * cycle * Frequency), 0.0);
        Band in{0.55, 0.12}, outBreath{0.3, 0.04};
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double t = std::fmod(Seconds(i), cycle);
            // In over 0.05..0.55 s, out over 0.65..1.35 s, silence around them.
            double inLevel = t > 0.05 && t < 0.55 ? std::sin(Pi * (t - 0.05) / 0.5) : 0.0;
            double outLevel = t > 0.65 && t < 1.35 ? std::sin(Pi * (t - 0.65) / 0.7) : 0.0;
            double a = in.Next(random), b = outBreath.Next(random);
            out[i] = 0.6 * inLevel * inLevel * a + outLevel * outLevel * b;
        }
        FadeEnds(out, 0.01);
        return out;
    }

    std::vector<double> Eating()
    {
        Tools::Random random{0xEA71Au};
        std::vector<double> out(static_cast<std::size_t>(0.7 * Frequency), 0.0);
        const double starts[3] = {0.0, 0.26, 0.47};
        const double levels[3] = {1.0, 0.75, 0.6};
        Band band{0.7, 0.1};
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double t = Seconds(i);
            double v = 0.0;
            double noise = band.Next(random);
            for (int k = 0; k < 3; ++k)
            {
                double u = t - starts[k];
                if (u < 0.0 || u > 0.2)
                    continue;
                // A crunch: the noise gated by a fast flutter of small cracks, with a soft thud.
                double crack = random.Unit() < 0.08 ? random.Range(0.5, 1.0) : 0.35;
                v += levels[k] *
                     (std::exp(-18.0 * u) * noise * crack + 0.4 * std::exp(-30.0 * u) * std::sin(2.0 * Pi * 110.0 * u));
            }
            out[i] = v;
        }
        FadeEnds(out, 0.004);
        return out;
    }

    std::vector<double> Chime()
    {
        std::vector<double> out(static_cast<std::size_t>(0.6 * Frequency), 0.0);
        const double base = 880.0;
        const double partials[4][3] = {{1.0, 1.0, 6.0}, {2.01, 0.45, 9.0}, {3.02, 0.25, 13.0}, {4.2, 0.12, 18.0}};
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double t = Seconds(i);
            double v = 0.0;
            for (const auto& p : partials)
                v += p[1] * std::sin(2.0 * Pi * base * p[0] * t) * std::exp(-p[2] * t);
            out[i] = v * std::min(1.0, t / 0.003);
        }
        FadeEnds(out, 0.01);
        return out;
    }

    std::vector<double> Shift()
    {
        Tools::Random random{0x5A1F7u};
        const double length = 2.5;
        std::vector<double> out(static_cast<std::size_t>(length * Frequency), 0.0);
        Band rush{0.25, 0.02};
        double phases[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        const double pitches[5] = {330.0, 415.0, 495.0, 660.0, 830.0};
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double t = Seconds(i);
            double swell = std::sin(Pi * t / length);
            double v = 0.5 * rush.Next(random) * swell;
            for (int k = 0; k < 5; ++k)
            {
                // Each tone rises by half an octave over the sound and trembles a little.
                double f =
                    pitches[k] * std::pow(2.0, 0.5 * t / length) * (1.0 + 0.01 * std::sin(2.0 * Pi * 5.0 * t + k));
                phases[k] += 2.0 * Pi * f / Frequency;
                v +=
                    0.12 * std::sin(phases[k]) * swell * swell * (0.6 + 0.4 * std::sin(2.0 * Pi * (0.7 + 0.3 * k) * t));
            }
            out[i] = v;
        }
        FadeEnds(out, 0.02);
        return out;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_playersounds <sound folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    struct Made
    {
        const char* File;
        std::vector<double> Samples;
        double Gain;
    };
    const Made sounds[] = {
        {"Human/Breathing.wav", Breathing(), 0.5},
        {"Human/Eating.wav", Eating(), 0.6},
        {"Human/Chime.wav", Chime(), 0.55},
        {"Creatures/Shift.wav", Shift(), 0.55},
    };
    for (const Made& made : sounds)
        if (!Tools::SaveWav(Tools::NormalisedSound(made.Samples, made.Gain, Frequency),
                            (folder + "/" + made.File).c_str(), "cw_playersounds"))
            return 1;
    return 0;
}
