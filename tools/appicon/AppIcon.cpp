// Makes the game's desktop icon, the same bytes on every build: one grass block seen from above at a
// corner, its top a field of greens and its two sides dirt under a ragged grass rim, lit from above
// and the left, on a transparent ground. Small sizes take 4 x 4 cells a face so that the block stays
// readable; larger ones 8 x 8, like the game's own pixel art. Each pixel averages 4 x 4 samples, so
// the outline is smooth at every size.
// Usage: cw_appicon <output folder> <size>...   (writes <size>.png for each size)
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    struct Rgb
    {
        double R, G, B;
    };

    const Rgb Grass[] = {{84, 160, 52}, {98, 178, 60}, {72, 142, 46}, {110, 190, 70}};
    const Rgb Dirt[] = {{134, 94, 62}, {120, 82, 54}, {146, 104, 70}, {108, 74, 48}};

    // A value in [0, 4) per cell and face, fixed for the face's grid.
    unsigned Pick(int face, int i, int j)
    {
        std::uint32_t h = static_cast<std::uint32_t>(face * 73856093) ^ static_cast<std::uint32_t>(i * 19349663) ^
                          static_cast<std::uint32_t>(j * 83492791);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h & 3u;
    }

    // Face 0 is the top, 1 the left side, 2 the right side; u and v in [0, 1) across the face (v down
    // the sides). None (false) outside the block.
    bool Locate(double x, double y, int& face, double& u, double& v)
    {
        constexpr double Margin = 0.04;
        constexpr double W = (1.0 - 2.0 * Margin) / 1.1;
        constexpr double H = 0.6 * W;
        constexpr double Top = 0.5 - (W / 2.0 + H) / 2.0;
        // The top: p - T = u (W/2, W/4) + v (-W/2, W/4).
        double px = x - 0.5, py = y - Top;
        double a = py / (W / 2.0), b = px / W;
        u = a + b;
        v = a - b;
        if (u >= 0 && u < 1 && v >= 0 && v < 1)
        {
            face = 0;
            return true;
        }
        // The left side runs from the top's left corner down to its front corner.
        double lx = x - (0.5 - W / 2.0);
        if (lx >= 0 && lx < W / 2.0)
        {
            u = lx / (W / 2.0);
            v = (y - (Top + W / 4.0 + u * W / 4.0)) / H;
            face = 1;
            return v >= 0 && v < 1;
        }
        double rx = x - 0.5;
        if (rx >= 0 && rx < W / 2.0)
        {
            u = rx / (W / 2.0);
            v = (y - (Top + W / 2.0 - u * W / 4.0)) / H;
            face = 2;
            return v >= 0 && v < 1;
        }
        return false;
    }

    Rgb Shade(int face, double u, double v, int cells)
    {
        int i = std::min(cells - 1, static_cast<int>(u * cells));
        int j = std::min(cells - 1, static_cast<int>(v * cells));
        Rgb colour;
        if (face == 0)
            colour = Grass[Pick(0, i, j)];
        else
        {
            // The grass hangs over the side's top edge by one or two cells, a little more on a few.
            int rim = std::max(1, cells / 8) + (Pick(face + 4, i, 0) == 0 ? 1 : 0);
            colour = j < rim ? Grass[Pick(face, i, j)] : Dirt[Pick(face, i, j)];
        }
        double light = face == 0 ? 1.0 : face == 1 ? 0.8 : 0.62;
        // The top's far corner catches a little more light than its near one.
        if (face == 0)
            light *= 1.06 - 0.12 * (u + v) / 2.0;
        return {colour.R * light, colour.G * light, colour.B * light};
    }

    std::uint8_t Channel(double value)
    {
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }

    Engine::Image Icon(int size)
    {
        constexpr int Samples = 4;
        int cells = size <= 32 ? 4 : 8;
        Engine::Image image(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                double r = 0, g = 0, b = 0;
                int covered = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx)
                    {
                        int face;
                        double u, v;
                        double fx = (x + (sx + 0.5) / Samples) / size, fy = (y + (sy + 0.5) / Samples) / size;
                        if (!Locate(fx, fy, face, u, v))
                            continue;
                        Rgb c = Shade(face, u, v, cells);
                        r += c.R;
                        g += c.G;
                        b += c.B;
                        ++covered;
                    }
                if (covered == 0)
                    continue;
                image.SetPixel(x, y, Engine::Color(Channel(r / covered), Channel(g / covered), Channel(b / covered),
                                                   Channel(255.0 * covered / (Samples * Samples))));
            }
        return image;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: cw_appicon <output folder> <size>...\n");
        return 2;
    }
    std::string folder = argv[1];
    for (int k = 2; k < argc; ++k)
    {
        char* end = nullptr;
        long size = std::strtol(argv[k], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024)
        {
            std::fprintf(stderr, "cw_appicon: bad size '%s'\n", argv[k]);
            return 2;
        }
        std::string path = folder + "/" + argv[k] + ".png";
        if (!Tools::SavePng(Icon(static_cast<int>(size)), path.c_str(), "cw_appicon"))
            return 1;
    }
    return 0;
}
