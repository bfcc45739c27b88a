// Draws the pictures of the world's effects and markers, the same bytes on every build (alpha is
// premultiplied by the content packer):
// - Particles/Puff.png: the puff sheet of the small smoke and dust effects, nine 32 x 32 frames in a
//   3 x 3 grid, in reading order, of one puff from a small dense ball (frame 0) to a wide faint wisp
//   (frame 8): a soft round body of warm greys with lumps of value noise, transparent around it;
// - Cracks1.png .. Cracks8.png: the eight stages of the cracks over a block being dug, 32 x 32 and
//   tiling, dark crack lines that grow from the middle outwards stage by stage;
// - Gui/Crosshair.png and Gui/AimMarker.png: the small crosshair in the middle of the view and the
//   ring with a dot that marks where an aimed throw or shot goes;
// - Items/Ember.png: the ember item's picture, 16 x 16 pixel art of a glowing coal, opaque inside
//   its outline (the item drawer cuts the rest away).
// - Items/Fertiliser.png: the fertiliser item's picture, 16 x 16 pixel art of a small tied cloth
//   sack with a heap of dark crumbly earth flecked with pale bone spilt before it.
// - Items/Whistle.png: the whistle item's picture, 16 x 16 pixel art of a bone whistle on a cord.
// - Items/Heap.png and Items/Lump.png: two 16 x 16 pictures in greys that items of loose grains and
//   of small round things are drawn from in colours of their own: a low heap of speckled grains,
//   and a round lump lit from the upper left.
// - Items/StonePick.png, IronPick.png, StoneShovel.png, IronShovel.png, StoneAxe.png, IronAxe.png:
//   the digging tools, 16 x 16 pixel art of a tool lying corner to corner: a wooden haft in two
//   browns and a head of speckled grey stone or of bright iron with a lit edge; transparent around.
// - Particles/Splash.png: the drops of a splash, 2 x 2 cells of 32 x 32 in reading order, from a
//   faint speck (cell 0) to a full round drop with a bright rim on its upper side (cell 3);
// - Particles/MagmaDrops.png: the same drops in glowing orange, for a splash of magma;
// - Particles/SmokeBurst.png: four frames of a puff in a 2 x 2 grid, from dense to faint;
// - Particles/RainSplash.png: one 32 x 32 ring of a raindrop's splash, bright at its rim;
// - Particles/Snowflakes.png: sixteen 16 x 16 snowflakes in a 4 x 4 grid, six-armed stars of
//   varying arm length and branching;
// - Particles/Notes.png: four 16 x 16 musical notes in a 2 x 2 grid, white (the tone generator's
//   notes tint them): a crotchet, a quaver, two beamed quavers and a semiquaver;
// - Particles/Jet.png: nine 32 x 32 frames in a 3 x 3 grid of a sickly pale drop that stretches,
//   splits into droplets and ends as a thin spray;
// - Particles/ShapeShift.png: nine 32 x 32 frames in a 3 x 3 grid of a violet shimmer that flares
//   into a four-pointed sparkle and breaks into motes;
// - Gui/FluidSurface.png: the sheet of water over the view as the eye goes into or out of a fluid,
//   128 x 128 and tiling both ways: pale rippling runnels with round drops caught in them, drawn in
//   white and transparent between (the overlay tints it);
// - Gui/Temperature0.png .. Temperature6.png: the icons of the temperature bar's cells, 32 x 32, from
//   scorching (0) to freezing (6): a thermometer whose column of mercury is the lower the colder,
//   with rays of heat beside it at the two hottest and a snowflake at the two coldest; drawn in
//   white and greys with a dark outline, so that the bar's colours tint them;
// - Gui/Frost.png: the frost that creeps over the view of a freezing player, 128 x 128 and tiling
//   both ways: a pale blue-white film of ice with the fine needles of three crystal directions
//   crossing it and brighter flecks where they meet, more opaque where the needles are;
// Usage: cw_fxart <texture folder>   (the folder of "Textures"; its sub-folders must exist)
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"
#include "tools/GeneratedRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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


    // The crack paths: walks of single pixels from near the middle outwards, each turning a little at
    // every step. Stage s shows the first (s + 1) / 8 of every path, so that the cracks grow.
    std::vector<std::vector<std::pair<int, int>>> CrackPaths()
    {
        constexpr int Size = 32;
        Tools::Random random{0xC4AC5u};
        std::vector<std::vector<std::pair<int, int>>> paths;
        for (int p = 0; p < 7; ++p)
        {
            double angle = p * 0.9 + random.Unit() * 0.6;
            double x = Size / 2 + (random.Unit() - 0.5) * 6.0, y = Size / 2 + (random.Unit() - 0.5) * 6.0;
            std::vector<std::pair<int, int>> path;
            int length = 14 + static_cast<int>(random.Unit() * 10.0);
            for (int i = 0; i < length; ++i)
            {
                path.emplace_back(((static_cast<int>(std::floor(x)) % Size) + Size) % Size,
                                  ((static_cast<int>(std::floor(y)) % Size) + Size) % Size);
                angle += (random.Unit() - 0.5) * 0.9;
                x += std::cos(angle);
                y += std::sin(angle);
            }
            paths.push_back(std::move(path));
        }
        return paths;
    }

    Engine::Image Cracks(int stage, const std::vector<std::vector<std::pair<int, int>>>& paths)
    {
        Engine::Image image(32, 32, Engine::Color(0, 0, 0, 0));
        for (const auto& path : paths)
        {
            std::size_t shown = path.size() * static_cast<std::size_t>(stage + 1) / 8;
            for (std::size_t i = 0; i < shown; ++i)
                image.SetPixel(path[i].first, path[i].second, Engine::Color(24, 22, 20, 255));
        }
        return image;
    }

    // A plus of four short bars with a gap in the middle, white with a dark rim so that it shows on
    // bright and dark ground alike.
    Engine::Image Crosshair()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        auto bar = [&](int x0, int y0, int x1, int y1) {
            for (int y = y0 - 1; y <= y1 + 1; ++y)
                for (int x = x0 - 1; x <= x1 + 1; ++x)
                    if (image.GetPixel(x, y).A() == 0)
                        image.SetPixel(x, y, Engine::Color(0, 0, 0, 160));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    image.SetPixel(x, y, Engine::Color(255, 255, 255, 255));
        };
        bar(7, 2, 8, 5);
        bar(7, 10, 8, 13);
        bar(2, 7, 5, 8);
        bar(10, 7, 13, 8);
        return image;
    }

    // A thin ring with a dot in its middle.
    Engine::Image AimMarker()
    {
        Engine::Image image(32, 32, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
                double ring = std::clamp(1.2 - std::abs(d - 12.0), 0.0, 1.0);
                double dot = std::clamp(2.5 - d, 0.0, 1.0);
                double a = std::max(ring, dot);
                if (a > 0.0)
                    image.SetPixel(x, y, Engine::Color(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255}, static_cast<std::uint8_t>(std::lround(a * 230.0))));
            }
        return image;
    }

    // A lumpy coal glowing from within: a white-hot core through yellow and orange to a dark red rim,
    // with darker cracks of ash across it, on a transparent ground.
    Engine::Image Ember()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        const Engine::Color shades[] = {Engine::Color(120, 26, 12), Engine::Color(196, 58, 16),
                                        Engine::Color(240, 118, 28), Engine::Color(255, 190, 60),
                                        Engine::Color(255, 240, 170)};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.6;
                // An outline that bulges and dents with the noise.
                double r = std::hypot(dx / 1.1, dy) / (6.4 + 1.4 * (Noise(x / 3.0, y / 3.0, 71) - 0.5));
                if (r > 1.0)
                    continue;
                double heat = std::clamp(1.0 - r + 0.35 * (Noise(x / 2.0, y / 2.0, 72) - 0.5), 0.0, 0.999);
                Engine::Color c = shades[static_cast<int>(heat * 5.0)];
                if (std::abs(Noise(x / 2.5, y / 2.5, 73) - 0.5) < 0.04 && r > 0.3)
                    c = Engine::Color(70, 20, 14);
                image.SetPixel(x, y, c);
            }
        return image;
    }

    // A small cloth sack tied at the neck, widening to a round bottom, lighter on its left, with a
    // heap of dark crumbly earth flecked with pale bits of bone spilt before it on the right.
    Engine::Image FertiliserSack()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        const Engine::Color cloth[] = {Engine::Color(150, 124, 84), Engine::Color(172, 146, 102),
                                       Engine::Color(190, 164, 118), Engine::Color(206, 182, 136)};
        for (int y = 2; y < 13; ++y)
        {
            int half = y < 4 ? 1 : (y < 6 ? 2 : (y < 7 ? 3 : (y < 12 ? 4 : 3)));
            for (int x = 6 - half; x <= 6 + half; ++x)
            {
                double light = 0.5 * Lattice(x, y, 4101) + (x < 6 ? 0.45 : 0.1) - (y > 10 ? 0.25 : 0.0);
                image.SetPixel(x, y, cloth[std::clamp(static_cast<int>(light * 4.0), 0, 3)]);
            }
        }
        for (int x = 4; x <= 8; ++x)
            image.SetPixel(x, 4, Engine::Color(96, 62, 34));
        const Engine::Color earth[] = {Engine::Color(46, 30, 18), Engine::Color(62, 40, 24), Engine::Color(80, 54, 32)};
        for (int y = 10; y < 16; ++y)
            for (int x = 6; x < 16; ++x)
            {
                double dx = x + 0.5 - 11.0, dy = y + 0.5 - 14.2;
                if (dx * dx / 16.0 + dy * dy / 6.0 > 1.0 || dy > 1.3 || (image.GetPixel(x, y).A() != 0 && y < 13))
                    continue;
                image.SetPixel(x, y, earth[std::min(2, static_cast<int>(3.0 * Lattice(x, y, 4102)))]);
                if (Lattice(x, y, 4103) < 0.16)
                    image.SetPixel(x, y, Engine::Color(224, 216, 192));
            }
        return image;
    }
}

