// Makes the interface's pictures and its click sound, the same bytes on every build:
// - Background.png: a 128 x 128 seamless tile for the screens' backdrop, a dark blue-grey with a
//   faint diagonal weave and fine grain, so that large areas do not look flat;
// - Click.wav: the short click of buttons and lists, a decaying band of filtered noise over a
//   quick low tone, 40 ms at 22050 Hz, faded in and out so that it starts and ends on silence;
// - Star.png: one five-pointed star of the star rating, 64 x 64 (a power of two, so that the rating
//   can repeat it), white with soft edges on a transparent ground; the widget tints it.
// Usage: cw_uiart <texture folder> <sound folder>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"
#include "tools/GeneratedImage.h"
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    constexpr double Pi = 3.14159265358979323846;


    // A value in [0, 1) per lattice point of a periodic grid.
    double Lattice(int x, int y, int period, std::uint32_t seed)
    {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
    }

    // Smooth value noise that tiles with the given period in lattice cells.
    double SmoothNoise(double x, double y, int period, std::uint32_t seed)
    {
        int x0 = static_cast<int>(std::floor(x));
        int y0 = static_cast<int>(std::floor(y));
        double fx = x - x0, fy = y - y0;
        auto fade = [](double t) { return t * t * (3.0 - 2.0 * t); };
        double a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
        double c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
        double u = fade(fx), v = fade(fy);
        return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
    }

    Engine::Image Background()
    {
        constexpr int Size = 128;
        Engine::Image image(Size, Size);
        Tools::Random grain{0x5EED1234u};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                double u = static_cast<double>(x) / Size, v = static_cast<double>(y) / Size;
                // Two octaves of soft clouds, a faint weave along both diagonals and a little grain.
                double clouds = 0.65 * SmoothNoise(u * 4, v * 4, 4, 11u) + 0.35 * SmoothNoise(u * 8, v * 8, 8, 23u);
                double weave = 0.5 + 0.25 * std::sin(2 * Pi * 8 * (u + v)) + 0.25 * std::sin(2 * Pi * 8 * (u - v));
                double g = grain.Unit();
                double shade = 0.78 + 0.14 * clouds + 0.05 * weave + 0.03 * g;
                auto channel = [shade](double base) { return static_cast<std::uint8_t>(std::clamp(base * shade, 0.0, 255.0)); };
                image.SetPixel(x, y, Engine::Color(channel(40.0), channel(45.0), channel(54.0), std::uint8_t{255}));
            }
        return image;
    }

    std::shared_ptr<Engine::SoundData> Click()
    {
        constexpr int Frequency = 22050;
        constexpr int Count = Frequency * 40 / 1000;
        auto sound = std::make_shared<Engine::SoundData>(1, Frequency, Count * 2);
        Tools::Random noise{0xC11C4u};
        double low = 0.0, band = 0.0;
        for (int i = 0; i < Count; ++i)
        {
            double t = static_cast<double>(i) / Frequency;
            // Noise through a one-pole low pass, less its slower twin: a band around 2 to 4 kHz.
            double white = noise.Unit() * 2.0 - 1.0;
            low += 0.45 * (white - low);
            band += 0.08 * (white - band);
            double tick = (low - band) * std::exp(-t * 180.0);
            double tone = 0.35 * std::sin(2 * Pi * 900.0 * t) * std::exp(-t * 90.0);
            double envelope = std::min(1.0, t / 0.0015) * std::min(1.0, (0.040 - t) / 0.008);
            double value = std::clamp((tick * 1.6 + tone) * envelope, -1.0, 1.0);
            sound->Data[static_cast<size_t>(i)] = static_cast<std::int16_t>(std::lround(value * 20000.0));
        }
        return sound;
    }
}

namespace
{
    // Whether the point lies inside a five-pointed star of the outer and inner radii about the
    // centre, its top point straight up.
    bool InsideStar(double x, double y, double cx, double cy, double outer, double inner)
    {
        double px[10], py[10];
        for (int i = 0; i < 10; ++i)
        {
            double r = i % 2 == 0 ? outer : inner;
            double a = -Pi / 2.0 + i * Pi / 5.0;
            px[i] = cx + r * std::cos(a);
            py[i] = cy + r * std::sin(a);
        }
        bool inside = false;
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                inside = !inside;
        return inside;
    }

    Engine::Image Star()
    {
        constexpr int Size = 64;
        constexpr int Samples = 4;
        Engine::Image image(Size, Size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx)
                        hits += InsideStar(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples, 32.0, 34.0, 29.0, 12.0)
                                    ? 1
                                    : 0;
                if (hits > 0)
                {
                    auto a = static_cast<std::uint8_t>(std::lround(255.0 * hits / (Samples * Samples)));
                    image.SetPixel(x, y, Engine::Color(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255}, a));
                }
            }
        return image;
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: cw_uiart <texture folder> <sound folder>\n");
        return 2;
    }
    std::string textures = argv[1];
    std::string sounds = argv[2];
    if (!Tools::SavePng(Background(), (textures + "/Background.png").c_str(), "cw_uiart"))
        return 1;
    if (!Tools::SavePng(Star(), (textures + "/Star.png").c_str(), "cw_uiart"))
        return 1;
    if (!Tools::SaveWav(Click(), (sounds + "/Click.wav").c_str(), "cw_uiart"))
        return 1;
    return 0;
}
