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
//   airy rush that swells and fades over its despawn;
// - the player's voice, each a voiced buzz (a pulse train with a pitch contour) through vowel-like
//   resonances, with breath noise: Human/Effort.wav (a short "huh" of effort), Human/Sigh.wav (a
//   long breathy falling sigh), Human/Shout.wav (a short "hah!" of a blow), Human/Pain.wav (a sharp
//   "ow" whose pitch falls), Human/Strain.wav (a low strained groan through closed lips),
//   Human/Retch.wav (a gurgling heave), Human/Cough.wav (two rough coughs) and Human/Sneeze.wav (a
//   rising in-breath and a burst of hissing "choo");
// - Clothing/Leather.wav and Clothing/Fur.wav: a blow taken by worn leather (a firm slap, a short
//   bright burst over a low knock) and by fur (a soft, muffled thump with a brush of dull noise).
// Usage: cw_playersounds <sound folder>   (the folder of "Audio"; the sub-folders must exist)
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <cmath>
#include <cstdint>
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

    // A two-pole resonance at a frequency with a bandwidth, its gain about 1 at the peak.
    struct Resonance
    {
        double a1 = 0.0, a2 = 0.0, gain = 0.0, y1 = 0.0, y2 = 0.0;
        void Tune(double frequency, double bandwidth)
        {
            double r = std::exp(-Pi * bandwidth / Frequency);
            a1 = 2.0 * r * std::cos(2.0 * Pi * frequency / Frequency);
            a2 = -r * r;
            gain = 1.0 - r;
        }
        double Next(double x)
        {
            double y = gain * x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };

    // How one voice sound goes at time t (0..1 of its length): pitch, the three resonances, the
    // loudness of the buzz and of the breath.
    struct VoiceShape
    {
        double Pitch;
        double F1, F2, F3;
        double Voiced;
        double Breath;
    };

    // Renders a voice of a length from a shape function: a pulse train at the pitch (softened by a
    // low pass, so it buzzes without clicking) and breath noise, both through the three resonances.
    template <typename Shape> std::vector<double> Voice(double length, std::uint32_t seed, Shape shape)
    {
        Tools::Random random{seed};
        std::vector<double> out(static_cast<std::size_t>(length * Frequency), 0.0);
        Resonance r1, r2, r3;
        double phase = 0.0, soft = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double u = Seconds(i) / length;
            VoiceShape v = shape(u);
            if ((i & 31) == 0)
            {
                r1.Tune(v.F1, 90.0);
                r2.Tune(v.F2, 120.0);
                r3.Tune(v.F3, 180.0);
            }
            // A little roughness in the pitch keeps it from sounding like a machine.
            phase += v.Pitch * (1.0 + 0.02 * random.Range(-1.0, 1.0)) / Frequency;
            double pulse = 0.0;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                pulse = 1.0;
            }
            soft += 0.35 * (pulse - soft);
            double source = v.Voiced * (soft - 0.02) * 8.0 + v.Breath * random.Range(-1.0, 1.0);
            out[i] = r1.Next(source) + 0.6 * r2.Next(source) + 0.25 * r3.Next(source);
        }
        FadeEnds(out, 0.008);
        return out;
    }

    // Rises quickly to 1 and falls away: the loudness of a syllable over u in 0..1.
    double Syllable(double u, double attack, double release)
    {
        if (u < 0.0 || u > 1.0)
            return 0.0;
        double up = std::min(1.0, u / attack);
        double down = std::min(1.0, (1.0 - u) / release);
        return up * down * up * down;
    }

    std::vector<double> Effort()
    {
        return Voice(0.22, 0xEFF07u, [](double u) {
            double a = Syllable(u, 0.12, 0.5);
            return VoiceShape{150.0 - 20.0 * u, 600.0, 1150.0, 2400.0, a, 0.25 * a};
        });
    }

    std::vector<double> Sigh()
    {
        return Voice(0.9, 0x51647u, [](double u) {
            double a = Syllable(u, 0.2, 0.6);
            return VoiceShape{170.0 - 60.0 * u, 750.0 - 200.0 * u, 1250.0, 2500.0, 0.15 * a, a};
        });
    }

    std::vector<double> Shout()
    {
        return Voice(0.3, 0x540A7u, [](double u) {
            double a = Syllable(u, 0.05, 0.55);
            return VoiceShape{210.0 + 30.0 * std::sin(Pi * u), 800.0, 1250.0, 2600.0, a, u < 0.12 ? 0.8 : 0.2 * a};
        });
    }

    std::vector<double> Pain()
    {
        return Voice(0.42, 0xBA1A7u, [](double u) {
            double a = Syllable(u, 0.06, 0.6);
            // "a" gliding to "o" while the pitch falls.
            return VoiceShape{300.0 - 120.0 * u, 780.0 - 300.0 * u, 1200.0 - 400.0 * u, 2500.0, a, 0.15 * a};
        });
    }

    std::vector<double> Strain()
    {
        return Voice(0.6, 0x57A17u, [](double u) {
            double a = Syllable(u, 0.2, 0.35) * (0.8 + 0.2 * std::sin(2.0 * Pi * 9.0 * u));
            return VoiceShape{118.0 - 10.0 * u, 280.0, 900.0, 2200.0, a, 0.1 * a};
        });
    }

    std::vector<double> Retch()
    {
        return Voice(0.9, 0x2E7C4u, [](double u) {
            // Heaves: a gurgle that flutters at about twenty-two times a second.
            double a = Syllable(u, 0.15, 0.3) * (0.55 + 0.45 * std::sin(2.0 * Pi * 20.0 * u));
            return VoiceShape{95.0 + 25.0 * std::sin(Pi * u), 450.0, 1000.0, 2300.0, 0.8 * a, 0.6 * a};
        });
    }

    std::vector<double> Cough()
    {
        return Voice(0.55, 0xC0467u, [](double u) {
            double t = u * 0.55;
            double a = Syllable(t / 0.2, 0.1, 0.7) + 0.8 * Syllable((t - 0.27) / 0.2, 0.1, 0.7);
            return VoiceShape{160.0, 650.0, 1400.0, 2600.0, 0.35 * a, a};
        });
    }

    std::vector<double> Sneeze()
    {
        return Voice(0.65, 0x5EE2Eu, [](double u) {
            double t = u * 0.65;
            // "ah-" rising, then the hissing burst.
            double ah = Syllable(t / 0.35, 0.5, 0.2);
            double choo = Syllable((t - 0.36) / 0.25, 0.05, 0.7);
            return VoiceShape{220.0 + 120.0 * std::min(1.0, t / 0.35), 700.0, 1300.0 + 2000.0 * (t > 0.36 ? 1.0 : 0.0),
                              2800.0 + 1200.0 * (t > 0.36 ? 1.0 : 0.0), 0.6 * ah + 0.25 * choo, 0.2 * ah + 1.4 * choo};
        });
    }

    // A blow on worn clothes: a low knock of a pitch and decay, and a burst of noise through a band.
    std::vector<double> Blow(std::uint32_t seed, double knock, double decay, double fast, double slow, double noise,
                             double length)
    {
        Tools::Random random{seed};
        std::vector<double> out(static_cast<std::size_t>(length * Frequency), 0.0);
        Band band{fast, slow};
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            double t = Seconds(i);
            double attack = std::min(1.0, t / 0.002);
            out[i] = attack * (std::exp(-decay * t) * std::sin(2.0 * Pi * knock * t * (1.0 - 0.3 * t / length)) +
                               noise * std::exp(-2.0 * decay * t) * band.Next(random));
        }
        FadeEnds(out, 0.004);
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
        {"Human/Effort.wav", Effort(), 0.5},
        {"Human/Sigh.wav", Sigh(), 0.4},
        {"Human/Shout.wav", Shout(), 0.55},
        {"Human/Pain.wav", Pain(), 0.6},
        {"Human/Strain.wav", Strain(), 0.5},
        {"Human/Retch.wav", Retch(), 0.55},
        {"Human/Cough.wav", Cough(), 0.55},
        {"Human/Sneeze.wav", Sneeze(), 0.55},
        {"Clothing/Leather.wav", Blow(0x1EA7Eu, 140.0, 28.0, 0.6, 0.08, 1.6, 0.22), 0.6},
        {"Clothing/Fur.wav", Blow(0xF0F0Fu, 90.0, 18.0, 0.15, 0.03, 1.2, 0.3), 0.5},
    };
    for (const Made& made : sounds)
        if (!Tools::SaveWav(Tools::NormalisedSound(made.Samples, made.Gain, Frequency),
                            (folder + "/" + made.File).c_str(), "cw_playersounds"))
            return 1;
    return 0;
}