namespace
{
    // A low heap of grains in speckled greys, widest at the bottom; transparent around it.
    Engine::Image Heap()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        Tools::Random random{0x4EA9u};
        for (int y = 6; y < 15; ++y)
            for (int x = 1; x < 15; ++x)
            {
                double dx = (x - 7.5) / 6.5, dy = (y - 14.5) / 8.5;
                double shade = random.Unit();
                if (dx * dx + dy * dy > 1.0)
                    continue;
                int v = shade < 0.15 ? 112 : static_cast<int>(150.0 + 100.0 * shade);
                image.SetPixel(x, y, Engine::Color(v, v, v));
            }
        return image;
    }

    // A round lump in greys, lit from the upper left with a little grain; transparent around it.
    Engine::Image Lump()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        Tools::Random random{0x1A3Bu};
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
            {
                double dx = x - 7.5, dy = y - 7.5, d = dx * dx + dy * dy;
                double grain = random.Unit();
                if (d > 30.0)
                    continue;
                double light = 1.0 - 0.05 * (dx + dy) - 0.012 * d;
                int v = static_cast<int>(215.0 * light + 25.0 * grain);
                v = v < 90 ? 90 : (v > 255 ? 255 : v);
                image.SetPixel(x, y, Engine::Color(v, v, v));
            }
        return image;
    }

    // A digging tool lying corner to corner: the haft from the lower left up to the head at the
    // upper right. kind 0 is a pick (a curved head across the haft's top), 1 a shovel (a broad blade
    // at the top), 2 an axe (a blade to one side of the top); iron is bright with a lit edge, stone
    // speckled and dull.
    Engine::Image Tool(int kind, bool iron)
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        const Engine::Color wood(150, 104, 60), woodDark(110, 74, 40);
        const Engine::Color head = iron ? Engine::Color(196, 200, 208) : Engine::Color(132, 130, 126);
        const Engine::Color headDark = iron ? Engine::Color(130, 136, 148) : Engine::Color(96, 94, 90);
        const Engine::Color edge = iron ? Engine::Color(240, 244, 250) : Engine::Color(160, 158, 152);
        Tools::Random random{iron ? 0x70A1u : 0x70A2u};
        auto put = [&](int x, int y, Engine::Color c) {
            if (x >= 0 && x < 16 && y >= 0 && y < 16)
                image.SetPixel(x, y, c);
        };
        auto headAt = [&](int x, int y) {
            Engine::Color c = head;
            if (!iron && random.Unit() < 0.3)
                c = headDark;
            put(x, y, c);
        };
        // The haft, two pixels wide along the diagonal.
        for (int i = 1; i < 12; ++i)
        {
            put(i, 15 - i, wood);
            put(i + 1, 15 - i, woodDark);
        }
        switch (kind)
        {
        case 0:
            // A curved head across the top of the haft, its points hanging down.
            // A curved head across the top of the haft, its points bent back towards the hand.
            for (int i = -10; i <= 10; ++i)
            {
                const double t = i * 0.5;
                const int x = static_cast<int>(std::lround(11.0 + t - t * t / 10.0));
                const int y = static_cast<int>(std::lround(3.5 + t + t * t / 10.0));
                headAt(x, y);
                headAt(x + 1, y);
                put(x, y - 1, edge);
            }
            break;
        case 1:
            // A broad rounded blade at the top of the haft.
            for (int y = 0; y < 7; ++y)
                for (int x = 9; x < 16; ++x)
                {
                    double dx = x - 12.5, dy = y - 3.0;
                    if (dx * dx + dy * dy <= 10.0 && dx + dy > -4.5)
                        headAt(x, y);
                }
            for (int i = 0; i < 4; ++i)
                put(11 + i, i, edge);
            break;
        default:
            // A blade on one side of the haft's top, its cutting edge outward.
            for (int y = 1; y < 8; ++y)
                for (int x = 10; x < 16; ++x)
                {
                    double dx = x - 13.0, dy = y - 4.0;
                    if (dx * dx / 9.0 + dy * dy / 12.0 <= 1.0 && x + y > 13)
                        headAt(x, y);
                }
            for (int y = 2; y < 7; ++y)
                put(15, y, edge);
            break;
        }
        return image;
    }

    // A little bone whistle lying across the picture, 16 x 16 pixel art: a tube of three bone shades,
    // lighter along its top, a darker mouthpiece on the left, a dark sound hole with a lip behind it,
    // and a loop of red cord through a ring at the far end; transparent around it.
    Engine::Image Whistle()
    {
        Engine::Image image(16, 16, Engine::Color(0, 0, 0, 0));
        const Engine::Color light(236, 228, 206), bone(214, 204, 178), shade(176, 164, 138), dark(70, 56, 44),
            cord(168, 40, 34);
        for (int x = 2; x < 13; ++x)
            for (int y = 7; y < 11; ++y)
                image.SetPixel(x, y, y == 7 ? light : (y == 10 ? shade : bone));
        // The mouthpiece, a little narrower.
        for (int y = 8; y < 10; ++y)
            image.SetPixel(1, y, shade);
        image.SetPixel(2, 8, Engine::Color(150, 138, 114));
        // The sound hole and its lip.
        image.SetPixel(6, 7, dark);
        image.SetPixel(7, 7, dark);
        image.SetPixel(8, 7, shade);
        // The ring at the end and the cord's loop.
        image.SetPixel(13, 8, shade);
        image.SetPixel(13, 9, shade);
        for (int x : {14, 15})
            image.SetPixel(x, 6 + (x - 14), cord);
        for (int y = 3; y < 6; ++y)
            image.SetPixel(15, y, cord);
        for (int x = 11; x < 15; ++x)
            image.SetPixel(x, 2, cord);
        image.SetPixel(10, 3, cord);
        image.SetPixel(10, 4, cord);
        image.SetPixel(11, 5, cord);
        image.SetPixel(12, 6, cord);
        return image;
    }
} // namespace

