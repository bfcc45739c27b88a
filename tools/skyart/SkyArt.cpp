// Draws the pictures of the sky and synthesizes the sounds of the weather, the same bytes on every
// build (alpha is premultiplied by the content packer):
// - Sky/Sun.png: 64 x 64, a white disc with a slightly darker, warmer limb and a soft edge;
// - Sky/Glow.png: 64 x 64, the wide halo drawn additively around the sun and the moon, a grey that
//   falls off smoothly from the middle to nothing at the rim;
// - Sky/Moon1.png .. Sky/Moon8.png: 64 x 64, the moon in its eight phases (1 new, 5 full): a grey
//   disc with darker seas and a few craters, lit from the side by the phase; the unlit part is a
//   faint ashen grey;
// - Sky/Star.png: 16 x 16, a soft point with short rays, drawn additively;
// - Sky/Clouds.png: 256 x 256 and tiling, white clouds of fractal value noise, clear sky between
//   them; the shading darkens their undersides a little;
// - Sky/RainDrop.png: 8 x 32, a thin streak whose top centre is its apex, brightest at its foot;
// - Glows/Glow1.png .. Glow4.png: 32 x 32, the glow sprites of lights (white, coloured when drawn): a
//   soft point, a round light with a bright core, a bar along the picture's width and one along its
//   height, each fading to nothing at its edges;
// - Sky/TimeOfDay.png: 64 x 1, the colour of each moment of the day from midnight (pixel 0) round
//   to just before the next midnight: deep night blue, a violet and rose dawn warming to gold, the
//   pale blue of the day, a gold, orange and violet dusk and back to night;
// - Audio/Weather/Rain.wav: a seamless loop of many small drops over a soft hiss;
// - Audio/Weather/ThunderNear/Thunder1.wav, Thunder2.wav: a sharp crack rolling into a long rumble;
// - Audio/Weather/ThunderFar/Thunder1.wav, Thunder2.wav: a deep, muffled roll without the crack.
// Usage: cw_skyart <texture folder> <audio folder>   (the folders of "Textures" and "Audio"; their
// Sky, Glows, Weather, Weather/ThunderNear and Weather/ThunderFar sub-folders must exist)
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/SoundData.h"
#include "tools/GeneratedImage.h"
#include "tools/GeneratedRandom.h"
#include "tools/GeneratedSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr double Pi = 3.14159265358979323846;
    constexpr int Frequency = 22050;

    double Lattice(int x, int y, std::uint32_t seed)
    {
        std::uint32_t h =
            static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
    }

    // Smooth value noise on a lattice that repeats every period points (so a picture of whole
    // periods tiles).
    double Noise(double x, double y, int period, std::uint32_t seed)
    {
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        double fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        auto at = [&](int px, int py)
        { return Lattice(((px % period) + period) % period, ((py % period) + period) % period, seed); };
        double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
        double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        return top + (bottom - top) * fy;
    }

    // Octaves of noise over a square of size pixels, starting at a lattice of period cells.
    double Fractal(double x, double y, int size, int period, int octaves, std::uint32_t seed)
    {
        double sum = 0.0, amplitude = 1.0, total = 0.0;
        for (int o = 0; o < octaves; ++o)
        {
            double scale = static_cast<double>(period) / size;
            sum += amplitude * Noise(x * scale, y * scale, period, seed + 97u * static_cast<std::uint32_t>(o));
            total += amplitude;
            amplitude *= 0.5;
            period *= 2;
        }
        return sum / total;
    }

    Engine::Color Grey(double value, double alpha)
    {
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        return Engine::Color(byte(value), byte(value), byte(value), byte(alpha));
    }

    Engine::Color Rgba(double r, double g, double b, double a)
    {
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        return Engine::Color(byte(r), byte(g), byte(b), byte(a));
    }

    double SmoothStep(double a, double b, double x)
    {
        double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
        return t * t * (3 - 2 * t);
    }

    Engine::Image Sun()
    {
        constexpr int size = 64;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
                double disc = 1.0 - SmoothStep(0.40, 0.46, d);
                double corona = 0.35 * (1.0 - SmoothStep(0.40, 0.95, d));
                double limb = 1.0 - 0.12 * d * d;
                double alpha = std::max(disc, corona * corona);
                if (alpha > 0.0)
                    image.SetPixel(x, y, Rgba(limb, limb * 0.98, limb * 0.9, alpha));
            }
        return image;
    }

    Engine::Image Glow()
    {
        constexpr int size = 64;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
                double v = std::pow(std::max(0.0, 1.0 - d), 2.5);
                if (v > 0.0)
                    image.SetPixel(x, y, Grey(1.0, v));
            }
        return image;
    }

    // Phase 0 new .. 4 full .. 7 waning crescent; the lit side turns from one side to the other.
    Engine::Image Moon(int phase)
    {
        constexpr int size = 64;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        double angle = Pi * phase / 4.0;
        // The direction of the sun seen from the moon: behind it when new, in front when full.
        double sx = std::sin(angle), sz = -std::cos(angle);
        // A few craters: centre, radius.
        const double craters[][3] = {
            {-0.35, -0.3, 0.1}, {0.3, 0.4, 0.08}, {0.1, -0.55, 0.06}, {-0.5, 0.35, 0.07}, {0.55, -0.1, 0.05}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double nx = (x + 0.5 - size / 2.0) / (size * 0.42), ny = (y + 0.5 - size / 2.0) / (size * 0.42);
                double r2 = nx * nx + ny * ny;
                if (r2 >= 1.0)
                    continue;
                double edge = 1.0 - SmoothStep(0.93, 1.0, std::sqrt(r2));
                double nz = std::sqrt(1.0 - r2);
                double seas = SmoothStep(0.5, 0.65, Fractal(x, y, size, 4, 3, 515u));
                double albedo = 0.92 - 0.3 * seas + 0.08 * (Fractal(x, y, size, 16, 2, 77u) - 0.5);
                for (const auto& c : craters)
                {
                    double d = std::hypot(nx - c[0], ny - c[1]) / c[2];
                    if (d < 1.0)
                        albedo -= 0.12 * (1.0 - d);
                    else if (d < 1.25)
                        albedo += 0.06;
                }
                double lit = std::clamp((nx * sx + nz * sz) * 6.0 + 0.5, 0.0, 1.0);
                double value = albedo * (0.18 + 0.82 * lit);
                double alpha = edge * (0.3 + 0.7 * lit);
                image.SetPixel(x, y, Rgba(value, value, value * 1.03, alpha));
            }
        return image;
    }

    Engine::Image Star()
    {
        constexpr int size = 16;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double dx = (x + 0.5 - size / 2.0) / (size / 2.0), dy = (y + 0.5 - size / 2.0) / (size / 2.0);
                double d = std::hypot(dx, dy);
                double core = std::exp(-d * d * 18.0);
                double rays = 0.35 * (std::exp(-dy * dy * 200.0) + std::exp(-dx * dx * 200.0)) * std::max(0.0, 1.0 - d);
                double v = std::min(1.0, core + rays);
                if (v > 0.004)
                    image.SetPixel(x, y, Grey(1.0, v));
            }
        return image;
    }

    Engine::Image Clouds()
    {
        constexpr int size = 256;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double n = Fractal(x, y, size, 4, 6, 4242u);
                double cover = SmoothStep(0.47, 0.68, n);
                if (cover <= 0.0)
                    continue;
                // Thick parts of a cloud are a little darker below: the value follows a shifted sample.
                double under = Fractal(x, y + 6.0, size, 4, 6, 4242u);
                double shade = 1.0 - 0.22 * SmoothStep(0.55, 0.8, under);
                image.SetPixel(x, y, Grey(shade, cover));
            }
        return image;
    }

    Engine::Image RainDrop()
    {
        constexpr int width = 8, height = 32;
        Engine::Image image(width, height, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                double v = (y + 0.5) / height; // 0 at the apex, 1 at the foot
                double half = 0.5 * v;         // the wedge widens downwards
                double dx = std::abs((x + 0.5) / width - 0.5);
                double across = 1.0 - SmoothStep(half * 0.6, half + 0.06, dx);
                double alpha = across * (0.25 + 0.75 * v);
                if (alpha > 0.0)
                    image.SetPixel(x, y, Rgba(0.85, 0.9, 1.0, alpha));
            }
        return image;
    }

    // 0 a soft point, 1 a round light, 2 a horizontal bar, 3 a vertical bar.
    Engine::Image GlowSprite(int kind)
    {
        constexpr int size = 32;
        Engine::Image image(size, size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double u = (x + 0.5) / size * 2.0 - 1.0, v = (y + 0.5) / size * 2.0 - 1.0;
                double a = 0.0;
                if (kind == 0)
                    a = std::pow(std::max(0.0, 1.0 - std::hypot(u, v)), 2.0);
                else if (kind == 1)
                {
                    double d = std::hypot(u, v);
                    a = std::max(1.0 - SmoothStep(0.25, 0.45, d), 0.6 * std::pow(std::max(0.0, 1.0 - d), 1.5));
                }
                else
                {
                    double along = kind == 2 ? u : v, across = kind == 2 ? v : u;
                    a = (1.0 - SmoothStep(0.2, 1.0, std::abs(across))) * (1.0 - SmoothStep(0.8, 1.0, std::abs(along)));
                }
                if (a > 0.0)
                    image.SetPixel(x, y, Grey(1.0, a));
            }
        return image;
    }

    // Many small drops over a hiss; the half second past the end fades in over the start, so the
    // loop has no seam.
    std::shared_ptr<Engine::SoundData> Rain()
    {
        Tools::Random random{0x5eed1234u};
        const double seconds = 4.0, blend = 0.5;
        int total = static_cast<int>((seconds + blend) * Frequency);
        std::vector<double> out(static_cast<std::size_t>(total), 0.0);
        double fast = 0.0, slow = 0.0;
        for (int i = 0; i < total; ++i)
        {
            double white = random.Range(-1.0, 1.0);
            fast += 0.55 * (white - fast);
            slow += 0.03 * (white - slow);
            out[static_cast<std::size_t>(i)] = 0.35 * (fast - slow);
        }
        int drops = static_cast<int>(260 * (seconds + blend));
        for (int n = 0; n < drops; ++n)
        {
            int start = static_cast<int>(random.Range(0.0, seconds + blend) * Frequency);
            double level = random.Range(0.1, 0.6);
            double pitch = random.Range(1800.0, 4200.0);
            double phase = 0.0;
            for (int i = 0; i < Frequency / 60 && start + i < total; ++i)
            {
                double t = static_cast<double>(i) / Frequency;
                phase += 2.0 * Pi * pitch * (1.0 - 6.0 * t) / Frequency;
                out[static_cast<std::size_t>(start + i)] +=
                    level * (0.6 * std::sin(phase) + 0.4 * random.Range(-1.0, 1.0)) * std::exp(-t * 260.0);
            }
        }
        int loop = static_cast<int>(seconds * Frequency), fade = total - loop;
        std::vector<double> looped(out.begin(), out.begin() + loop);
        for (int i = 0; i < fade; ++i)
        {
            double w = static_cast<double>(i) / fade;
            looped[static_cast<std::size_t>(i)] =
                out[static_cast<std::size_t>(i)] * w + out[static_cast<std::size_t>(loop + i)] * (1.0 - w);
        }
        return Tools::NormalisedSound(looped, 0.7, Frequency);
    }

    // A thunder roll: a crack (near only), then rumbling low noise in a few swells that die away.
    std::shared_ptr<Engine::SoundData> Thunder(std::uint32_t seed, bool nearby)
    {
        Tools::Random random{seed};
        const double seconds = nearby ? 4.5 : 5.5;
        int total = static_cast<int>(seconds * Frequency);
        std::vector<double> out(static_cast<std::size_t>(total), 0.0);
        double low1 = 0.0, low2 = 0.0, crackBand = 0.0;
        const double swells[3][2] = {{random.Range(0.05, 0.3), random.Range(0.6, 1.0)},
                                     {random.Range(0.6, 1.4), random.Range(0.4, 0.8)},
                                     {random.Range(1.5, 2.6), random.Range(0.2, 0.5)}};
        double cutoff = nearby ? 0.06 : 0.025;
        for (int i = 0; i < total; ++i)
        {
            double t = static_cast<double>(i) / Frequency;
            double white = random.Range(-1.0, 1.0);
            low1 += cutoff * (white - low1);
            low2 += cutoff * (low1 - low2);
            double envelope = 0.0;
            for (const auto& s : swells)
                if (t >= s[0])
                {
                    double u = t - s[0];
                    envelope += s[1] * (1.0 - std::exp(-u * 12.0)) * std::exp(-u * 1.3);
                }
            // The last 0.3 s fade out, so the end has no click.
            double tail = std::min(1.0, (seconds - t) / 0.3);
            double value = low2 * envelope * 8.0 * tail;
            if (nearby && t < 0.4)
            {
                crackBand += 0.7 * (white - crackBand);
                value += 1.2 * crackBand * (1.0 - std::exp(-t * 900.0)) * std::exp(-t * 14.0);
            }
            out[static_cast<std::size_t>(i)] = value;
        }
        return Tools::NormalisedSound(out, nearby ? 0.95 : 0.75, Frequency);
    }

    // The day's colours: linear between key colours at fractions of the day (the day cycle puts
    // dawn around 0.25, midday at 0.5 and dusk around 0.75).
    Engine::Image TimeOfDay()
    {
        struct Key
        {
            double T;
            double R, G, B;
        };
        static constexpr Key keys[] = {
            {0.00, 12, 16, 44},    {0.17, 16, 20, 56},    {0.21, 70, 50, 100},   {0.25, 214, 118, 112},
            {0.29, 248, 186, 124}, {0.34, 150, 196, 246}, {0.50, 160, 206, 255}, {0.66, 150, 196, 246},
            {0.71, 248, 176, 104}, {0.75, 226, 100, 72},  {0.79, 84, 44, 96},    {0.83, 16, 20, 56},
            {1.00, 12, 16, 44},
        };
        constexpr int width = 64;
        Engine::Image image(width, 1, Engine::Color::Black);
        for (int x = 0; x < width; ++x)
        {
            double t = static_cast<double>(x) / width;
            std::size_t k = 0;
            while (keys[k + 1].T < t)
                ++k;
            const Key& a = keys[k];
            const Key& b = keys[k + 1];
            double f = (t - a.T) / (b.T - a.T);
            auto channel = [f](double u, double v)
            { return static_cast<std::uint8_t>(std::lround(std::clamp(u + (v - u) * f, 0.0, 255.0))); };
            image.SetPixel(x, 0,
                           Engine::Color(channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), std::uint8_t{255}));
        }
        return image;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: cw_skyart <texture folder> <audio folder>\n");
        return 2;
    }
    std::string textures = argv[1], audio = argv[2];
    const char* tool = "cw_skyart";
    bool ok = Tools::SavePng(Sun(), (textures + "/Sky/Sun.png").c_str(), tool);
    ok = ok && Tools::SavePng(Glow(), (textures + "/Sky/Glow.png").c_str(), tool);
    for (int phase = 0; ok && phase < 8; ++phase)
        ok = Tools::SavePng(Moon(phase), (textures + "/Sky/Moon" + std::to_string(phase + 1) + ".png").c_str(), tool);
    ok = ok && Tools::SavePng(Star(), (textures + "/Sky/Star.png").c_str(), tool);
    ok = ok && Tools::SavePng(Clouds(), (textures + "/Sky/Clouds.png").c_str(), tool);
    ok = ok && Tools::SavePng(RainDrop(), (textures + "/Sky/RainDrop.png").c_str(), tool);
    ok = ok && Tools::SavePng(TimeOfDay(), (textures + "/Sky/TimeOfDay.png").c_str(), tool);
    for (int kind = 0; ok && kind < 4; ++kind)
        ok = Tools::SavePng(GlowSprite(kind), (textures + "/Glows/Glow" + std::to_string(kind + 1) + ".png").c_str(),
                            tool);
    ok = ok && Tools::SaveWav(Rain(), (audio + "/Weather/Rain.wav").c_str(), tool);
    ok = ok && Tools::SaveWav(Thunder(0x7001u, true), (audio + "/Weather/ThunderNear/Thunder1.wav").c_str(), tool);
    ok = ok && Tools::SaveWav(Thunder(0x7002u, true), (audio + "/Weather/ThunderNear/Thunder2.wav").c_str(), tool);
    ok = ok && Tools::SaveWav(Thunder(0x7003u, false), (audio + "/Weather/ThunderFar/Thunder1.wav").c_str(), tool);
    ok = ok && Tools::SaveWav(Thunder(0x7004u, false), (audio + "/Weather/ThunderFar/Thunder2.wav").c_str(), tool);
    return ok ? 0 : 1;
}
