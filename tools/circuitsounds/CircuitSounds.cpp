// Makes the sounds of the circuits, the same bytes on every build: mono 16-bit PCM at 22050 Hz.
//
// - Circuits/Plate.wav: a pressure plate pressed or let go (the game plays it at two pitches);
//   Circuits/Detect.wav: the chirp of a motion detector that sees something. (The switches and
//   buttons click with the interface's click.)
// - Tones/<Instrument><i>.wav: one note of an instrument, recorded at 523.25 x 2^(i - 5) Hz (i = 4 is
//   the C below the middle one of the tone generator, 5 that C, 6 and 7 the octaves above); the
//   tone generator plays the nearest sample above half a note's frequency at a pitch factor. A note
//   is a sum of partials (their ratios, strengths and decays make the instrument) under an attack
//   and decay, with a breath of noise at the start for the blown and struck ones.
// - Tones/Drums/<Drum>.wav: the ten drums of the drum kit, noise bands and falling tones.
// The instrument names and sample ranges must match the tone generator's tables.
// Usage: cw_circuitsounds <sound folder>   (the folder of "Audio"; Circuits, Tones and Tones/Drums must exist)
#include "engine/media/data/SoundData.h"
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Frequency = 22050;

    std::shared_ptr<Engine::SoundData> ToSound(std::vector<double>& out, double gain)
    {
        // Fade the last 5 ms to silence, then bring the peak to the gain.
        const auto count = static_cast<int>(out.size());
        const int fade = std::min(count, Frequency / 200);
        for (int i = 0; i < fade; ++i)
            out[static_cast<size_t>(count - 1 - i)] *= static_cast<double>(i) / fade;
        double peak = 1e-9;
        for (double v : out)
            peak = std::max(peak, std::abs(v));
        auto sound = std::make_shared<Engine::SoundData>(1, Frequency, count * 2);
        for (int i = 0; i < count; ++i)
        {
            const double v = std::clamp(out[static_cast<size_t>(i)] / peak * gain, -1.0, 1.0);
            sound->Data[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32000.0));
        }
        return sound;
    }

    struct Partial
    {
        double Ratio;    // of the fundamental
        double Strength; // relative
        double Decay;    // per second
    };

    struct Instrument
    {
        const char* Name;
        int MaxSample;
        double Seconds;
        double Attack; // seconds
        double Breath; // strength of the noise at the start
        double Vibrato; // depth, in fractions of the frequency, at 5 Hz
        std::vector<Partial> Partials;
    };

    // The tone generator's instruments 1..10 without the drum kit (9), in its order.
    std::vector<Instrument> Instruments()
    {
        return {
            {"Piano", 7, 1.2, 0.004, 0.05, 0.0, {{1, 1.0, 3.0}, {2, 0.5, 4.5}, {3, 0.25, 6.0}, {4, 0.12, 8.0}}},
            {"Organ", 7, 0.9, 0.03, 0.0, 0.0, {{1, 1.0, 0.6}, {2, 0.7, 0.6}, {3, 0.3, 0.6}, {4, 0.5, 0.6}, {8, 0.2, 0.6}}},
            {"Flute", 7, 0.9, 0.06, 0.15, 0.004, {{1, 1.0, 1.0}, {2, 0.2, 1.5}, {3, 0.08, 2.0}}},
            {"Bell", 7, 1.5, 0.002, 0.0, 0.0, {{1, 1.0, 2.0}, {2.76, 0.6, 3.0}, {5.4, 0.4, 5.0}, {8.93, 0.25, 7.0}}},
            {"Guitar", 6, 1.1, 0.003, 0.08, 0.0, {{1, 1.0, 3.5}, {2, 0.6, 5.0}, {3, 0.4, 7.0}, {4, 0.2, 9.0}, {5, 0.1, 11.0}}},
            {"Trumpet", 6, 0.8, 0.03, 0.06, 0.003, {{1, 0.8, 1.2}, {2, 1.0, 1.2}, {3, 0.8, 1.5}, {4, 0.5, 2.0}, {5, 0.3, 2.5}}},
            {"Marimba", 7, 0.7, 0.002, 0.1, 0.0, {{1, 1.0, 6.0}, {4, 0.35, 14.0}, {10, 0.1, 25.0}}},
            {"Harp", 7, 1.3, 0.002, 0.02, 0.0, {{1, 1.0, 2.2}, {2, 0.35, 3.5}, {3, 0.12, 5.0}}},
            {"Bass", 5, 1.0, 0.005, 0.05, 0.0, {{1, 1.0, 2.5}, {2, 0.7, 3.5}, {3, 0.3, 5.0}}},
        };
    }

    std::shared_ptr<Engine::SoundData> Play(const Instrument& instrument, double frequency, std::uint32_t seed)
    {
        const int count = static_cast<int>(instrument.Seconds * Frequency);
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        Tools::Random random{seed};
        double low = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / Frequency;
            const double attack = std::min(1.0, t / instrument.Attack);
            const double bend = 1.0 + instrument.Vibrato * std::sin(2.0 * Pi * 5.0 * t) * std::min(1.0, t * 4.0);
            double v = 0.0;
            for (const Partial& p : instrument.Partials)
            {
                const double f = frequency * p.Ratio * bend;
                if (f >= Frequency / 2.0)
                    continue;
                v += p.Strength * std::exp(-p.Decay * t) * std::sin(2.0 * Pi * f * t);
            }
            low += 0.3 * (random.Range(-1.0, 1.0) - low);
            v += instrument.Breath * low * std::exp(-30.0 * t);
            out[static_cast<size_t>(i)] = attack * v;
        }
        return ToSound(out, 0.7);
    }

    struct Drum
    {
        const char* Name;
        double Seconds;
        double Tone;      // Hz at the start; 0 is none
        double Fall;      // octaves per second
        double ToneDecay; // per second
        double Noise;     // strength
        double NoiseDecay;
        double Bright;    // 0..1: how much of the high noise passes
    };

    std::vector<Drum> Drums()
    {
        return {
            {"Kick", 0.45, 120, 4.0, 9.0, 0.15, 60.0, 0.2},     {"Snare", 0.35, 200, 1.0, 20.0, 1.0, 14.0, 0.7},
            {"ClosedHat", 0.12, 0, 0, 0, 1.0, 45.0, 1.0},       {"OpenHat", 0.5, 0, 0, 0, 1.0, 6.0, 1.0},
            {"LowTom", 0.5, 110, 0.8, 7.0, 0.25, 30.0, 0.4},    {"MidTom", 0.45, 160, 0.8, 8.0, 0.25, 30.0, 0.4},
            {"HighTom", 0.4, 230, 0.8, 9.0, 0.25, 30.0, 0.4},   {"Clap", 0.3, 0, 0, 0, 1.0, 18.0, 0.6},
            {"Rim", 0.12, 820, 0.0, 45.0, 0.5, 60.0, 0.8},      {"Cymbal", 1.2, 0, 0, 0, 1.0, 2.5, 1.0},
        };
    }

    std::shared_ptr<Engine::SoundData> Hit(const Drum& drum, std::uint32_t seed)
    {
        const int count = static_cast<int>(drum.Seconds * Frequency);
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        Tools::Random random{seed};
        double phase = 0.0, low = 0.0;
        const bool clap = std::string(drum.Name) == "Clap";
        for (int i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / Frequency;
            double v = 0.0;
            if (drum.Tone > 0.0)
            {
                phase += 2.0 * Pi * drum.Tone * std::pow(2.0, -drum.Fall * t) / Frequency;
                v += std::exp(-drum.ToneDecay * t) * std::sin(phase);
            }
            const double white = random.Range(-1.0, 1.0);
            low += 0.25 * (white - low);
            double envelope = std::exp(-drum.NoiseDecay * t);
            // A clap is three quick slaps and a tail.
            if (clap)
                envelope = t < 0.03 ? std::exp(-120.0 * std::fmod(t, 0.01)) : std::exp(-drum.NoiseDecay * (t - 0.03));
            v += drum.Noise * envelope * (drum.Bright * (white - low) + (1.0 - drum.Bright) * low);
            out[static_cast<size_t>(i)] = v * std::min(1.0, t / 0.001);
        }
        return ToSound(out, 0.75);
    }

    // A dull wooden thud of a plate going down.
    std::shared_ptr<Engine::SoundData> Plate()
    {
        const int count = Frequency * 2 / 10;
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        Tools::Random random{0x91A7Eu};
        double low = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / Frequency;
            low += 0.08 * (random.Range(-1.0, 1.0) - low);
            out[static_cast<size_t>(i)] = std::exp(-25.0 * t) * (std::sin(2.0 * Pi * 180.0 * t) + 3.0 * low) *
                                          std::min(1.0, t / 0.002);
        }
        return ToSound(out, 0.6);
    }

    // Two rising blips.
    std::shared_ptr<Engine::SoundData> Detect()
    {
        const int count = Frequency * 25 / 100;
        std::vector<double> out(static_cast<size_t>(count), 0.0);
        double phase = 0.0;
        for (int i = 0; i < count; ++i)
        {
            const double t = static_cast<double>(i) / Frequency;
            const double local = std::fmod(t, 0.125);
            phase += 2.0 * Pi * (1200.0 + 2400.0 * local) / Frequency;
            out[static_cast<size_t>(i)] = std::sin(phase) * std::exp(-20.0 * local) * std::min(1.0, local / 0.003);
        }
        return ToSound(out, 0.5);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_circuitsounds <sound folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const char* tool = "cw_circuitsounds";
    if (!Tools::SaveWav(Plate(), (folder + "/Circuits/Plate.wav").c_str(), tool) ||
        !Tools::SaveWav(Detect(), (folder + "/Circuits/Detect.wav").c_str(), tool))
        return 1;
    std::uint32_t seed = 0x70E5u;
    for (const Instrument& instrument : Instruments())
        for (int i = 4; i <= instrument.MaxSample; ++i)
        {
            const double frequency = 523.25 * std::pow(2.0, i - 5);
            const std::string path = folder + "/Tones/" + instrument.Name + std::to_string(i) + ".wav";
            if (!Tools::SaveWav(Play(instrument, frequency, seed++), path.c_str(), tool))
                return 1;
        }
    for (const Drum& drum : Drums())
        if (!Tools::SaveWav(Hit(drum, seed++), (folder + "/Tones/Drums/" + drum.Name + ".wav").c_str(), tool))
            return 1;
    return 0;
}