namespace
{
    // Drops: each cell a round drop, bigger and clearer from cell 0 to cell 3, of the base colour
    // with a soft edge and a highlight towards its top.
    Engine::Image Drops(double red, double green, double blue)
    {
        Engine::Image image(Cell * 2, Cell * 2, Engine::Color(0, 0, 0, 0));
        for (int cell = 0; cell < 4; ++cell)
        {
            double radius = 4.0 + 3.5 * cell;
            double strength = 0.45 + 0.18 * cell;
            int ox = (cell % 2) * Cell, oy = (cell / 2) * Cell;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                {
                    double dx = x + 0.5 - Cell / 2.0, dy = y + 0.5 - Cell / 2.0;
                    double d = std::hypot(dx, dy) / radius;
                    if (d >= 1.0)
                        continue;
                    double edge = std::clamp((1.0 - d) * 3.0, 0.0, 1.0);
                    double light = std::clamp(0.5 - dy / radius * 0.5, 0.0, 1.0);
                    auto channel = [&](double base) {
                        return static_cast<std::uint8_t>(std::lround(std::clamp(base + 60.0 * light, 0.0, 255.0)));
                    };
                    image.SetPixel(ox + x, oy + y,
                                   Engine::Color(channel(red), channel(green), channel(blue),
                                                 static_cast<std::uint8_t>(std::lround(255.0 * strength * edge))));
                }
        }
        return image;
    }

