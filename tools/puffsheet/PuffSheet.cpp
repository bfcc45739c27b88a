// Draws the puff sheet of the small smoke and dust effects: nine 32 x 32 frames in a 3 x 3 grid, in
// reading order, of one puff from a small dense ball (frame 0) to a wide faint wisp (frame 8). A soft
// round body of warm greys with lumps of deterministic value noise, transparent around it, alpha
// premultiplied by the content packer.
// Usage: cw_puffsheet <output .png>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
    constexpr int Cell = 32;

    // A value in [0, 1) per lattice point.
    double Lattice(int x, int y, std::uint32_t seed)
    {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<double>(h & 0xFFFFFF) / 16777216.0;
    }

    // Smoothly interpolated value noise with a lattice step of 4 pixels.
    double Noise(double x, double y, std::uint32_t seed)
    {
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        double fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
        double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }

    void DrawFrame(Engine::Image& sheet, int frame)
    {
        double t = frame / 8.0;
        double radius = 0.22 + 0.24 * t;
        double density = 1.0 - 0.8 * t;
        int x0 = (frame % 3) * Cell;
        int y0 = (frame / 3) * Cell;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
            {
                double u = (x + 0.5) / Cell - 0.5, v = (y + 0.5) / Cell - 0.5;
                double lumps = Noise(x / 4.0 + frame * 1.7, y / 4.0, 0x9F0FFu) - 0.5;
                double r = std::sqrt(u * u + v * v) / radius + 0.35 * lumps;
                double body = std::clamp(1.0 - r, 0.0, 1.0);
                double a = std::clamp(body * 2.2, 0.0, 1.0) * density;
                if (a <= 0.0)
                    continue;
                // Lighter towards the top left, as if lit from above.
                double shade = std::clamp(0.62 + 0.25 * body - 0.3 * (u + v) + 0.15 * lumps, 0.0, 1.0);
                auto channel = [&](double k) { return static_cast<std::uint8_t>(std::lround(255.0 * shade * k)); };
                sheet.SetPixel(x0 + x, y0 + y,
                               Engine::Color(channel(1.0), channel(0.97), channel(0.92),
                                             static_cast<std::uint8_t>(std::lround(255.0 * a))));
            }
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_puffsheet <output .png>\n");
        return 2;
    }
    Engine::Image sheet(Cell * 3, Cell * 3);
    for (int frame = 0; frame < 9; ++frame)
        DrawFrame(sheet, frame);
    return Tools::SavePng(sheet, argv[1], "cw_puffsheet") ? 0 : 1;
}
