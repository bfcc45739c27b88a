// Synthesizes the six calm pieces of the menu music and writes them as Ogg Vorbis, the same bytes on
// every build. Each piece is a short loop of four chords (a soft pad, a plucked bass on the first
// beat of each bar) under a melody that walks the piece's scale in a fixed rhythm pattern, with a
// light echo; pieces differ in key, scale, tempo, register and rhythm, from bright morning to slow
// dusk. Every piece fades in from and out to silence, so it starts and ends without a click.
// Usage: cw_music <output folder>
#include "tools/OggVorbisEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Rate = 22050;

    struct Random
    {
        std::uint32_t State;
        std::uint32_t Next()
        {
            State ^= State << 13;
            State ^= State >> 17;
            State ^= State << 5;
            return State;
        }
        int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    };

    struct Piece
    {
        const char* Name;
        double RootHz;              // the tonic of the bass octave
        std::array<int, 7> Scale;   // semitones above the tonic; unused entries -1
        std::array<int, 4> Chords;  // scale degrees of the four chord roots
        double Bpm;
        std::array<int, 8> Rhythm;  // melody note lengths in eighths over two bars
        int MelodyOctave;           // octaves above the bass
        double Brightness;          // share of the second harmonic in the melody voice
        std::uint32_t Seed;
        double Seconds;
    };

    // Major, major pentatonic, dorian, minor pentatonic, lydian, natural minor.
    const std::array<Piece, 6> Pieces{{
        {"Morning", 98.00, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 3}, 76, {2, 2, 4, 2, 2, 2, 2, 0}, 2, 0.30, 0x1001u, 26},
        {"Meadow", 110.00, {0, 2, 4, 7, 9, -1, -1}, {0, 3, 4, 2}, 84, {1, 1, 2, 2, 1, 1, 4, 4}, 2, 0.22, 0x2002u, 24},
        {"Drift", 73.42, {0, 2, 3, 5, 7, 9, 10}, {0, 3, 6, 4}, 60, {4, 4, 2, 2, 4, 0, 0, 0}, 2, 0.12, 0x3003u, 28},
        {"Lantern", 82.41, {0, 3, 5, 7, 10, -1, -1}, {0, 1, 3, 2}, 66, {2, 1, 1, 4, 2, 2, 4, 0}, 2, 0.18, 0x4004u, 26},
        {"Tide", 87.31, {0, 2, 4, 6, 7, 9, 11}, {0, 1, 4, 5}, 70, {1, 1, 1, 1, 2, 2, 4, 4}, 2, 0.25, 0x5005u, 26},
        {"Dusk", 65.41, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 3, 4}, 56, {4, 2, 2, 4, 4, 0, 0, 0}, 2, 0.10, 0x6006u, 30},
    }};

    int ScaleSize(const Piece& p)
    {
        int n = 0;
        while (n < 7 && p.Scale[static_cast<size_t>(n)] >= 0)
            n++;
        return n;
    }

    // The frequency of a scale degree (any integer; octaves wrap) above the piece's tonic.
    double DegreeHz(const Piece& p, int degree)
    {
        int n = ScaleSize(p);
        int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
        int step = degree - octave * n;
        int semitones = p.Scale[static_cast<size_t>(step)] + 12 * octave;
        return p.RootHz * std::pow(2.0, semitones / 12.0);
    }

    // Adds a note: a sine with a little of its second harmonic, a short attack and an exponential
    // decay, cut off smoothly at its end.
    void AddNote(std::vector<double>& out, double start, double length, double hz, double gain, double harmonic,
                 double decay)
    {
        size_t first = static_cast<size_t>(start * Rate);
        size_t count = static_cast<size_t>(length * Rate);
        for (size_t i = 0; i < count && first + i < out.size(); i++)
        {
            double t = static_cast<double>(i) / Rate;
            double attack = std::min(1.0, t / 0.02);
            double release = std::min(1.0, (length - t) / 0.08);
            double envelope = attack * std::max(0.0, release) * std::exp(-t * decay);
            double phase = 2 * Pi * hz * t;
            out[first + i] += gain * envelope * ((1.0 - harmonic) * std::sin(phase) + harmonic * std::sin(2 * phase));
        }
    }

    std::vector<std::int16_t> Render(const Piece& p)
    {
        size_t total = static_cast<size_t>(p.Seconds * Rate);
        std::vector<double> mix(total, 0.0);
        double beat = 60.0 / p.Bpm;
        double bar = 4 * beat;
        int n = ScaleSize(p);
        Random random{p.Seed};
        int melodyDegree = n * p.MelodyOctave;
        int bars = static_cast<int>(p.Seconds / bar);
        for (int b = 0; b < bars; b++)
        {
            double barStart = b * bar;
            int chord = p.Chords[static_cast<size_t>((b / 2) % 4)];
            // Pad: root, third and fifth of the chord one octave up, held through the bar.
            for (int k = 0; k < 3; k++)
                AddNote(mix, barStart, bar, DegreeHz(p, n + chord + 2 * k), 0.055, 0.0, 0.25);
            // Bass on the bar's first beat.
            AddNote(mix, barStart, beat * 2, DegreeHz(p, chord), 0.16, 0.15, 1.6);
            // Melody: two bars per rhythm pattern; each note steps near the last one and leans to the
            // chord's tones.
            if (b % 2 == 0)
            {
                double time = barStart;
                for (int length : p.Rhythm)
                {
                    if (length == 0)
                        break;
                    int stepChoice = random.Below(5);
                    static constexpr int steps[5] = {-2, -1, 1, 2, 0};
                    melodyDegree += steps[stepChoice];
                    int low = n * p.MelodyOctave - 2, high = n * p.MelodyOctave + n + 2;
                    melodyDegree = std::clamp(melodyDegree, low, high);
                    if (random.Below(3) == 0)
                        melodyDegree += ((chord - melodyDegree) % 2 + 2) % 2;
                    double seconds = length * beat / 2;
                    if (time + seconds > p.Seconds - 1.5)
                        break;
                    AddNote(mix, time, seconds * 1.6, DegreeHz(p, melodyDegree), 0.20, p.Brightness, 2.2);
                    time += seconds;
                }
            }
        }
        // Echo three eighths later, then a one-pole low pass for warmth.
        size_t delay = static_cast<size_t>(beat * 1.5 * Rate);
        for (size_t i = delay; i < total; i++)
            mix[i] += 0.28 * mix[i - delay];
        double low = 0.0;
        for (double& v : mix)
        {
            low += 0.35 * (v - low);
            v = low;
        }
        double peak = 1e-9;
        for (double v : mix)
            peak = std::max(peak, std::abs(v));
        std::vector<std::int16_t> samples(total);
        for (size_t i = 0; i < total; i++)
        {
            double t = static_cast<double>(i) / Rate;
            double fade = std::min(1.0, t / 1.0) * std::min(1.0, (p.Seconds - t) / 1.5);
            double value = mix[i] / peak * 0.55 * std::max(0.0, fade);
            samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        }
        return samples;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_music <output folder>\n");
        return 2;
    }
    try
    {
        for (const Piece& piece : Pieces)
        {
            std::vector<std::uint8_t> ogg = Tools::EncodeOggVorbis(Render(piece), 1, Rate, 0.1f);
            std::string path = std::string(argv[1]) + "/" + piece.Name + ".ogg";
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
            out.close();
            if (!out)
                throw std::runtime_error("writing " + path + " failed");
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_music: %s\n", e.what());
        return 1;
    }
    return 0;
}