    // The sheet of water over the view: runnels that wave down the tile (sines of whole periods, so
    // it tiles) with round drops caught in them.
    Engine::Image FluidSurface()
    {
        constexpr int Size = 128;
        constexpr double Pi = 3.14159265358979323846;
        Engine::Image image(Size, Size, Engine::Color(0, 0, 0, 0));
        Tools::Random random{0xF10D5u};
        struct Drop
        {
            double X, Y, R;
        };
        std::vector<Drop> drops;
        for (int i = 0; i < 22; ++i)
            drops.push_back({random.Range(0.0, Size), random.Range(0.0, Size), random.Range(2.0, 6.0)});
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                double u = x / static_cast<double>(Size), v = y / static_cast<double>(Size);
                double wave = u + 0.03 * std::sin(2.0 * Pi * (3.0 * v + 0.2)) + 0.015 * std::sin(2.0 * Pi * 7.0 * v);
                double runnel = 0.5 + 0.5 * std::sin(2.0 * Pi * 9.0 * wave);
                double ripple = 0.5 + 0.5 * std::sin(2.0 * Pi * (5.0 * v + 2.0 * u));
                double a = 0.18 + 0.35 * std::pow(runnel, 6.0) + 0.12 * ripple;
                for (const Drop& d : drops)
                {
                    // The shortest way round the tile, so that drops wrap at its edges.
                    double dx = std::remainder(x + 0.5 - d.X, static_cast<double>(Size));
                    double dy = std::remainder(y + 0.5 - d.Y, static_cast<double>(Size));
                    double r = std::hypot(dx, dy) / d.R;
                    if (r < 1.0)
                        a = std::max(a, 0.55 + 0.4 * (1.0 - r) * (dy < 0.0 ? 1.0 : 0.6));
                }
                a = std::clamp(a, 0.0, 1.0);
                image.SetPixel(x, y,
                               Engine::Color(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255},
                                             static_cast<std::uint8_t>(std::lround(255.0 * a))));
            }
        return image;
    }

    // A thermometer of the temperature bar: level 0 (scorching) to 6 (freezing).
    Engine::Image Thermometer(int level)
    {
        constexpr int Size = 32;
        Engine::Image image(Size, Size, Engine::Color(0, 0, 0, 0));
        auto inTube = [](int x, int y) { return x >= 13 && x <= 18 && y >= 3 && y <= 22; };
        auto inBulb = [](int x, int y) { return std::hypot(x - 15.5, y - 24.5) <= 5.0; };
        // The top of the mercury: full at the hottest, a little above the bulb at the coldest.
        int top = 5 + level * 3;
        auto mercury = [&](int x, int y) {
            return (inBulb(x, y) && std::hypot(x - 15.5, y - 24.5) <= 3.2) ||
                   (x >= 15 && x <= 16 && y >= top && y <= 24);
        };
        auto extra = [&](int x, int y) {
            if (level <= 1)
            {
                // Wavy rays of heat on both sides.
                for (int side : {5, 25})
                    for (int k = 0; k < (level == 0 ? 2 : 1); ++k)
                    {
                        int cx = side + (side < 16 ? -k * 3 : k * 3);
                        double wave = cx + 1.5 * std::sin((y - 4) * 0.8);
                        if (y >= 5 && y <= 17 && std::abs(x - wave) < 0.8)
                            return true;
                    }
            }
            if (level >= 5)
            {
                // A six-armed flake at the upper right.
                double dx = x - 25.5, dy = y - 7.5;
                double r = std::hypot(dx, dy);
                if (r <= (level == 6 ? 5.5 : 4.0))
                    for (int arm = 0; arm < 3; ++arm)
                    {
                        double a = arm * 3.14159265358979 / 3.0;
                        if (std::abs(dx * std::sin(a) - dy * std::cos(a)) < 0.7)
                            return true;
                    }
            }
            return false;
        };
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                if (mercury(x, y))
                    image.SetPixel(x, y, Engine::Color(255, 255, 255, 255));
                else if ((inTube(x, y) && x > 13 && x < 18) || (inBulb(x, y) && std::hypot(x - 15.5, y - 24.5) <= 4.0))
                    image.SetPixel(x, y, Engine::Color(120, 120, 124, 200));
                else if (inTube(x, y) || inBulb(x, y))
                    image.SetPixel(x, y, Engine::Color(40, 40, 46, 255));
                else if (extra(x, y))
                    image.SetPixel(x, y, Engine::Color(235, 235, 235, 255));
            }
        // A dark outline around the extras.
        Engine::Image copy = image;
        for (int y = 1; y < Size - 1; ++y)
            for (int x = 1; x < Size - 1; ++x)
            {
                if (copy.GetPixel(x, y).A() != 0)
                    continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        edge = edge || copy.GetPixel(x + dx, y + dy).A() == 255;
                if (edge)
                    image.SetPixel(x, y, Engine::Color(20, 20, 24, 200));
            }
        return image;
    }

    // The film of frost: needles along three directions (sines of whole periods over the tile, so it
    // tiles), brightest where they cross and where the frost lies thicker, over a faint speckled film.
    Engine::Image Frost()
    {
        constexpr int Size = 128;
        constexpr double Pi = 3.14159265358979323846;
        Engine::Image image(Size, Size, Engine::Color(0, 0, 0, 0));
        Tools::Random random{0xF7057u};
        // Whole numbers of periods across the tile for each direction of needles.
        const int periods[3][2] = {{13, 3}, {-5, 12}, {9, -11}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                double u = x / static_cast<double>(Size), v = y / static_cast<double>(Size);
                // Patches where the frost is thicker, so the needles fade in and out.
                double patch = 0.5 + 0.25 * std::sin(2.0 * Pi * (2.0 * u + v)) + 0.25 * std::sin(2.0 * Pi * (3.0 * v - u));
                double needles = 0.0;
                for (const auto& p : periods)
                {
                    double wobble = 0.05 * std::sin(2.0 * Pi * (3.0 * u + 2.0 * v)) + 0.02 * std::sin(2.0 * Pi * 7.0 * v);
                    double line = 0.5 + 0.5 * std::sin(2.0 * Pi * (p[0] * u + p[1] * v + wobble));
                    needles += std::pow(line, 10.0);
                }
                needles *= patch;
                double speck = random.Unit() < 0.05 ? random.Range(0.15, 0.4) : 0.0;
                double a = std::clamp(0.28 + 0.1 * patch + 0.35 * needles + speck, 0.0, 0.9);
                double white = std::clamp(0.8 + 0.2 * needles, 0.0, 1.0);
                image.SetPixel(x, y,
                               Engine::Color(static_cast<std::uint8_t>(std::lround(210.0 * white)),
                                             static_cast<std::uint8_t>(std::lround(232.0 * white)),
                                             std::uint8_t{250}, static_cast<std::uint8_t>(std::lround(255.0 * a))));
            }
        return image;
    }

    // Water drops, pale blue-white.
    Engine::Image Splash()
    {
        return Drops(170.0, 205.0, 235.0);
    }

    // Magma drops, glowing orange.
    Engine::Image MagmaDrops()
    {
        return Drops(195.0, 95.0, 20.0);
    }

    // Four frames of a puff of smoke in a 2 x 2 grid: frames 0, 3, 5 and 8 of the puff sheet's growth.
    Engine::Image SmokeBurst()
    {
        Engine::Image sheet(Cell * 3, Cell * 3);
        Engine::Image image(Cell * 2, Cell * 2, Engine::Color(0, 0, 0, 0));
        const int frames[] = {0, 3, 5, 8};
        for (int k = 0; k < 4; ++k)
        {
            DrawFrame(sheet, frames[k]);
            int sx = (frames[k] % 3) * Cell, sy = (frames[k] / 3) * Cell;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    image.SetPixel((k % 2) * Cell + x, (k / 2) * Cell + y, sheet.GetPixel(sx + x, sy + y));
        }
        return image;
    }
}

