// Makes the interface's pictures and its click sound, the same bytes on every build:
// - Background.png: a 128 x 128 seamless tile for the screens' backdrop, a dark blue-grey with a
//   faint diagonal weave and fine grain, so that large areas do not look flat;
// - Click.wav: the short click of buttons and lists, a decaying band of filtered noise over a
//   quick low tone, 40 ms at 22050 Hz, faded in and out so that it starts and ends on silence;
// - Star.png: one five-pointed star of the star rating, 64 x 64 (a power of two, so that the rating
//   can repeat it), white with soft edges on a transparent ground; the widget tints it.
// - MovePad.png, MovePadPressed.png: the direction pad of the touch controls, 128 x 128, a
//   translucent rounded square cut into four triangles by its diagonals, each with an arrow pointing
//   out, around a ring in the centre; the pressed one is lit. The widget takes each triangle from
//   one of the two.
// - ScreenLayouts/<layout>.png: one picture per split of the screen between players, 196 x 112 (the
//   shape of a wide screen): each player's view a coloured panel with a white notch at the edge its
//   picture's top is turned to.
// - Logo.png: the game's name in grass-capped blocks for the title screen, 520 x 110.
// - SlotAimable.png, SlotEditable.png, SlotRot.png: the small status marks in a corner of an item
//   slot, white with soft edges for the slot to tint, at twice their shown size: a sight ring with
//   its cross (an item that aims), a pencil (an item that can be edited) and an hourglass (food that
//   spoils); DurabilityCell.png: one 16 x 16 cell of the wear gauge, a square with rounded corners.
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
#include <vector>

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

    // The share (0..1) of a pixel's 4 x 4 samples for which the test holds.
    template <typename Test> double Coverage(int x, int y, Test inside)
    {
        constexpr int Samples = 4;
        int hits = 0;
        for (int sy = 0; sy < Samples; ++sy)
            for (int sx = 0; sx < Samples; ++sx)
                hits += inside(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples) ? 1 : 0;
        return static_cast<double>(hits) / (Samples * Samples);
    }

    // A colour of straight alpha (the packer premultiplies it).
    Engine::Color WithAlpha(double r, double g, double b, double a)
    {
        auto c = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
        return Engine::Color(c(r), c(g), c(b),
                             static_cast<std::uint8_t>(std::lround(std::clamp(a * 255.0, 0.0, 255.0))));
    }

    Engine::Image MovePad(bool pressed)
    {
        constexpr int Size = 128;
        constexpr double C = Size / 2.0;
        Engine::Image image(Size, Size, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                // The rounded square, its rim, the diagonal seams, the arrows and the centre ring.
                auto inSquare = [](double px, double py, double inset)
                {
                    double r = 18.0 - inset;
                    double qx = std::max(std::abs(px - C) - (C - 2.0 - inset - r), 0.0);
                    double qy = std::max(std::abs(py - C) - (C - 2.0 - inset - r), 0.0);
                    return qx * qx + qy * qy <= r * r;
                };
                double body = Coverage(x, y, [&](double px, double py) { return inSquare(px, py, 0.0); });
                if (body <= 0.0)
                    continue;
                double inner = Coverage(x, y, [&](double px, double py) { return inSquare(px, py, 3.0); });
                double seam = Coverage(
                    x, y, [](double px, double py) { return std::abs(std::abs(px - C) - std::abs(py - C)) < 1.2; });
                double ring = Coverage(x, y,
                                       [](double px, double py)
                                       {
                                           double d = std::hypot(px - C, py - C);
                                           return d <= C / 3.5 && d >= C / 3.5 - 3.0;
                                       });
                double hole = Coverage(x, y, [](double px, double py) { return std::hypot(px - C, py - C) < C / 3.5; });
                // Four arrows, each an isosceles triangle pointing away from the centre.
                double arrow =
                    Coverage(x, y,
                             [](double px, double py)
                             {
                                 double u = px - C, v = py - C;
                                 for (int k = 0; k < 4; ++k)
                                 {
                                     // Rotated so that the arrow points along -v.
                                     double a = k * Pi / 2.0;
                                     double ru = u * std::cos(a) - v * std::sin(a);
                                     double rv = u * std::sin(a) + v * std::cos(a);
                                     double along = -rv;
                                     if (along >= 34.0 && along <= 52.0 && std::abs(ru) <= (52.0 - along) * 0.75)
                                         return true;
                                 }
                                 return false;
                             });
                double base = pressed ? 150.0 : 70.0;
                double r = base * 0.9, g = base * 0.95, b = base * 1.05 + 12.0;
                double alpha = pressed ? 0.78 : 0.55;
                // The rim and seams darker, the arrows and ring light.
                double shade = inner > 0.0 ? 1.0 : 0.55;
                r *= shade, g *= shade, b *= shade;
                double light = std::max(arrow, ring);
                double lit = pressed ? 255.0 : 215.0;
                r = r * (1.0 - light) + lit * light;
                g = g * (1.0 - light) + lit * light;
                b = b * (1.0 - light) + lit * light;
                r *= 1.0 - 0.5 * seam, g *= 1.0 - 0.5 * seam, b *= 1.0 - 0.5 * seam;
                double a = body * (alpha * (1.0 - hole * (1.0 - ring)) + 0.3 * light);
                a = std::min(a, 1.0);
                image.SetPixel(x, y, WithAlpha(r, g, b, a));
            }
        return image;
    }

    // The names of the splits of the screen, in the order of their values.
    constexpr const char* ScreenLayoutNames[] = {"Single",        "TwoSideBySide", "TwoStacked",        "TwoFacing",
                                                 "ThreeLeftHalf", "ThreeTopHalf",  "ThreeBottomCentre", "ThreeFacing",
                                                 "FourQuadrants", "FourFacing"};

    struct LayoutView
    {
        // The panel in fractions of the screen, and the way its picture's top points: 0 up, 1 right,
        // 2 down, 3 left.
        double X0, Y0, X1, Y1;
        int Up;
    };

    Engine::Image ScreenLayout(int layout)
    {
        constexpr int W = 196, H = 112;
        constexpr double A = 0.485, B = 0.515;
        std::vector<LayoutView> views;
        switch (layout)
        {
        case 0:
            views = {{0, 0, 1, 1, 0}};
            break;
        case 1:
            views = {{0, 0, A, 1, 0}, {B, 0, 1, 1, 0}};
            break;
        case 2:
            views = {{0, 0, 1, A, 0}, {0, B, 1, 1, 0}};
            break;
        case 3:
            views = {{0, 0, A, 1, 1}, {B, 0, 1, 1, 3}};
            break;
        case 4:
            views = {{0, 0, A, 1, 0}, {B, 0, 1, A, 0}, {B, B, 1, 1, 0}};
            break;
        case 5:
            views = {{0, 0, 1, A, 0}, {0, B, A, 1, 0}, {B, B, 1, 1, 0}};
            break;
        case 6:
            views = {{0, 0, A, A, 0}, {B, 0, 1, A, 0}, {0.2575, B, 0.7425, 1, 0}};
            break;
        case 7:
            views = {{0, 0, A, 1, 1}, {B, 0, 1, A, 2}, {B, B, 1, 1, 0}};
            break;
        case 8:
            views = {{0, 0, A, A, 0}, {B, 0, 1, A, 0}, {0, B, A, 1, 0}, {B, B, 1, 1, 0}};
            break;
        default:
            views = {{0, 0, A, A, 2}, {B, 0, 1, A, 2}, {0, B, A, 1, 0}, {B, B, 1, 1, 0}};
            break;
        }
        const double colours[4][3] = {{74, 140, 212}, {214, 98, 72}, {92, 176, 96}, {218, 178, 64}};
        constexpr double Frame = 5.0;
        Engine::Image image(W, H, Engine::Color(30, 32, 38, 255));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                double r = 30, g = 32, b = 38;
                for (std::size_t i = 0; i < views.size(); ++i)
                {
                    const LayoutView& v = views[i];
                    double x0 = Frame + v.X0 * (W - 2 * Frame), x1 = Frame + v.X1 * (W - 2 * Frame);
                    double y0 = Frame + v.Y0 * (H - 2 * Frame), y1 = Frame + v.Y1 * (H - 2 * Frame);
                    double inside = Coverage(
                        x, y, [&](double px, double py) { return px >= x0 && px < x1 && py >= y0 && py < y1; });
                    if (inside <= 0.0)
                        continue;
                    double edge =
                        Coverage(x, y,
                                 [&](double px, double py)
                                 { return px < x0 + 1.5 || px >= x1 - 1.5 || py < y0 + 1.5 || py >= y1 - 1.5; });
                    // A notch at the middle of the edge the view's top is turned to.
                    double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
                    double notch =
                        Coverage(x, y,
                                 [&](double px, double py)
                                 {
                                     double along, across;
                                     switch (v.Up)
                                     {
                                     case 1:
                                         along = x1 - px, across = py - cy;
                                         break;
                                     case 2:
                                         along = y1 - py, across = px - cx;
                                         break;
                                     case 3:
                                         along = px - x0, across = py - cy;
                                         break;
                                     default:
                                         along = py - y0, across = px - cx;
                                         break;
                                     }
                                     return along >= 3.0 && along <= 13.0 && std::abs(across) <= (13.0 - along) * 0.9;
                                 });
                    const double* c = colours[i];
                    double pr = c[0] * (1.0 - 0.45 * edge), pg = c[1] * (1.0 - 0.45 * edge),
                           pb = c[2] * (1.0 - 0.45 * edge);
                    pr = pr * (1.0 - notch) + 250.0 * notch;
                    pg = pg * (1.0 - notch) + 250.0 * notch;
                    pb = pb * (1.0 - notch) + 250.0 * notch;
                    r = r * (1.0 - inside) + pr * inside;
                    g = g * (1.0 - inside) + pg * inside;
                    b = b * (1.0 - inside) + pb * inside;
                }
                auto ch = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
                image.SetPixel(x, y, Engine::Color(ch(r), ch(g), ch(b), std::uint8_t{255}));
            }
        return image;
    }
}

namespace
{
    // The letters of the logo on a grid of blocks, seven rows high; '#' is a block.
    struct LogoGlyph
    {
        char Letter;
        const char* Rows[7];
    };
    const LogoGlyph LogoGlyphs[] = {
        {'C', {".###", "#...", "#...", "#...", "#...", "#...", ".###"}},
        {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
        {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
        {'W', {"#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
        {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
        {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    };

    // The game's name spelt in blocks: each block a grass-capped cube of earth seen from the front,
    // with bevelled edges and a little grain, pushed back down and to the right into dark sides, the
    // whole word in a soft dark rim so that it reads over any backdrop. 520 x 110, the size of the
    // title screen's logo, on a transparent ground.
    Engine::Image Logo()
    {
        constexpr int W = 520, H = 110, Tile = 11, Depth = 6, Rows = 7;
        const std::string word = "CELLWORLD";
        // The grid of blocks, one column between letters.
        std::vector<std::string> grid(Rows);
        for (std::size_t i = 0; i < word.size(); ++i)
        {
            const LogoGlyph* glyph = nullptr;
            for (const LogoGlyph& g : LogoGlyphs)
                if (g.Letter == word[i])
                    glyph = &g;
            for (int r = 0; r < Rows; ++r)
                grid[static_cast<std::size_t>(r)] += std::string(glyph->Rows[r]) + (i + 1 < word.size() ? "." : "");
        }
        const int columns = static_cast<int>(grid[0].size());
        auto filled = [&](int c, int r)
        {
            return r >= 0 && r < Rows && c >= 0 && c < columns &&
                   grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
        };
        const int x0 = (W - (columns * Tile + Depth)) / 2, y0 = (H - (Rows * Tile + Depth)) / 2;
        // The front block and the pixel within it at a point, when there is one.
        auto front = [&](int x, int y, int& c, int& r)
        {
            if (x < x0 || y < y0)
                return false;
            c = (x - x0) / Tile, r = (y - y0) / Tile;
            return filled(c, r);
        };
        // Whether a point lies on the sides of a block: behind the front, within the depth.
        auto side = [&](int x, int y)
        {
            int c, r;
            for (int k = 1; k <= Depth; ++k)
                if (front(x - k, y - k, c, r))
                    return true;
            return false;
        };

        Engine::Image image(W, H, Engine::Color(0, 0, 0, 0));
        Tools::Random grain{0x10C0u};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                double g = grain.Unit();
                int c, r;
                auto ch = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
                if (front(x, y, c, r))
                {
                    int u = x - x0 - c * Tile, v = y - y0 - r * Tile;
                    bool grassy = !filled(c, r - 1);
                    // Grass hangs over the top of an uncovered block, with a ragged lower edge.
                    int fringe = 3 + static_cast<int>(Lattice(c * Tile + u, r, 1 << 16, 77u) * 2.0);
                    double red, green, blue;
                    if (grassy && v < fringe)
                        red = 98, green = 170, blue = 62;
                    else
                        red = 142, green = 102, blue = 70;
                    double shade = 0.9 + 0.2 * g;
                    // Bevels: lit from the top left, a dark seam at the bottom and right.
                    if (u == Tile - 1 || v == Tile - 1)
                        shade *= 0.55;
                    else if (u == 0 || v == 0)
                        shade *= 1.3;
                    else if (u == Tile - 2 || v == Tile - 2)
                        shade *= 0.8;
                    image.SetPixel(
                        x, y, Engine::Color(ch(red * shade), ch(green * shade), ch(blue * shade), std::uint8_t{255}));
                }
                else if (side(x, y))
                {
                    // Bottom faces darker than right faces: the light comes from above.
                    int above = Depth + 1, left = Depth + 1, cl, rl;
                    for (int d = Depth; d >= 1; --d)
                    {
                        if (front(x, y - d, cl, rl))
                            above = d;
                        if (front(x - d, y, cl, rl))
                            left = d;
                    }
                    bool under = above < left;
                    double shade = (under ? 0.3 : 0.45) * (0.92 + 0.16 * g);
                    image.SetPixel(x, y,
                                   Engine::Color(ch(142 * shade), ch(102 * shade), ch(70 * shade), std::uint8_t{255}));
                }
                else
                {
                    // The rim: a dark glow fading over three pixels around the solid word.
                    double nearest = 99.0;
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx)
                        {
                            int cc, rr;
                            if (front(x + dx, y + dy, cc, rr) || side(x + dx, y + dy))
                                nearest = std::min(nearest, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
                        }
                    if (nearest < 4.0)
                    {
                        double alpha = 200.0 * (1.0 - nearest / 4.0);
                        image.SetPixel(x, y,
                                       Engine::Color(std::uint8_t{16}, std::uint8_t{14}, std::uint8_t{12}, ch(alpha)));
                    }
                }
            }
        return image;
    }
    // A white mark of the given size whose coverage the test gives in pixel units.
    template <typename Test> Engine::Image Mark(int width, int height, Test inside)
    {
        Engine::Image image(width, height, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (double a = Coverage(x, y, inside); a > 0.0)
                    image.SetPixel(x, y, WithAlpha(255.0, 255.0, 255.0, a));
        return image;
    }

    // The distance of (px, py) from the segment (ax, ay)-(bx, by).
    double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
    {
        double dx = bx - ax, dy = by - ay;
        double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
    }

    // 26 x 28: a ring with a dot in the middle and four ticks through it.
    Engine::Image AimableMark()
    {
        return Mark(26, 28, [](double x, double y) {
            double r = std::hypot(x - 13.0, y - 14.0);
            bool ring = r > 7.0 && r < 10.0;
            bool dot = r < 2.5;
            bool ticks = (std::abs(x - 13.0) < 1.5 && (y < 8.0 || y > 20.0) && y > 1.0 && y < 27.0) ||
                         (std::abs(y - 14.0) < 1.5 && (x < 7.0 || x > 19.0) && x > 0.0 && x < 26.0);
            return ring || dot || ticks;
        });
    }

    // 24 x 28: a pencil leaning to the right, its point at the bottom left.
    Engine::Image EditableMark()
    {
        return Mark(24, 28, [](double x, double y) {
            // The shaft from the top right down to where the point begins.
            double shaft = SegmentDistance(x, y, 19.0, 3.0, 8.0, 20.0);
            double point = SegmentDistance(x, y, 8.0, 20.0, 4.0, 26.0);
            bool body = shaft < 3.6;
            // A gap across the shaft sets the eraser off from the body.
            bool gap = SegmentDistance(x, y, 14.5, 6.5, 19.5, 9.6) < 0.8;
            // The point narrows from the shaft's width to a tip.
            double along = std::clamp(((x - 8.0) * -4.0 + (y - 20.0) * 6.0) / 52.0, 0.0, 1.0);
            bool tip = point < 3.6 * (1.0 - along) + 0.3;
            return (body && !gap) || tip;
        });
    }

    // 22 x 28: an hourglass, two triangles between a top and a bottom bar.
    Engine::Image RotMark()
    {
        return Mark(22, 28, [](double x, double y) {
            bool bars = (y > 1.0 && y < 4.0 && x > 2.0 && x < 20.0) || (y > 24.0 && y < 27.0 && x > 2.0 && x < 20.0);
            double half = std::abs(y - 14.0) / 10.0 * 8.0 + 1.0;
            bool glass = y >= 4.0 && y <= 24.0 && std::abs(x - 11.0) < half;
            // The top half is hollow above the sand line: sand has run down into the bottom half.
            bool hollow = y > 5.5 && y < 10.0 && std::abs(x - 11.0) < half - 2.2;
            return bars || (glass && !hollow);
        });
    }

    // 16 x 16: a square with rounded corners, one pixel clear of the edge.
    Engine::Image DurabilityCell()
    {
        return Mark(16, 16, [](double x, double y) {
            double dx = std::max(std::abs(x - 8.0) - 4.5, 0.0), dy = std::max(std::abs(y - 8.0) - 4.5, 0.0);
            return std::hypot(dx, dy) < 2.5;
        });
    }
} // namespace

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
    if (!Tools::SavePng(MovePad(false), (textures + "/MovePad.png").c_str(), "cw_uiart") ||
        !Tools::SavePng(MovePad(true), (textures + "/MovePadPressed.png").c_str(), "cw_uiart"))
        return 1;
    for (int layout = 0; layout < 10; ++layout)
        if (!Tools::SavePng(ScreenLayout(layout),
                            (textures + "/ScreenLayouts/" + ScreenLayoutNames[layout] + ".png").c_str(), "cw_uiart"))
            return 1;
    if (!Tools::SavePng(Logo(), (textures + "/Logo.png").c_str(), "cw_uiart"))
        return 1;
    if (!Tools::SavePng(AimableMark(), (textures + "/SlotAimable.png").c_str(), "cw_uiart") ||
        !Tools::SavePng(EditableMark(), (textures + "/SlotEditable.png").c_str(), "cw_uiart") ||
        !Tools::SavePng(RotMark(), (textures + "/SlotRot.png").c_str(), "cw_uiart") ||
        !Tools::SavePng(DurabilityCell(), (textures + "/DurabilityCell.png").c_str(), "cw_uiart"))
        return 1;
    return 0;
}