namespace
{
    Engine::Color White(double alpha)
    {
        return Engine::Color(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255},
                             static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)));
    }

    Engine::Image RainSplash()
    {
        Engine::Image image(Cell, Cell, Engine::Color(0, 0, 0, 0));
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
            {
                double d = std::hypot(x + 0.5 - Cell / 2.0, y + 0.5 - Cell / 2.0) / (Cell / 2.0);
                double a = std::clamp(1.0 - std::abs(d - 0.8) * 6.0, 0.0, 1.0) + 0.25 * std::clamp(0.8 - d, 0.0, 1.0);
                if (a > 0.0)
                    image.SetPixel(x, y, White(a));
            }
        return image;
    }

    Engine::Image Snowflakes()
    {
        constexpr int size = 16;
        Engine::Image image(size * 4, size * 4, Engine::Color(0, 0, 0, 0));
        for (int flake = 0; flake < 16; ++flake)
        {
            int ox = (flake % 4) * size, oy = (flake / 4) * size;
            double arm = 4.5 + 2.5 * Lattice(flake, 1, 91);
            double branch = 0.4 + 0.3 * Lattice(flake, 2, 91);
            double turn = Lattice(flake, 3, 91);
            for (int k = 0; k < 6; ++k)
            {
                double angle = (k + turn) * 3.14159265358979 / 3.0;
                double cx = std::cos(angle), cy = std::sin(angle);
                for (double t = 0.0; t <= arm; t += 0.25)
                {
                    int px = static_cast<int>(std::floor(size / 2.0 + cx * t)), py = static_cast<int>(std::floor(size / 2.0 + cy * t));
                    image.SetPixel(ox + std::clamp(px, 0, size - 1), oy + std::clamp(py, 0, size - 1), White(0.95));
                }
                // Two side branches on each arm.
                for (int side : {-1, 1})
                {
                    double bx = std::cos(angle + side * 0.9), by = std::sin(angle + side * 0.9);
                    for (double t = 0.0; t <= arm * 0.35; t += 0.25)
                    {
                        double sx = size / 2.0 + cx * arm * branch + bx * t, sy = size / 2.0 + cy * arm * branch + by * t;
                        image.SetPixel(ox + std::clamp(static_cast<int>(sx), 0, size - 1),
                                       oy + std::clamp(static_cast<int>(sy), 0, size - 1), White(0.8));
                    }
                }
            }
        }
        return image;
    }

    // The firework sparks: four white frames in a 2 x 2 sheet (a round glow, a four-pointed star, the
    // same star turned by 45 degrees and a small cluster of dots), coloured by the bursts.
    Engine::Image Sparks()
    {
        constexpr int cell = 16;
        Engine::Image image(cell * 2, cell * 2, Engine::Color(0, 0, 0, 0));
        for (int frame = 0; frame < 4; ++frame)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                {
                    double dx = x + 0.5 - cell / 2.0, dy = y + 0.5 - cell / 2.0;
                    double d = std::hypot(dx, dy);
                    // A bright disc that keeps its light when the sheet is drawn small.
                    double core = std::clamp(1.7 - d / 4.0, 0.0, 1.0);
                    double a = core;
                    if (frame == 1 || frame == 2)
                    {
                        double u = frame == 1 ? dx : (dx + dy) * 0.7071;
                        double v = frame == 1 ? dy : (dx - dy) * 0.7071;
                        double ray = std::max(std::clamp(1.5 - std::abs(u) / 1.5, 0.0, 1.0) * std::clamp(1.0 - std::abs(v) / 8.0, 0.0, 1.0),
                                              std::clamp(1.5 - std::abs(v) / 1.5, 0.0, 1.0) * std::clamp(1.0 - std::abs(u) / 8.0, 0.0, 1.0));
                        a = std::max(core, ray);
                    }
                    else if (frame == 3)
                    {
                        a = 0.0;
                        const double dots[4][2] = {{-3.0, -2.0}, {3.0, -3.0}, {2.0, 3.0}, {-2.5, 3.0}};
                        for (const auto& p : dots)
                            a = std::max(a, std::clamp(1.6 - std::hypot(dx - p[0], dy - p[1]) / 2.2, 0.0, 1.0));
                    }
                    if (a <= 0.0)
                        continue;
                    auto level = static_cast<std::uint8_t>(std::lround(255.0 * std::min(1.0, a * 1.4)));
                    image.SetPixel(x + (frame % 2) * cell, y + (frame / 2) * cell,
                                   Engine::Color(std::uint8_t{255}, std::uint8_t{255}, std::uint8_t{255}, level));
                }
        return image;
    }

    // Musical notes for the tone generator's buoyant particles, white for the notes' colours to tint,
    // in a 2 x 2 sheet: a crotchet, a quaver, two beamed quavers and a semiquaver.
    Engine::Image Notes()
    {
        constexpr int cell = 16;
        Engine::Image image(cell * 2, cell * 2, Engine::Color(0, 0, 0, 0));
        // Soft-edged shapes: an oval head, a stem and flags drawn into one cell.
        auto draw = [&](int frame, auto coverage)
        {
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                {
                    double a = coverage(x + 0.5, y + 0.5);
                    if (a > 0.0)
                        image.SetPixel((frame % 2) * cell + x, (frame / 2) * cell + y, White(a));
                }
        };
        auto head = [](double x, double y, double cx, double cy)
        {
            double u = (x - cx) * 0.8 + (y - cy) * 0.35, v = (y - cy) * 1.1 - (x - cx) * 0.3;
            return std::clamp(3.2 - std::hypot(u, v), 0.0, 1.0);
        };
        auto bar = [](double x, double y, double x0, double y0, double x1, double y1)
        {
            return (x >= x0 && x <= x1 && y >= y0 && y <= y1) ? 1.0 : 0.0;
        };
        // Crotchet and quaver: a head low on the left, a stem up its right side, and for the quaver a
        // flag hanging from the stem's top.
        for (int frame = 0; frame < 2; ++frame)
            draw(frame, [&](double x, double y)
                 {
                     double a = std::max(head(x, y, 6.0, 12.0), bar(x, y, 8.0, 2.0, 9.5, 12.0));
                     if (frame == 1)
                         a = std::max(a, bar(x, y, 9.5, 2.0 + (x - 9.5) * 0.9, 13.0, 4.5 + (x - 9.5) * 0.9));
                     return a;
                 });
        // Two quavers joined by a beam, and a semiquaver with two flags.
        draw(2, [&](double x, double y)
             {
                 double a = std::max(head(x, y, 4.0, 12.5), head(x, y, 11.0, 11.0));
                 a = std::max(a, std::max(bar(x, y, 6.0, 3.5, 7.2, 12.5), bar(x, y, 13.0, 2.0, 14.2, 11.0)));
                 return std::max(a, bar(x, y, 6.0, 2.0 + (14.2 - x) * 0.2, 14.2, 4.2 + (14.2 - x) * 0.2));
             });
        draw(3, [&](double x, double y)
             {
                 double a = std::max(head(x, y, 6.0, 12.0), bar(x, y, 8.0, 1.5, 9.5, 12.0));
                 for (double top : {1.5, 5.0})
                     a = std::max(a, bar(x, y, 9.5, top + (x - 9.5) * 0.9, 13.0, top + 2.2 + (x - 9.5) * 0.9));
                 return a;
             });
        return image;
    }

    // The jet's drops, 3 x 3 frames played once in the first second of a drop's life: a round,
    // glossy drop that stretches, splits into a few droplets and ends as a thin spray, in a sickly
    // pale yellow-green that the light around the jet darkens.
    Engine::Image Jet()
    {
        Engine::Image image(Cell * 3, Cell * 3, Engine::Color(0, 0, 0, 0));
        for (int frame = 0; frame < 9; ++frame)
        {
            const double t = frame / 8.0;
            const int ox = (frame % 3) * Cell, oy = (frame / 3) * Cell;
            // The drop's parts: the main drop shrinking and stretching, droplets spreading from it.
            const int parts = 1 + frame / 2;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                {
                    double u = (x + 0.5) / Cell - 0.5, v = (y + 0.5) / Cell - 0.5;
                    double a = 0.0, shade = 0.0;
                    for (int k = 0; k < parts; ++k)
                    {
                        double angle = k * 2.399 + 0.7;
                        double spread = k == 0 ? 0.0 : 0.12 + 0.22 * t;
                        double cx = std::cos(angle) * spread, cy = std::sin(angle) * spread;
                        double radius = (k == 0 ? 0.26 - 0.14 * t : 0.09 - 0.04 * t) * (1.0 + 0.25 * Lattice(k, frame, 0x7E7u));
                        double du = (u - cx) / (1.0 - 0.3 * t), dv = (v - cy) * (1.0 - 0.3 * t);
                        double d = std::hypot(du, dv) / radius;
                        double part = std::clamp((1.0 - d) * 3.0, 0.0, 1.0);
                        if (part > a)
                        {
                            a = part;
                            // A highlight up and to the left on every drop.
                            shade = std::clamp(0.72 + 0.28 * (1.0 - std::hypot(du / radius + 0.35, dv / radius + 0.35)),
                                               0.55, 1.0);
                        }
                    }
                    a *= 1.0 - 0.45 * t;
                    if (a <= 0.0)
                        continue;
                    auto channel = [&](double k) { return static_cast<std::uint8_t>(std::lround(255.0 * shade * k)); };
                    image.SetPixel(ox + x, oy + y,
                                   Engine::Color(channel(0.86), channel(0.9), channel(0.58),
                                                 static_cast<std::uint8_t>(std::lround(255.0 * a))));
                }
        }
        return image;
    }

    // The shimmer of a body changing its shape, 3 x 3 frames over a particle's life: a wisp of violet
    // and pale blue light that flares into a four-pointed sparkle and then breaks into motes.
    Engine::Image ShapeShift()
    {
        Engine::Image image(Cell * 3, Cell * 3, Engine::Color(0, 0, 0, 0));
        for (int frame = 0; frame < 9; ++frame)
        {
            const double t = frame / 8.0;
            const double flare = std::sin(t * 3.14159265);
            const int ox = (frame % 3) * Cell, oy = (frame / 3) * Cell;
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                {
                    double u = (x + 0.5) / Cell - 0.5, v = (y + 0.5) / Cell - 0.5;
                    double d = std::hypot(u, v);
                    double glow = std::clamp(1.0 - d / (0.12 + 0.2 * flare), 0.0, 1.0) * (0.4 + 0.6 * flare);
                    double rays = std::max(std::clamp(1.0 - std::abs(u) / 0.03, 0.0, 1.0) *
                                               std::clamp(1.0 - std::abs(v) / (0.1 + 0.35 * flare), 0.0, 1.0),
                                           std::clamp(1.0 - std::abs(v) / 0.03, 0.0, 1.0) *
                                               std::clamp(1.0 - std::abs(u) / (0.1 + 0.35 * flare), 0.0, 1.0));
                    double motes = 0.0;
                    if (t > 0.4)
                        for (int k = 0; k < 6; ++k)
                        {
                            double angle = k * 1.047 + 0.4;
                            double r = 0.1 + 0.3 * (t - 0.4);
                            motes = std::max(motes, std::clamp(1.0 - std::hypot(u - std::cos(angle) * r, v - std::sin(angle) * r) / 0.035,
                                                               0.0, 1.0));
                        }
                    double a = std::max({glow, rays * flare, motes * (1.0 - t) * 1.6});
                    if (a <= 0.0)
                        continue;
                    // Violet at the rim, pale blue towards the heart.
                    double heart = std::clamp(1.0 - d / 0.25, 0.0, 1.0);
                    auto channel = [&](double rim, double core)
                    { return static_cast<std::uint8_t>(std::lround(255.0 * (rim + (core - rim) * heart))); };
                    image.SetPixel(ox + x, oy + y,
                                   Engine::Color(channel(0.62, 0.86), channel(0.4, 0.92), channel(0.95, 1.0),
                                                 static_cast<std::uint8_t>(std::lround(255.0 * std::min(1.0, a)))));
                }
        }
        return image;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_fxart <texture folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    Engine::Image sheet(Cell * 3, Cell * 3);
    for (int frame = 0; frame < 9; ++frame)
        DrawFrame(sheet, frame);
    bool ok = Tools::SavePng(sheet, (folder + "/Particles/Puff.png").c_str(), "cw_fxart");
    auto paths = CrackPaths();
    for (int stage = 0; stage < 8 && ok; ++stage)
        ok = Tools::SavePng(Cracks(stage, paths), (folder + "/Cracks" + std::to_string(stage + 1) + ".png").c_str(),
                            "cw_fxart");
    ok = ok && Tools::SavePng(Crosshair(), (folder + "/Gui/Crosshair.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(AimMarker(), (folder + "/Gui/AimMarker.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Ember(), (folder + "/Items/Ember.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(FertiliserSack(), (folder + "/Items/Fertiliser.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Whistle(), (folder + "/Items/Whistle.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Heap(), (folder + "/Items/Heap.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Lump(), (folder + "/Items/Lump.png").c_str(), "cw_fxart");
    const char* const toolNames[3] = {"Pick", "Shovel", "Axe"};
    for (int kind = 0; kind < 3; ++kind)
        for (bool iron : {false, true})
            ok = ok && Tools::SavePng(Tool(kind, iron),
                                      (folder + "/Items/" + (iron ? "Iron" : "Stone") + toolNames[kind] + ".png").c_str(),
                                      "cw_fxart");
    ok = ok && Tools::SavePng(Splash(), (folder + "/Particles/Splash.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(MagmaDrops(), (folder + "/Particles/MagmaDrops.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(SmokeBurst(), (folder + "/Particles/SmokeBurst.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(RainSplash(), (folder + "/Particles/RainSplash.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Snowflakes(), (folder + "/Particles/Snowflakes.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Sparks(), (folder + "/Particles/Sparks.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Notes(), (folder + "/Particles/Notes.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Jet(), (folder + "/Particles/Jet.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(ShapeShift(), (folder + "/Particles/ShapeShift.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(FluidSurface(), (folder + "/Gui/FluidSurface.png").c_str(), "cw_fxart");
    ok = ok && Tools::SavePng(Frost(), (folder + "/Gui/Frost.png").c_str(), "cw_fxart");
    for (int level = 0; level < 7; ++level)
        ok = ok && Tools::SavePng(Thermometer(level),
                                  (folder + "/Gui/Temperature" + std::to_string(level) + ".png").c_str(), "cw_fxart");
    return ok ? 0 : 1;
}
