// Paints the block atlas: 16 x 16 slots of 16 x 16 pixels, each material a small palette with a
// structure of its own, every tile seamless. Deterministic: fixed seeds, integer hashing, no
// platform randomness, so every build writes the same bytes. Slots no block uses stay transparent.
// Usage: cw_blockatlas <output .png> [<preview .png> <scale>]
// The preview is the atlas magnified, on a checkerboard that shows translucency, with slot borders.
#include "engine/math/Color.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <vector>

using Engine::Color;

namespace
{
    constexpr int Size = 16;

    struct Tile
    {
        std::array<Color, Size * Size> Pixels{};

        Color& At(int x, int y)
        {
            return Pixels[static_cast<std::size_t>(((y % Size + Size) % Size) * Size + (x % Size + Size) % Size)];
        }
        Color Get(int x, int y) const
        {
            return Pixels[static_cast<std::size_t>(((y % Size + Size) % Size) * Size + (x % Size + Size) % Size)];
        }
    };

    std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0, std::uint32_t d = 0)
    {
        return Engine::MathHelpers::Hash(a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^
                                         (c + 0x165667B1u) * 0xC2B2AE3Du ^ (d + 0x27D4EB2Fu) * 0x61C88647u);
    }

    // In [0, 1).
    float Random(std::uint32_t seed, int x, int y, int salt = 0)
    {
        return static_cast<float>(Hash(seed, static_cast<std::uint32_t>(x & 15), static_cast<std::uint32_t>(y & 15),
                                       static_cast<std::uint32_t>(salt)) >>
                                  8) /
               16777216.0f;
    }

    // Value noise on a lattice of `cells` points a side that wraps at the tile's edge, so the tile
    // repeats without a seam. In [0, 1).
    float Smooth(std::uint32_t seed, int x, int y, int cells, int salt = 0)
    {
        float step = static_cast<float>(Size) / static_cast<float>(cells);
        float fx = (static_cast<float>(x) + 0.5f) / step - 0.5f, fy = (static_cast<float>(y) + 0.5f) / step - 0.5f;
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        auto lattice = [&](int i, int j)
        {
            int wi = ((i % cells) + cells) % cells, wj = ((j % cells) + cells) % cells;
            return static_cast<float>(Hash(seed, static_cast<std::uint32_t>(wi), static_cast<std::uint32_t>(wj),
                                           static_cast<std::uint32_t>(salt + 1000)) >>
                                      8) /
                   16777216.0f;
        };
        float a = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * tx;
        float b = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * tx;
        return a + (b - a) * ty;
    }

    using Palette = std::vector<Color>;

    Color Pick(const Palette& palette, float t)
    {
        int n = static_cast<int>(palette.size());
        int i = std::clamp(static_cast<int>(t * static_cast<float>(n)), 0, n - 1);
        return palette[static_cast<std::size_t>(i)];
    }

    // Shades of a base tile: value noise for soft patches plus per-pixel grain.
    Tile Grain(std::uint32_t seed, const Palette& palette, int cells, float grain)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float t = (1.0f - grain) * Smooth(seed, x, y, cells) + grain * Random(seed, x, y);
                tile.At(x, y) = Pick(palette, t);
            }
        return tile;
    }

    // Single pixels of a colour scattered with the given density.
    void Speckle(Tile& tile, std::uint32_t seed, float density, Color color, int salt)
    {
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (Random(seed, x, y, salt) < density)
                    tile.At(x, y) = color;
    }

    // A wandering crack: dark pixels with a lighter rim below them, so it reads as a groove.
    void Crack(Tile& tile, std::uint32_t seed, int salt, int length, Color dark, Color rim)
    {
        std::uint32_t h = Hash(seed, 77, static_cast<std::uint32_t>(salt));
        int x = static_cast<int>(h % Size), y = static_cast<int>((h >> 8) % Size);
        int direction = static_cast<int>((h >> 16) % 8);
        static constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        static constexpr int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        for (int i = 0; i < length; ++i)
        {
            tile.At(x, y) = dark;
            if (tile.Get(x, y + 1) != dark)
                tile.At(x, y + 1) = rim;
            std::uint32_t turn = Hash(seed, static_cast<std::uint32_t>(salt), static_cast<std::uint32_t>(i), 5) % 8;
            if (turn == 0)
                direction = (direction + 1) % 8;
            else if (turn == 1)
                direction = (direction + 7) % 8;
            x += dx[direction];
            y += dy[direction];
        }
    }

    // Rounded stones: the nearest of a few scattered centres (on the wrapping tile) picks a shade;
    // pixels between two stones are the dark gaps, the upper left of each stone catches the light.
    Tile Pebbles(std::uint32_t seed, int count, const Palette& stones, Color gap, float gapWidth)
    {
        struct Centre
        {
            float X, Y;
            int Shade;
        };
        std::vector<Centre> centres;
        for (int i = 0; i < count; ++i)
        {
            std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(i), 31);
            centres.push_back({static_cast<float>(h % 1600) / 100.0f, static_cast<float>((h >> 11) % 1600) / 100.0f,
                               static_cast<int>((h >> 22) % stones.size())});
        }
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float best = 1e9f, second = 1e9f;
                const Centre* nearest = nullptr;
                float offsetX = 0.0f, offsetY = 0.0f;
                for (const Centre& c : centres)
                {
                    float ddx = static_cast<float>(x) + 0.5f - c.X, ddy = static_cast<float>(y) + 0.5f - c.Y;
                    ddx -= Size * std::round(ddx / Size);
                    ddy -= Size * std::round(ddy / Size);
                    float d = std::sqrt(ddx * ddx + ddy * ddy);
                    if (d < best)
                    {
                        second = best;
                        best = d;
                        nearest = &c;
                        offsetX = ddx;
                        offsetY = ddy;
                    }
                    else if (d < second)
                        second = d;
                }
                if (second - best < gapWidth)
                {
                    tile.At(x, y) = gap;
                    continue;
                }
                int shade = nearest->Shade;
                if (offsetX + offsetY < -1.5f)
                    shade = std::min(shade + 1, static_cast<int>(stones.size()) - 1);
                else if (offsetX + offsetY > 2.0f)
                    shade = std::max(shade - 1, 0);
                tile.At(x, y) = stones[static_cast<std::size_t>(shade)];
            }
        return tile;
    }

    // --- Materials -------------------------------------------------------------------------------

    const Palette dirtPalette{{88, 58, 38}, {104, 70, 46}, {120, 84, 56}, {138, 98, 66}};
    const Palette snowPalette{{222, 230, 240}, {234, 239, 246}, {243, 246, 250}, {252, 252, 255}};

    Tile Dirt()
    {
        Tile tile = Grain(11, dirtPalette, 4, 0.55f);
        Speckle(tile, 12, 0.05f, Color(150, 128, 104), 1);
        Speckle(tile, 13, 0.05f, Color(70, 46, 30), 2);
        return tile;
    }

    Tile Granite()
    {
        Tile tile = Grain(21, {{104, 104, 108}, {120, 119, 122}, {136, 134, 136}, {150, 148, 150}}, 4, 0.45f);
        Speckle(tile, 22, 0.06f, Color(174, 170, 170), 1);
        Speckle(tile, 23, 0.05f, Color(82, 82, 88), 2);
        Speckle(tile, 24, 0.035f, Color(164, 132, 124), 3);
        Crack(tile, 25, 0, 11, Color(52, 52, 58), Color(164, 162, 164));
        Crack(tile, 25, 1, 7, Color(52, 52, 58), Color(164, 162, 164));
        return tile;
    }

    Tile Bedrock()
    {
        Tile tile;
        const Palette palette{{22, 22, 26}, {38, 38, 42}, {56, 56, 60}, {84, 84, 88}, {112, 112, 116}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float t = 0.75f * Smooth(31, x, y, 8) + 0.25f * Random(31, x, y);
                tile.At(x, y) = Pick(palette, (t - 0.15f) * 1.5f);
            }
        Crack(tile, 32, 0, 10, Color(10, 10, 12), Color(70, 70, 74));
        return tile;
    }

    Tile Basalt()
    {
        // Dark slate blue, split by near-vertical joints, with pale mineral flecks.
        Tile tile = Grain(41, {{54, 60, 74}, {64, 70, 86}, {74, 81, 98}, {86, 93, 110}}, 4, 0.5f);
        for (int joint = 0; joint < 3; ++joint)
        {
            std::uint32_t h = Hash(42, static_cast<std::uint32_t>(joint));
            int x = static_cast<int>(h % Size), y = static_cast<int>((h >> 8) % Size);
            int length = 5 + static_cast<int>((h >> 16) % 5);
            for (int i = 0; i < length; ++i, ++y)
            {
                tile.At(x, y) = Color(34, 38, 50);
                tile.At(x + 1, y) = Color(96, 104, 122);
                std::uint32_t step = Hash(43, static_cast<std::uint32_t>(joint), static_cast<std::uint32_t>(i)) % 4;
                x += step == 0 ? 1 : (step == 1 ? -1 : 0);
            }
        }
        Speckle(tile, 44, 0.035f, Color(132, 140, 156), 1);
        return tile;
    }

    Tile Sandstone()
    {
        // Orange-tan beds two rows thick, light and dark in turn, waving a little across the tile,
        // with a thin dark seam between some of them.
        const Palette palette{{176, 118, 72}, {192, 134, 84}, {206, 150, 98}, {220, 168, 114}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int wave = Smooth(51, x, 0, 2) > 0.55f ? 1 : 0;
                int row = y + wave;
                float bed = (row / 2) % 2 == 0 ? 0.75f : 0.3f;
                Color c = Pick(palette, bed + 0.3f * (Random(51, x, y) - 0.5f));
                if (row % 8 == 0 && Random(52, x, y) < 0.8f)
                    c = Color(150, 96, 58);
                tile.At(x, y) = c;
            }
        return tile;
    }

    Tile Sand()
    {
        Tile tile = Grain(61, {{212, 196, 144}, {222, 208, 158}, {230, 218, 172}, {238, 228, 186}}, 4, 0.7f);
        Speckle(tile, 62, 0.05f, Color(188, 168, 120), 1);
        Speckle(tile, 63, 0.03f, Color(246, 240, 214), 2);
        return tile;
    }

    Tile Gravel()
    {
        return Pebbles(71, 11, {{96, 92, 90}, {118, 112, 106}, {138, 132, 126}, {156, 150, 144}, {176, 170, 162}},
                       Color(62, 58, 56), 1.1f);
    }

    Tile Clay()
    {
        // Smooth terracotta with faint layering.
        Tile tile;
        const Palette palette{{158, 92, 70}, {170, 102, 78}, {182, 112, 86}, {194, 124, 96}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float t = 0.55f * Smooth(81, x, y, 2) + 0.25f * Random(81, 0, y / 2, 3) + 0.2f * Random(81, x, y);
                tile.At(x, y) = Pick(palette, t);
            }
        Speckle(tile, 82, 0.03f, Color(206, 146, 118), 1);
        return tile;
    }

    Tile Mud()
    {
        // Dark wet earth with glistening specks.
        Tile tile = Grain(91, {{46, 40, 28}, {56, 49, 34}, {66, 58, 40}, {76, 67, 47}}, 4, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (Smooth(92, x, y, 4) > 0.72f && Random(93, x, y) < 0.35f)
                {
                    tile.At(x, y) = Color(134, 128, 108);
                    tile.At(x + 1, y + 1) = Color(40, 34, 24);
                }
        return tile;
    }

    Tile Ice()
    {
        // Pale blue with diagonal light streaks and two white cracks.
        Tile tile = Grain(101, {{146, 186, 228}, {160, 198, 236}, {174, 210, 242}, {190, 222, 248}}, 2, 0.25f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int d = (x + y) % Size;
                if (d == 3 || d == 4 || d == 11)
                    tile.At(x, y) = Color(214, 234, 252);
            }
        Crack(tile, 102, 0, 8, Color(236, 246, 255), Color(132, 172, 216));
        Crack(tile, 102, 1, 5, Color(236, 246, 255), Color(132, 172, 216));
        return tile;
    }

    Tile Snow()
    {
        Tile tile = Grain(111, snowPalette, 4, 0.5f);
        Speckle(tile, 112, 0.04f, Color(200, 212, 228), 1);
        return tile;
    }

    // Grass tops are grey: the climate tint colours them.
    Tile GrassTop()
    {
        Tile tile = Grain(121, {{146, 146, 146}, {162, 162, 162}, {178, 178, 178}, {194, 194, 194}}, 4, 0.6f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (Random(122, x, y) < 0.14f)
                {
                    tile.At(x, y) = Color(218, 218, 218);
                    tile.At(x, y + 1) = Color(128, 128, 128);
                }
        return tile;
    }

    // Dirt with a ragged fringe of the covering along the top edge.
    Tile FringedDirt(const Palette& fringe, std::uint32_t seed, int minDepth, int maxDepth)
    {
        Tile tile = Dirt();
        for (int x = 0; x < Size; ++x)
        {
            int depth = minDepth + static_cast<int>(Hash(seed, static_cast<std::uint32_t>(x)) %
                                                    static_cast<std::uint32_t>(maxDepth - minDepth + 1));
            for (int y = 0; y < depth; ++y)
                tile.At(x, y) =
                    Pick(fringe, 0.6f * Random(seed, x, y, 1) + 0.4f * (1.0f - static_cast<float>(y) / depth));
            tile.At(x, depth) = Color(fringe[0], 255) * Color(200, 200, 200);
        }
        return tile;
    }

    Tile GrassSide()
    {
        return FringedDirt({{66, 118, 38}, {80, 138, 46}, {94, 154, 56}, {108, 168, 64}}, 131, 2, 5);
    }

    Tile SnowySide()
    {
        return FringedDirt(snowPalette, 141, 3, 5);
    }

    // Whether pixel (x, y) lies on a dash of the streaks of a surface flowing along (a, b): lanes run
    // parallel to the flow, one in `every` carries dashes `dash` pixels long out of 8.
    bool OnFlowStreak(std::uint32_t seed, int a, int b, int x, int y, std::uint32_t every, int dash)
    {
        int across = a == 0 ? x : (b == 0 ? y : (a * b > 0 ? x - y : x + y));
        across = ((across % Size) + Size) % Size;
        int along = a == 0 ? y * b : x * a;
        std::uint32_t lane = Hash(seed, static_cast<std::uint32_t>(across));
        int phase = static_cast<int>((lane >> 8) % 8);
        return lane % every == 0 && (((along + phase) % 8) + 8) % 8 < dash;
    }

    // Water is drawn in translucent greys for the climate tint; (a, b) is the flow direction across
    // the surface (0, 0 for still water, which shows scattered ripples).
    Tile Water(int a, int b)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float wave = Smooth(151, x, y, 4);
                int v = 172 + static_cast<int>(56.0f * wave + 14.0f * Random(151, x, y));
                tile.At(x, y) = Color(v, v, v, 140 + static_cast<int>(40.0f * wave));
            }
        if (a == 0 && b == 0)
        {
            for (int i = 0; i < 9; ++i)
            {
                std::uint32_t h = Hash(152, static_cast<std::uint32_t>(i));
                int x = static_cast<int>(h % Size), y = static_cast<int>((h >> 8) % Size);
                int length = 2 + static_cast<int>((h >> 16) % 3);
                for (int k = 0; k < length; ++k)
                    tile.At(x + k, y) = Color(255, 255, 255, 220);
                tile.At(x + 1, y + 1) = Color(150, 150, 150, 170);
            }
            return tile;
        }
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (OnFlowStreak(153, a, b, x, y, 4, 4))
                    tile.At(x, y) = Color(255, 255, 255, 215);
        return tile;
    }

    // Glowing rock, molten between dark crusts; flowing magma streaks along (a, b).
    Tile Magma(int a, int b)
    {
        Tile tile;
        const Palette molten{{214, 78, 16}, {236, 112, 22}, {250, 152, 36}, {255, 196, 70}};
        const Palette crust{{62, 26, 18}, {86, 36, 22}, {112, 48, 26}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float s = Smooth(161, x, y, 4);
                float r = Random(161, x, y);
                tile.At(x, y) = s < 0.38f ? Pick(crust, s / 0.38f * 0.7f + 0.3f * r)
                                          : Pick(molten, (s - 0.38f) / 0.62f * 0.8f + 0.2f * r);
            }
        if (a == 0 && b == 0)
            return tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (OnFlowStreak(162, a, b, x, y, 4, 3))
                    tile.At(x, y) = Color(255, 220, 110);
        return tile;
    }

    // Bricks or blocks in courses: rows of the given height, each brick of the given width, every
    // other row shifted by half a brick; the mortar lines on the top and left edges of each brick.
    Tile Courses(std::uint32_t seed, int brickWidth, int rowHeight, const Palette& palette, Color mortar,
                 float variation)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int row = y / rowHeight;
                int shifted = x + (row % 2) * (brickWidth / 2);
                int brick = shifted / brickWidth;
                if (y % rowHeight == 0 || shifted % brickWidth == 0)
                {
                    tile.At(x, y) = mortar;
                    continue;
                }
                float base = Random(seed, brick, row, 3);
                float t = (1.0f - variation) * base + variation * Random(seed, x, y);
                Color c = Pick(palette, t);
                // The lower right edge of each brick in shade.
                if (y % rowHeight == rowHeight - 1 || shifted % brickWidth == brickWidth - 1)
                    c = Color::MultiplyRgb(c, 0.85f);
                tile.At(x, y) = c;
            }
        return tile;
    }

    Tile Planks()
    {
        // Four boards across the tile, each its own shade, with grain streaks and nail heads.
        const Palette palette{{132, 96, 56}, {148, 108, 64}, {162, 120, 72}, {176, 132, 82}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int board = y / 4;
                if (y % 4 == 3)
                {
                    tile.At(x, y) = Color(84, 58, 32);
                    continue;
                }
                float t = 0.55f * Random(141, board, 0, 1) + 0.25f * Smooth(142, x, board * 4, 4) +
                          0.2f * Random(143, x, y);
                Color c = Pick(palette, t);
                if (Random(144, x / 3, y, board) < 0.12f)
                    c = Color(112, 80, 46);
                tile.At(x, y) = c;
            }
        for (int board = 0; board < 4; ++board)
        {
            int x = board % 2 == 0 ? 1 : 9;
            tile.At(x, board * 4 + 1) = Color(70, 66, 64);
            tile.At(x + 5, board * 4 + 1) = Color(70, 66, 64);
        }
        return tile;
    }

    Tile Bricks()
    {
        return Courses(151, 8, 4, {{122, 42, 34}, {138, 50, 40}, {152, 58, 44}, {166, 68, 50}}, Color(112, 106, 100),
                       0.35f);
    }

    Tile Cobblestone()
    {
        return Pebbles(161, 9, {{110, 118, 136}, {124, 132, 150}, {138, 146, 164}, {152, 160, 178}, {166, 174, 192}},
                       Color(64, 70, 84), 1.0f);
    }

    Tile StoneBricks()
    {
        Tile tile = Courses(171, 8, 8, {{150, 146, 136}, {162, 158, 148}, {174, 170, 160}, {186, 182, 172}},
                            Color(104, 100, 94), 0.5f);
        Crack(tile, 172, 0, 4, Color(118, 114, 106), Color(192, 188, 178));
        return tile;
    }

    Tile Marble()
    {
        // Rosy white with soft veins that wander diagonally.
        Tile tile = Grain(181, {{214, 190, 186}, {222, 198, 194}, {230, 208, 202}, {238, 218, 212}}, 2, 0.3f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float vein = std::fabs(Smooth(182, x, y, 4) - 0.5f);
                if (vein < 0.035f)
                    tile.At(x, y) = Color(176, 158, 158);
                else if (vein < 0.06f)
                    tile.At(x, y) = Color(206, 190, 188);
            }
        return tile;
    }

    // Leaves in several greens with dark gaps, for small plants of models.
    Tile Foliage()
    {
        Tile tile = Grain(191, {{46, 96, 34}, {58, 116, 40}, {72, 136, 48}, {90, 156, 58}}, 4, 0.6f);
        Speckle(tile, 192, 0.08f, Color(30, 66, 24), 1);
        Speckle(tile, 193, 0.05f, Color(128, 186, 80), 2);
        return tile;
    }

    // --- Trees and plants --------------------------------------------------------------------------

    // A colour scaled by f (clamped), for shades of one base colour.
    Color Shade(Color c, float f)
    {
        auto channel = [f](int v) { return std::clamp(static_cast<int>(static_cast<float>(v) * f), 0, 255); };
        return Color(channel(c.R()), channel(c.G()), channel(c.B()));
    }

    // The cut face of a trunk: light and dark rings of the wood's colour around the centre, inside a
    // rim of its bark.
    Tile WoodEnd(std::uint32_t seed, Color wood, Color bark)
    {
        const Palette rings{Shade(wood, 0.86f), Shade(wood, 0.95f), Shade(wood, 1.04f), Shade(wood, 1.12f)};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                float r = std::sqrt(dx * dx + dy * dy) + 0.8f * Smooth(seed, x, y, 4);
                int ring = static_cast<int>(r * 0.9f);
                tile.At(x, y) = rings[static_cast<std::size_t>((ring % 2 == 0 ? 2 : 0) + (Random(seed + 1, x, y) < 0.3f))];
                if (x == 0 || y == 0 || x == 15 || y == 15)
                    tile.At(x, y) = bark;
            }
        return tile;
    }

    // The side of a trunk: vertical grain of the bark palette with dark furrows.
    Tile Bark(std::uint32_t seed, const Palette& palette, Color furrow, float furrows)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float t = 0.7f * Smooth(seed, x, y / 4, 8) + 0.3f * Random(seed, x, y);
                tile.At(x, y) = Pick(palette, t);
                if (Random(seed + 1, x, y / 5, 3) < furrows)
                    tile.At(x, y) = furrow;
            }
        return tile;
    }

    // Leaves: clusters of a green palette with holes cut out between them.
    Tile Leaves(std::uint32_t seed, const Palette& palette, float holes)
    {
        Tile tile = Grain(seed, palette, 8, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (0.6f * Smooth(seed + 7, x, y, 8) + 0.4f * Random(seed + 8, x, y) < holes)
                    tile.At(x, y) = Color::Transparent;
        return tile;
    }

    // A vertical blade from the bottom edge: it sways by `lean` pixels over its height.
    void Blade(Tile& tile, int x0, int height, float lean, Color color)
    {
        for (int i = 0; i < height; ++i)
        {
            int x = x0 + static_cast<int>(std::round(lean * static_cast<float>(i * i) / static_cast<float>(height * height)));
            if (x >= 0 && x < Size)
                tile.At(x, Size - 1 - i) = color;
        }
    }

    Tile Transparent()
    {
        Tile tile;
        tile.Pixels.fill(Color::Transparent);
        return tile;
    }

    // Grass-like tufts: blades of the palette of different heights and leans.
    Tile Tuft(std::uint32_t seed, const Palette& palette, int blades, int minHeight, int maxHeight)
    {
        Tile tile = Transparent();
        for (int i = 0; i < blades; ++i)
        {
            std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(i));
            int x0 = 2 + static_cast<int>(h % 12);
            int height = minHeight + static_cast<int>((h >> 8) % static_cast<std::uint32_t>(maxHeight - minHeight + 1));
            float lean = static_cast<float>(static_cast<int>((h >> 16) % 7) - 3);
            Blade(tile, x0, height, lean, palette[(h >> 24) % palette.size()]);
        }
        return tile;
    }

    // A flower: a stem with two leaves and a round head of petals around a centre.
    Tile Flower(std::uint32_t seed, Color petal, Color centre, int height)
    {
        const Color stem(58, 118, 42), leaf(74, 140, 52);
        Tile tile = Transparent();
        Blade(tile, 7, height, 0.0f, stem);
        tile.At(6, 12) = leaf;
        tile.At(5, 11) = leaf;
        tile.At(8, 10) = leaf;
        tile.At(9, 9) = leaf;
        int cy = Size - height;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dx * dx + dy * dy <= 5 && Random(seed, dx, dy) < 0.9f)
                    tile.At(7 + dx, cy + dy) = petal;
        tile.At(7, cy) = centre;
        return tile;
    }

    // A bare, branching shrub.
    Tile Shrub(std::uint32_t seed, Color wood)
    {
        Tile tile = Transparent();
        Blade(tile, 7, 9, 0.0f, wood);
        for (int i = 0; i < 6; ++i)
        {
            std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(i));
            int y = 8 + static_cast<int>(h % 6), x = 7;
            int dir = (h >> 8) % 2 == 0 ? -1 : 1;
            int length = 2 + static_cast<int>((h >> 12) % 4);
            for (int k = 1; k <= length; ++k)
                tile.At(x + dir * k, y - k) = wood;
        }
        return tile;
    }

    // Wavy ribbons rising from the floor (water plants) in the palette.
    Tile Ribbons(std::uint32_t seed, const Palette& palette, int count, int height)
    {
        Tile tile = Transparent();
        for (int i = 0; i < count; ++i)
        {
            std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(i));
            int x0 = 2 + static_cast<int>(h % 12);
            Color c = palette[(h >> 8) % palette.size()];
            for (int k = 0; k < height; ++k)
            {
                int x = x0 + static_cast<int>(std::round(1.5f * std::sin(0.6f * static_cast<float>(k) + static_cast<float>(i))));
                tile.At(x, Size - 1 - k) = c;
                tile.At(x + 1, Size - 1 - k) = c;
            }
        }
        return tile;
    }

    Tile Cactus()
    {
        Tile tile = Grain(411, {{46, 110, 44}, {56, 126, 50}, {66, 140, 58}}, 4, 0.3f);
        for (int y = 0; y < Size; ++y)
            for (int x : {2, 6, 10, 14})
                tile.At(x, y) = Color(36, 86, 34);
        Speckle(tile, 412, 0.06f, Color(226, 220, 170), 1);
        return tile;
    }

    // Stakes with sharp pale tips.
    Tile Spikes()
    {
        Tile tile = Transparent();
        for (int x : {2, 6, 10, 13})
        {
            Blade(tile, x, 11, 0.0f, Color(110, 78, 46));
            tile.At(x, Size - 11) = Color(196, 180, 150);
            tile.At(x, Size - 12) = Color(220, 208, 180);
        }
        return tile;
    }

    Tile Bowl()
    {
        Tile tile = Transparent();
        for (int y = 11; y < 16; ++y)
        {
            int half = 6 - (y - 11);
            for (int x = 8 - half; x < 8 + half; ++x)
                tile.At(x, y) = (y == 11) ? Color(120, 70, 44) : Color(168, 100, 62);
        }
        return tile;
    }

    Tile SummitFlag()
    {
        Tile tile = Transparent();
        Blade(tile, 5, 15, 0.0f, Color(96, 72, 48));
        for (int y = 1; y < 7; ++y)
            for (int x = 6; x < 6 + (7 - y) + 3; ++x)
                tile.At(x, y) = y % 2 == 0 ? Color(210, 40, 36) : Color(236, 70, 52);
        return tile;
    }

    // A design without its design: a light frame around a four-by-four grid of small coloured voxels.
    Tile DesignVoxels()
    {
        Tile tile = Transparent();
        const Color frame(214, 208, 196), shade(168, 160, 148);
        const Color voxels[4] = {Color(196, 84, 64), Color(76, 140, 196), Color(228, 188, 76), Color(96, 168, 92)};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
                const bool line = x % 4 == 0 || y % 4 == 0;
                tile.At(x, y) = edge ? shade : line ? frame : voxels[(x / 4 + 2 * (y / 4)) % 4];
            }
        return tile;
    }

    // A woven mat of dry and green grass.
    Tile GrassMat()
    {
        Tile tile = Grain(421, {{88, 120, 48}, {104, 136, 56}, {128, 142, 70}, {150, 146, 84}}, 4, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if ((x + y) % 4 == 0)
                    tile.At(x, y) = Color(80, 96, 44);
        return tile;
    }




    // --- Climate-tinted plants, crops, fungi and small items ---------------------------------------

    // The tile in light greys of its own brightness, for a climate tint to colour; cut-out pixels
    // stay cut out.
    Tile Greyed(const Tile& source)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                Color c = source.Get(x, y);
                if (c.A() == 0)
                {
                    tile.At(x, y) = Color::Transparent;
                    continue;
                }
                int luminance = (299 * c.R() + 587 * c.G() + 114 * c.B()) / 1000;
                int grey = std::clamp(100 + luminance, 0, 255);
                tile.At(x, y) = Color(grey, grey, grey);
            }
        return tile;
    }

    // Grain stalks of growth stage 0..7: taller each stage, green turning golden, with ears from
    // stage 4 on that fill out until the last.
    Tile GrainStalks(int stage)
    {
        Tile tile = Transparent();
        float ripeness = static_cast<float>(stage) / 7.0f;
        auto mix = [ripeness](Color green, Color gold)
        {
            return Color(static_cast<int>(green.R() + (gold.R() - green.R()) * ripeness),
                         static_cast<int>(green.G() + (gold.G() - green.G()) * ripeness),
                         static_cast<int>(green.B() + (gold.B() - green.B()) * ripeness));
        };
        const Color stalk = mix(Color(66, 140, 50), Color(186, 150, 60));
        const Color ear = mix(Color(120, 170, 70), Color(226, 186, 84));
        int height = 4 + stage + stage / 2;
        for (int i = 0; i < 6; ++i)
        {
            int x0 = 1 + 3 * i - i / 3;
            int h = std::max(3, height - static_cast<int>(Hash(900, static_cast<std::uint32_t>(i)) % 3));
            float lean = static_cast<float>(i % 3) - 1.0f;
            Blade(tile, x0, h, lean, stalk);
            if (stage >= 4)
            {
                int top = Size - h;
                int length = stage - 2;
                for (int k = 0; k < length && top + k < Size; ++k)
                {
                    tile.At(x0 + static_cast<int>(lean), top + k) = ear;
                    if (k % 2 == 0)
                        tile.At(x0 + static_cast<int>(lean) + 1, top + k) = Shade(ear, 0.85f);
                }
            }
        }
        return tile;
    }

    // A young tree: a thin stem with leaves in tufts, broad (round crown), narrow (a spire of
    // tiers) or fanned (fronds from the top).
    enum class SaplingShape
    {
        Broad,
        Spire,
        Fan,
    };

    Tile Sapling(std::uint32_t seed, SaplingShape shape, Color leaf, Color stem)
    {
        Tile tile = Transparent();
        for (int y = 6; y < Size; ++y)
        {
            tile.At(7, y) = stem;
            if (y > 11)
                tile.At(8, y) = Shade(stem, 0.8f);
        }
        auto leafAt = [&](int x, int y, float shade) {
            if (x < 0 || x >= Size || y < 0 || y >= Size)
                return;
            float r = Random(seed, x, y);
            tile.At(x, y) = Shade(leaf, shade * (r < 0.3f ? 0.8f : (r > 0.85f ? 1.15f : 1.0f)));
        };
        switch (shape)
        {
        case SaplingShape::Broad:
            for (int y = 1; y < 10; ++y)
                for (int x = 2; x < 14; ++x)
                {
                    float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 5.0f;
                    if (dx * dx / 30.0f + dy * dy / 16.0f <= 1.0f && Random(seed, x, y, 1) < 0.85f)
                        leafAt(x, y, dy > 1.5f ? 0.8f : 1.0f);
                }
            break;
        case SaplingShape::Spire:
            for (int tier = 0; tier < 4; ++tier)
            {
                int top = 1 + tier * 3, half = 1 + tier;
                for (int dy = 0; dy < 3; ++dy)
                    for (int x = 7 - half - dy / 2; x <= 8 + half + dy / 2; ++x)
                        if (Random(seed, x, top + dy, 2) < 0.9f)
                            leafAt(x, top + dy, dy == 2 ? 0.75f : 1.0f);
            }
            break;
        case SaplingShape::Fan:
            for (int frond = 0; frond < 5; ++frond)
            {
                float angle = 3.14159f * (0.1f + 0.2f * static_cast<float>(frond));
                for (int step = 1; step < 8; ++step)
                {
                    float t = static_cast<float>(step);
                    int x = 7 + static_cast<int>(std::lround(std::cos(angle) * t));
                    int y = 6 - static_cast<int>(std::lround(std::sin(angle) * t * 0.8f - 0.04f * t * t));
                    leafAt(x, y, 1.0f);
                    leafAt(x, y + 1, 0.8f);
                }
            }
            break;
        }
        return tile;
    }

    // A ladder leaning on a wall: two rails and four rungs with a pale lit edge, in greys for the
    // ladder's own colour to tint; the gaps are cut out.
    Tile Ladder()
    {
        Tile tile = Transparent();
        const Color light(236, 236, 236), mid(200, 200, 200), dark(150, 150, 150);
        for (int y = 0; y < Size; ++y)
        {
            float r = Random(913, 0, y);
            tile.At(2, y) = light;
            tile.At(3, y) = r < 0.2f ? dark : mid;
            tile.At(12, y) = light;
            tile.At(13, y) = r > 0.8f ? dark : mid;
        }
        for (int rung = 0; rung < 4; ++rung)
        {
            int y = 1 + rung * 4;
            for (int x = 4; x < 12; ++x)
            {
                tile.At(x, y) = Random(914, x, y) < 0.15f ? mid : light;
                tile.At(x, y + 1) = dark;
            }
        }
        return tile;
    }

    // A twig lying across the tile with two side shoots.
    Tile Twig()
    {
        Tile tile = Transparent();
        const Color bark(120, 84, 50), light(156, 116, 72);
        for (int i = 2; i < 14; ++i)
        {
            tile.At(i, 15 - i) = bark;
            tile.At(i + 1, 15 - i) = light;
        }
        for (int k = 1; k < 4; ++k)
        {
            tile.At(6 + k, 9) = bark;
            tile.At(10, 6 - k) = bark;
        }
        return tile;
    }

    // A dark, glassy chip of flint with a pale rind.
    Tile Flint()
    {
        Tile tile = Transparent();
        for (int y = 4; y < 13; ++y)
            for (int x = 3; x < 13; ++x)
            {
                int d = std::abs(x - 8) + std::abs(y - 8) + (x < 6 ? 1 : 0);
                if (d <= 5)
                    tile.At(x, y) = d == 5 ? Color(196, 188, 170) : (x + y < 14 ? Color(86, 90, 102) : Color(52, 54, 64));
            }
        return tile;
    }

    // A four-pointed spark of light.
    Tile Spark()
    {
        Tile tile = Transparent();
        for (int k = -6; k <= 6; ++k)
        {
            int a = std::abs(k);
            Color c = a < 2 ? Color(255, 255, 220) : (a < 4 ? Color(255, 226, 110) : Color(240, 170, 40));
            tile.At(8 + k, 8) = c;
            tile.At(8, 8 + k) = c;
            if (a <= 2)
            {
                tile.At(8 + k, 8 + k) = c;
                tile.At(8 + k, 8 - k) = c;
            }
        }
        return tile;
    }

    // Bare branches of a leafless crown in winter.
    Tile BareBranches()
    {
        Tile tile = Transparent();
        const Color wood(96, 76, 58), tip(128, 104, 80);
        for (int i = 0; i < 9; ++i)
        {
            std::uint32_t h = Hash(950, static_cast<std::uint32_t>(i));
            int x = static_cast<int>(h % 16), y = static_cast<int>((h >> 4) % 16);
            int dx = (h >> 8) % 2 == 0 ? 1 : -1, dy = (h >> 9) % 2 == 0 ? 1 : -1;
            int length = 4 + static_cast<int>((h >> 10) % 6);
            for (int k = 0; k < length; ++k)
            {
                // Branches wrap at the edges so that the crown tiles without a seam.
                tile.At(x + dx * k, y + dy * (k / 2)) = k + 1 == length ? tip : wood;
            }
        }
        return tile;
    }

    // The front of a cabinet: a plank frame around two doors with round knobs in the middle.
    Tile CabinetFront()
    {
        Tile tile = Planks();
        const Palette door{{120, 84, 48}, {128, 90, 52}, {136, 96, 56}};
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
            {
                if (x == 7 || x == 8)
                {
                    tile.At(x, y) = Color(72, 50, 28);
                    continue;
                }
                tile.At(x, y) = Pick(door, 0.6f * Random(201, x, y) + 0.4f * Smooth(202, x, y, 2));
            }
        for (int i = 1; i < 15; ++i)
        {
            tile.At(i, 1) = Color(96, 66, 36);
            tile.At(i, 14) = Color(96, 66, 36);
            tile.At(1, i) = Color(96, 66, 36);
            tile.At(14, i) = Color(96, 66, 36);
        }
        for (int x : {6, 9})
        {
            tile.At(x, 7) = Color(212, 186, 96);
            tile.At(x, 8) = Color(150, 124, 60);
        }
        return tile;
    }

    // Deposits: stone stained by its mineral (each in a hue of its own, so deposits differ from each
    // other and from the plain stones at a glance) with clusters of the mineral, each a lit core on
    // a darker body, ringed by a rim darker than the stone so the clusters stand out.
    Tile Ore(std::uint32_t seed, const Palette& stone, const Palette& mineral, Color rim, int clusters)
    {
        Tile tile = Grain(seed, stone, 4, 0.5f);
        for (int c = 0; c < clusters; ++c)
        {
            std::uint32_t h = Hash(seed, static_cast<std::uint32_t>(c));
            int cx = static_cast<int>(h % Size), cy = static_cast<int>((h >> 8) % Size);
            int radius = 1 + static_cast<int>((h >> 16) % 2);
            for (int dy = -radius - 1; dy <= radius + 1; ++dy)
                for (int dx = -radius - 1; dx <= radius + 1; ++dx)
                {
                    // Rounded blobs: 3 x 3 or a disc of radius 2, with a ring around.
                    int d = dx * dx + dy * dy;
                    if (d > (radius + 1) * (radius + 1) + radius)
                        continue;
                    if (d > radius * radius + radius)
                    {
                        if (Random(seed, cx + dx, cy + dy, c) < 0.6f)
                            tile.At(cx + dx, cy + dy) = rim;
                        continue;
                    }
                    // Lighter toward the upper left.
                    float t =
                        0.55f + 0.15f * static_cast<float>(-dx - dy) + 0.3f * Random(seed, cx + dx, cy + dy, c + 50);
                    tile.At(cx + dx, cy + dy) = Pick(mineral, t);
                }
        }
        return tile;
    }

    Tile CoalOre()
    {
        return Ore(501, {{30, 30, 38}, {38, 38, 46}, {46, 46, 56}, {56, 56, 66}},
                   {{8, 8, 12}, {16, 16, 22}, {26, 26, 34}, {72, 72, 88}}, Color(96, 96, 104), 7);
    }

    Tile IronOre()
    {
        return Ore(504, {{64, 40, 60}, {76, 48, 70}, {88, 56, 80}, {100, 64, 90}},
                   {{110, 36, 48}, {136, 48, 58}, {160, 64, 70}, {186, 88, 92}}, Color(40, 26, 40), 6);
    }

    Tile CopperOre()
    {
        return Ore(502, {{70, 110, 92}, {80, 124, 104}, {90, 138, 116}, {100, 152, 128}},
                   {{48, 150, 110}, {70, 176, 132}, {104, 204, 160}, {196, 116, 56}}, Color(44, 70, 58), 6);
    }

    Tile RockSalt()
    {
        return Ore(503, {{176, 118, 72}, {192, 134, 84}, {206, 150, 98}, {220, 168, 114}},
                   {{214, 196, 200}, {232, 218, 222}, {244, 236, 238}, {255, 252, 252}}, Color(150, 104, 62), 6);
    }

    Tile TinOre()
    {
        return Ore(505, {{90, 136, 130}, {102, 148, 142}, {114, 160, 154}, {126, 172, 166}},
                   {{160, 196, 190}, {180, 212, 206}, {200, 226, 222}, {222, 240, 236}}, Color(56, 88, 84), 6);
    }

    Tile CrystalOre()
    {
        return Ore(506, {{26, 50, 84}, {32, 60, 98}, {38, 70, 112}, {44, 80, 126}},
                   {{40, 170, 200}, {70, 200, 226}, {130, 226, 242}, {210, 250, 255}}, Color(16, 30, 52), 6);
    }

    Tile SilverOre()
    {
        return Ore(507, {{140, 146, 170}, {152, 158, 182}, {164, 170, 194}, {176, 182, 206}},
                   {{200, 206, 222}, {220, 226, 238}, {236, 240, 248}, {252, 253, 255}}, Color(96, 102, 126), 5);
    }

    Tile Amber()
    {
        // Warm resin with darker streaks and a few trapped specks.
        Tile tile = Grain(508, {{170, 88, 12}, {198, 114, 18}, {222, 142, 30}, {240, 176, 60}}, 4, 0.3f);
        Crack(tile, 509, 0, 9, Color(130, 62, 10), Color(246, 196, 92));
        Speckle(tile, 510, 0.02f, Color(64, 36, 12), 1);
        return tile;
    }

    // --- Farmland, sawdust, fire, gourds, seeds and thorns ----------------------------------------

    // Tilled earth: ridges across the tile with dark furrows between them; fertilised earth is
    // darker and strewn with pale granules.
    Tile FarmlandTop(bool fertilised)
    {
        // Freshly turned earth is darker than dirt that has lain.
        const Palette ridge = fertilised ? Palette{{56, 38, 24}, {66, 44, 28}, {78, 52, 34}, {90, 62, 40}}
                                         : Palette{{66, 44, 28}, {78, 52, 34}, {90, 62, 40}, {102, 70, 46}};
        const Color furrow = fertilised ? Color(34, 22, 14) : Color(44, 28, 18);
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int row = y % 4;
                // Lit on the upper side of each ridge, shaded on the lower.
                float t = 0.5f * Random(fertilised ? 231u : 232u, x, y) + (row == 1 ? 0.45f : (row == 2 ? 0.25f : 0.0f));
                tile.At(x, y) = row == 0 ? furrow : Pick(ridge, t);
            }
        if (fertilised)
        {
            Speckle(tile, 233, 0.07f, Color(214, 208, 170), 1);
            Speckle(tile, 234, 0.04f, Color(150, 170, 96), 2);
        }
        return tile;
    }

    // Sawdust in pale straw shades, which the colour of each cell corner tints: fine grain with a
    // few curled shavings.
    Tile Sawdust()
    {
        Tile tile = Grain(241, {{214, 194, 90}, {226, 208, 102}, {238, 220, 114}, {248, 232, 128}}, 4, 0.75f);
        Speckle(tile, 242, 0.06f, Color(190, 168, 72), 1);
        for (int i = 0; i < 4; ++i)
        {
            std::uint32_t h = Hash(243, static_cast<std::uint32_t>(i));
            int x = static_cast<int>(h % Size), y = static_cast<int>((h >> 8) % Size);
            for (int k = 0; k < 3; ++k)
                tile.At(x + k, y + (k == 1 ? 1 : 0)) = Color(252, 244, 170);
        }
        return tile;
    }

    // Flames: tongues rising from the bottom edge, white-yellow in their core, orange, red at the
    // tips, cut out around. `reach` is how far the tongues rise (16 and more fill the tile, so that
    // they carry on in the tile of the cell above); `seed` varies their heights.
    Tile Flames(std::uint32_t seed, float reach, float spread)
    {
        const Color core(255, 236, 150), hot(252, 190, 60), orange(240, 120, 30), red(196, 52, 24);
        Tile tile = Transparent();
        for (int x = 0; x < Size; ++x)
        {
            // Tongues about four pixels wide: highest in their middle.
            float phase = std::fabs(static_cast<float>((x + static_cast<int>(seed % 4)) % 4) - 1.5f) / 1.5f;
            float height = reach * (1.0f - 0.35f * phase) - spread * Smooth(seed, x, 0, 4);
            for (int y = 0; y < Size; ++y)
            {
                float up = static_cast<float>(Size - 1 - y);
                if (up >= height)
                    continue;
                float t = up / std::max(height, 1.0f) + 0.15f * (Random(seed + 1, x, y) - 0.5f);
                Color c = t < 0.3f ? (phase < 0.5f ? core : hot) : (t < 0.55f ? hot : (t < 0.8f ? orange : red));
                tile.At(x, y) = c;
            }
        }
        return tile;
    }

    // A young shoot: a short stem with two small leaves.
    Tile Sprout()
    {
        const Color stem(88, 140, 60), leaf(110, 168, 70), dark(70, 116, 48);
        Tile tile = Transparent();
        Blade(tile, 7, 6, 0.0f, stem);
        // Two leaves opening from the top of the stem, each two pixels thick.
        for (int dx = 1; dx <= 4; ++dx)
        {
            tile.At(7 - dx, 10 - dx / 2) = leaf;
            tile.At(7 + dx, 10 - dx / 2) = leaf;
            tile.At(7 - dx, 11 - dx / 2) = dark;
            tile.At(7 + dx, 11 - dx / 2) = dark;
        }
        return tile;
    }

    // The low vine of a gourd: broad leaves along the ground, tendrils curling up between them.
    Tile GourdVine()
    {
        const Palette leaves{{46, 104, 36}, {58, 122, 42}, {72, 140, 52}, {92, 160, 64}};
        Tile tile = Transparent();
        for (int i = 0; i < 4; ++i)
        {
            std::uint32_t h = Hash(251, static_cast<std::uint32_t>(i));
            int cx = 2 + static_cast<int>(h % 12), cy = 10 + static_cast<int>((h >> 8) % 4);
            int radius = 2 + static_cast<int>((h >> 16) % 2);
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius - 1; dx <= radius + 1; ++dx)
                    if (dx * dx + 2 * dy * dy <= radius * radius + 2)
                        tile.At(cx + dx, std::min(cy + dy, Size - 1)) =
                            Pick(leaves, 0.5f + 0.12f * static_cast<float>(-dy) + 0.3f * Random(252, dx, dy, i));
            tile.At(cx, cy) = Color(36, 82, 28);
        }
        for (int x : {4, 11})
            for (int k = 0; k < 6; ++k)
                tile.At(x + (k % 3 == 1 ? 1 : 0), 9 - k) = Color(120, 156, 66);
        return tile;
    }

    // Seeds on a clear ground, in pale shades that the kind's tint colours: round seeds, or the
    // long grains of a cereal.
    Tile SeedTile(bool grain)
    {
        const Color light(236, 230, 214), mid(210, 202, 182), rim(150, 140, 120);
        Tile tile = Transparent();
        const int spots[6][2] = {{3, 4}, {9, 3}, {6, 8}, {12, 9}, {3, 12}, {10, 13}};
        for (const auto& spot : spots)
        {
            int x = spot[0], y = spot[1];
            if (grain)
            {
                for (int k = 0; k < 3; ++k)
                {
                    tile.At(x + k, y + k / 2) = k == 1 ? light : mid;
                    tile.At(x + k, y + k / 2 + 1) = rim;
                }
            }
            else
            {
                tile.At(x, y) = light;
                tile.At(x + 1, y) = mid;
                tile.At(x, y + 1) = mid;
                tile.At(x + 1, y + 1) = rim;
            }
        }
        return tile;
    }

    // The skin of a gourd: ribs running up and down, a lighter band in the middle of each, for the
    // sides; for the top, the ribs meeting in the middle around the stem's scar.
    Tile GourdSkin(const Palette& palette, Color groove, bool top, std::uint32_t seed)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float across;
                if (top)
                {
                    float angle = std::atan2(static_cast<float>(y) - 7.5f, static_cast<float>(x) - 7.5f);
                    across = std::fabs(std::sin(4.0f * angle));
                }
                else
                    across = std::fabs(static_cast<float>(x % 4) - 1.5f) / 1.5f;
                float t = 0.8f * (1.0f - across) + 0.2f * Random(seed, x, y);
                tile.At(x, y) = across > 0.92f ? groove : Pick(palette, t);
            }
        if (top)
            for (int y = 6; y < 10; ++y)
                for (int x = 6; x < 10; ++x)
                    tile.At(x, y) = groove;
        return tile;
    }

    Tile GourdStem(const Palette& palette)
    {
        Tile tile = Grain(261, palette, 2, 0.5f);
        for (int y = 0; y < Size; ++y)
            tile.At(5, y) = tile.At(10, y) = palette.front();
        return tile;
    }

    // A spoilt gourd: the skin gone grey-brown, blotched with dark rot.
    Tile Spoilt(const Tile& skin, std::uint32_t seed)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                Color c = skin.Get(x, y);
                int grey = (c.R() + c.G() + c.B()) / 3;
                Color dull(grey * 3 / 4 + 20, grey * 3 / 4 + 12, grey / 2 + 10);
                if (Smooth(seed, x, y, 4) > 0.68f)
                    dull = Color(58, 50, 36);
                tile.At(x, y) = dull;
            }
        Speckle(tile, seed + 1, 0.05f, Color(120, 128, 96), 1);
        return tile;
    }

    // Thorny stems tangled on a clear ground, with pale hooked thorns.
    Tile Thorns()
    {
        const Color stem(86, 62, 40), bark(104, 80, 50), thorn(226, 214, 176);
        Tile tile = Transparent();
        for (int i = 0; i < 5; ++i)
        {
            std::uint32_t h = Hash(271, static_cast<std::uint32_t>(i));
            int x = static_cast<int>(h % Size), y = static_cast<int>((h >> 8) % Size);
            int dx = (h >> 16) % 2 == 0 ? 1 : -1;
            for (int k = 0; k < 20; ++k)
            {
                tile.At(x, y) = k % 3 == 0 ? bark : stem;
                if (Random(272, x, y, i) < 0.22f)
                    tile.At(x + dx, y - 1) = thorn;
                x += dx;
                y += (Hash(273, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(k)) % 3 == 0) ? 0 : 1;
            }
        }
        Speckle(tile, 274, 0.03f, Color(70, 96, 40), 1);
        return tile;
    }

    // --- Wall plants, crops, sea life, the torch, the carpet and the item materials ----------------

    // Climbing ivy over a wall, in greys for the climate tint: stems wandering down with lobed
    // leaves around them; gaps between them show the wall.
    Tile Ivy()
    {
        Tile tile = Transparent();
        const Palette leaves{{150, 150, 150}, {176, 176, 176}, {204, 204, 204}, {226, 226, 226}};
        for (int x0 : {2, 7, 12})
        {
            int x = x0;
            for (int y = 0; y < Size; ++y)
            {
                tile.At(x, y) = Color(110, 110, 110);
                if (Hash(601, static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y)) % 4 == 0)
                    x += (Hash(602, static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y)) % 2) == 0 ? 1 : -1;
                if (Random(603, x0, y) < 0.45f)
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = 0; dy <= 1; ++dy)
                            if (Random(604, x + dx, y + dy) < 0.8f)
                                tile.At(x + dx, y + dy) = Pick(leaves, Random(605, x + dx, y + dy));
            }
        }
        return tile;
    }

    // A grain crop in three stages: green shoots, tall green stalks, then stalks with golden ears
    // that bend over. Drawn in light, slightly greyed colours, so the climate tint of the wild crop
    // keeps them recognisable.
    Tile Crop(int stage)
    {
        Tile tile = Transparent();
        const Color stalk(150, 196, 120), dark(120, 170, 96), ear(236, 206, 110), earDark(206, 170, 80);
        const int heights[3] = {5, 11, 14};
        for (int i = 0; i < 6; ++i)
        {
            std::uint32_t h = Hash(611, static_cast<std::uint32_t>(i));
            int x0 = 1 + 2 * i + static_cast<int>(h % 2);
            int height = heights[stage] - static_cast<int>((h >> 4) % 3);
            float lean = stage == 2 ? static_cast<float>(static_cast<int>((h >> 8) % 3) - 1) : 0.0f;
            Blade(tile, x0, height, lean, i % 2 == 0 ? stalk : dark);
            if (stage == 2)
            {
                int xt = x0 + static_cast<int>(lean);
                for (int k = 0; k < 4; ++k)
                {
                    tile.At(xt, Size - height + k) = k % 2 == 0 ? ear : earDark;
                    tile.At(xt + 1, Size - height + k + 1) = ear;
                }
            }
        }
        return tile;
    }

    // A woven carpet in light greys for the palette colour: a basket weave of 4-pixel squares with
    // thread lines, darker where the threads cross under.
    Tile Carpet()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                bool across = ((x / 4) + (y / 4)) % 2 == 0;
                int along = across ? y % 4 : x % 4;
                int grey = along == 0 ? 163 : along == 3 ? 183 : 209;
                grey += static_cast<int>(Random(621, x, y) * 18.0f) - 9;
                tile.At(x, y) = Color(grey, grey, grey);
            }
        return tile;
    }

    // Kelp: broad ribbons rising from the floor, in greys for the climate tint.
    Tile KelpSprite()
    {
        return Ribbons(631, {{176, 176, 176}, {206, 206, 206}, {232, 232, 232}}, 4, 16);
    }

    // Seagrass: short fine blades, in greys for the climate tint.
    Tile SeagrassSprite()
    {
        return Tuft(632, {{184, 184, 184}, {212, 212, 212}, {240, 240, 240}}, 12, 4, 9);
    }

    // The urchin's shell: pale with rows of dark spine roots (its block colours it dark).
    Tile Urchin()
    {
        Tile tile = Grain(641, {{200, 200, 200}, {220, 220, 220}, {240, 240, 240}}, 4, 0.4f);
        for (int y = 1; y < Size; y += 3)
            for (int x = (y / 3) % 2; x < Size; x += 3)
                tile.At(x, y) = Color(90, 90, 90);
        return tile;
    }

    // The starfish: pale with raised bumps (its block colours it red and brown).
    Tile Starfish()
    {
        Tile tile = Grain(651, {{210, 206, 200}, {228, 224, 218}, {244, 240, 234}}, 4, 0.4f);
        Speckle(tile, 652, 0.12f, Color(255, 255, 250), 1);
        Speckle(tile, 653, 0.06f, Color(170, 160, 150), 2);
        return tile;
    }

    // The torch's stick: brown wood with vertical grain.
    Tile TorchStick()
    {
        Tile tile = Grain(661, {{96, 64, 36}, {112, 76, 44}, {128, 88, 52}}, 2, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x : {3, 9, 13})
                if (Random(662, x, y) < 0.7f)
                    tile.At(x, y) = Color(78, 50, 28);
        return tile;
    }

    // The flame: white-yellow at the heart, orange and red towards the edges.
    Tile Flame()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = (static_cast<float>(x) - 7.5f) / 8.0f, dy = (static_cast<float>(y) - 9.0f) / 9.0f;
                float heat = 1.0f - std::sqrt(dx * dx + dy * dy) + 0.25f * (Smooth(671, x, y, 4) - 0.5f);
                tile.At(x, y) = heat > 0.7f   ? Color(255, 250, 210)
                                : heat > 0.45f ? Color(255, 214, 80)
                                : heat > 0.2f  ? Color(250, 150, 40)
                                               : Color(214, 84, 24);
            }
        return tile;
    }

    // --- Outdoor models: marker stones, offering bowl, camp banner, campfire, wild hive -----------

    // Weathered rose granite with pale lichen spots and two carved lines across it.
    Tile MarkerStone()
    {
        Tile tile = Grain(971, {{148, 108, 140}, {160, 120, 152}, {172, 132, 164}, {184, 144, 174}}, 4, 0.35f);
        for (int x = 0; x < Size; ++x)
        {
            tile.At(x, 4) = Color(112, 78, 106);
            tile.At(x, 5) = Color(206, 170, 198);
            tile.At(x, 11) = Color(112, 78, 106);
            tile.At(x, 12) = Color(206, 170, 198);
        }
        Speckle(tile, 972, 0.05f, Color(178, 190, 120), 1);
        Speckle(tile, 973, 0.03f, Color(116, 122, 136), 2);
        return tile;
    }

    // Thick moss: greens in soft clumps with dark hollows and a few bright tips.
    Tile Moss()
    {
        Tile tile = Grain(974, {{50, 92, 36}, {62, 110, 42}, {76, 126, 50}, {92, 142, 58}}, 8, 0.4f);
        Speckle(tile, 975, 0.07f, Color(34, 62, 26), 1);
        Speckle(tile, 976, 0.04f, Color(140, 182, 84), 2);
        return tile;
    }

    // Glazed blue-green clay with a pale rim band and dark glaze runs.
    Tile GlazedClay()
    {
        Tile tile = Grain(977, {{44, 104, 124}, {54, 118, 138}, {66, 132, 152}, {80, 146, 164}}, 4, 0.3f);
        for (int x = 0; x < Size; ++x)
        {
            tile.At(x, 0) = Color(150, 196, 206);
            tile.At(x, 1) = Color(118, 170, 184);
            if (Random(978, x, 0) < 0.35f)
                for (int y = 2; y < 2 + static_cast<int>(Random(979, x, 1) * 6.0f); ++y)
                    tile.At(x, y) = Color(34, 82, 100);
        }
        return tile;
    }

    // Red woollen cloth in vertical weave with a yellow band.
    Tile BannerCloth()
    {
        Tile tile = Grain(981, {{160, 30, 36}, {174, 38, 42}, {188, 46, 48}}, 2, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                if (x % 4 == 3)
                    tile.At(x, y) = Color(138, 24, 30);
                if (y >= 6 && y <= 8)
                    tile.At(x, y) = (x + y) % 3 == 0 ? Color(226, 176, 40) : Color(244, 198, 60);
            }
        return tile;
    }

    // Charred logs: black bark split by glowing orange and yellow cracks along the grain.
    Tile CharredLog()
    {
        Tile tile = Grain(982, {{46, 38, 34}, {56, 46, 40}, {68, 54, 46}}, 4, 0.5f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float glow = Smooth(983, x, y, 4);
                if (x % 3 != 0 && glow > 0.55f)
                    tile.At(x, y) = glow > 0.75f ? Color(252, 200, 80) : Color(236, 118, 36);
            }
        return tile;
    }

    // Coiled straw of a skep: golden rows with dark binding between them.
    Tile Skep()
    {
        const Palette straw{{178, 132, 58}, {194, 146, 66}, {208, 160, 76}, {220, 174, 88}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                if (y % 4 == 3)
                {
                    tile.At(x, y) = (x + y / 4 * 2) % 5 == 0 ? Color(150, 108, 48) : Color(116, 80, 34);
                    continue;
                }
                float t = 0.6f * Smooth(985, x, y, 4) + 0.4f * Random(986, x, y);
                tile.At(x, y) = Pick(straw, t);
            }
        return tile;
    }

    // Honeycomb: amber cells with darker walls.
    Tile Comb()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int row = y / 4;
                int cx = (x + (row % 2) * 2) % 4, cy = y % 4;
                bool wall = cx == 0 || cy == 0;
                tile.At(x, y) = wall ? Color(160, 100, 22) : (Random(987, x, y) < 0.5f ? Color(236, 170, 40) : Color(248, 190, 58));
            }
        return tile;
    }

    // A peeled pole: pale wood with long grain streaks.
    Tile BannerPole()
    {
        Tile tile = Grain(988, {{176, 146, 104}, {190, 160, 116}, {202, 172, 128}}, 2, 0.3f);
        for (int y = 0; y < Size; ++y)
            for (int x : {2, 7, 12})
                if (Random(989, x, y) < 0.75f)
                    tile.At(x, y) = Color(148, 118, 80);
        return tile;
    }

    // Slate: dark blue-grey stone with pale curved flake edges.
    Tile Slate()
    {
        Tile tile = Grain(681, {{32, 54, 74}, {40, 64, 85}, {48, 74, 96}}, 4, 0.3f);
        for (int i = 0; i < 3; ++i)
            for (int k = -6; k <= 6; ++k)
            {
                int x = 4 + 5 * i + k / 3, y = 8 + (k * k) / 6 - 2 * i;
                tile.At(x, y) = Color(104, 124, 146);
            }
        return tile;
    }

    // Chalk: soft creamy white with a faint grain.
    Tile Chalk()
    {
        Tile tile = Grain(691, {{226, 214, 176}, {234, 224, 186}, {242, 232, 196}, {248, 240, 206}}, 4, 0.5f);
        Speckle(tile, 692, 0.04f, Color(204, 192, 156), 1);
        return tile;
    }

    // Malachite: bands of light and dark green curving across the stone.
    Tile Malachite()
    {
        const Palette bands{{20, 90, 52}, {36, 130, 76}, {70, 170, 110}, {30, 110, 64}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float r = std::sqrt(static_cast<float>((x - 3) * (x - 3) + (y - 14) * (y - 14)));
                int band = static_cast<int>(r / 1.6f + 2.0f * Smooth(701, x, y, 4)) % 4;
                tile.At(x, y) = bands[static_cast<std::size_t>(band)];
            }
        return tile;
    }

    // Obsidian: glossy black with purple glints.
    Tile Obsidian()
    {
        Tile tile = Grain(711, {{14, 10, 20}, {22, 16, 30}, {30, 22, 40}}, 4, 0.3f);
        Speckle(tile, 712, 0.05f, Color(120, 90, 160), 1);
        Crack(tile, 713, 1, 6, Color(60, 50, 80), Color(150, 130, 190));
        return tile;
    }

    // Bare metal, pale gold with bright highlights, for a tint to colour.
    Tile Metal()
    {
        Tile tile = Grain(721, {{206, 166, 100}, {222, 182, 112}, {238, 198, 126}, {250, 212, 140}}, 4, 0.35f);
        Speckle(tile, 722, 0.05f, Color(255, 244, 210), 1);
        Speckle(tile, 723, 0.04f, Color(150, 114, 60), 2);
        return tile;
    }

    // Sulphur: crumbly bright yellow with darker pits.
    Tile Sulphur()
    {
        Tile tile = Grain(731, {{214, 190, 30}, {232, 210, 50}, {246, 228, 90}}, 8, 0.6f);
        Speckle(tile, 732, 0.08f, Color(170, 140, 20), 1);
        return tile;
    }

    // A pigeon's feather: blue-grey vane with lighter barbs slanting from a darker shaft down the
    // middle.
    Tile Feather()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                bool barb = ((x + y) % 3 == 0 && x < 8) || ((y - x) % 3 == 0 && x >= 8);
                tile.At(x, y) = x == 7 || x == 8 ? Color(96, 100, 116) : barb ? Color(178, 186, 208) : Color(146, 156, 182);
            }
        return tile;
    }

    // Twine: brown jute strands twisted in diagonal ridges.
    Tile Twine()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int ridge = (x + 2 * y) % 5;
                tile.At(x, y) = ridge == 0 ? Color(120, 80, 44) : ridge < 3 ? Color(178, 128, 76) : Color(162, 116, 68);
            }
        return tile;
    }

    // A stone dressed for building: the material weathered to a warmer tone, with a chiselled,
    // lighter rim and a darker groove inside it.
    Tile Dressed(Tile tile)
    {
        for (Color& c : tile.Pixels)
            c = Color(std::min(255, c.R() * 5 / 4), c.G() * 24 / 25, c.B() * 17 / 20);
        for (int i = 0; i < Size; ++i)
            for (int k : {0, Size - 1})
            {
                tile.At(i, k) = Shade(tile.Get(i, k), 1.5f);
                tile.At(k, i) = Shade(tile.Get(k, i), 1.5f);
            }
        for (int i = 2; i < Size - 2; ++i)
            for (int k : {2, Size - 3})
            {
                tile.At(i, k) = Shade(tile.Get(i, k), 0.6f);
                tile.At(k, i) = Shade(tile.Get(k, i), 0.6f);
            }
        return tile;
    }

    // The tile a painted block shows: the material's own structure in light greys, which the paint
    // colour tints.
    Tile Painted(const Tile& material)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                Color c = material.Get(x, y);
                int luminance = (299 * c.R() + 587 * c.G() + 114 * c.B()) / 1000;
                int grey = std::clamp(70 + luminance * 3 / 4, 0, 255);
                tile.At(x, y) = Color(grey, grey, grey);
            }
        return tile;
    }

    // --- Thin items and flat items -----------------------------------------------------------------

    // Parchment: creamy skin with a darker rim and faint ruled lines of brown writing.
    Tile Parchment()
    {
        Tile tile = Grain(801, {{222, 204, 160}, {230, 214, 170}, {238, 222, 182}}, 4, 0.3f);
        for (int y = 3; y < 14; y += 3)
            for (int x = 2; x < 14; ++x)
                if (Random(802, x, y) < 0.7f)
                    tile.At(x, y) = Color(120, 92, 60);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 0) = tile.At(i, Size - 1) = Color(190, 164, 118);
            tile.At(0, i) = tile.At(Size - 1, i) = Color(190, 164, 118);
        }
        return tile;
    }

    // A broad leaf: deep green with a pale midrib down the middle and veins slanting from it.
    Tile BroadLeaf()
    {
        Tile tile = Grain(811, {{46, 112, 40}, {54, 126, 46}, {62, 138, 52}}, 4, 0.3f);
        for (int y = 0; y < Size; ++y)
        {
            tile.At(7, y) = tile.At(8, y) = Color(150, 196, 110);
            for (int k = 1; k < 6; ++k)
                if ((y + k) % 4 == 0)
                {
                    tile.At(7 - k, y) = Color(96, 160, 80);
                    tile.At(8 + k, y) = Color(96, 160, 80);
                }
        }
        return tile;
    }

    // Woven red cloth with a yellow stripe along the hoist.
    Tile PennantCloth()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                tile.At(x, y) = (x + y) % 2 == 0 ? Color(196, 44, 40) : Color(178, 36, 34);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < 3; ++x)
                tile.At(x, y) = x == 2 ? Color(200, 150, 30) : Color(236, 196, 60);
        return tile;
    }

    // A candle stub: a cream column with a dark wick and a yellow flame.
    Tile Candle()
    {
        Tile tile = Transparent();
        for (int y = 6; y < 15; ++y)
            for (int x = 5; x < 11; ++x)
                tile.At(x, y) = x == 5 ? Color(212, 198, 156) : (x > 8 ? Color(226, 214, 176) : Color(244, 236, 204));
        for (int x = 4; x < 12; ++x)
            tile.At(x, 15) = Color(150, 120, 80);
        tile.At(7, 5) = tile.At(8, 5) = Color(40, 34, 30);
        for (int y = 1; y < 5; ++y)
            for (int x = 7 - (y > 2 ? 1 : 0); x < 9 + (y > 2 ? 1 : 0); ++x)
                tile.At(x, y) = y < 3 ? Color(255, 236, 120) : Color(248, 170, 50);
        return tile;
    }

    // A leather pouch: a round brown bag gathered at the neck with a pale thong.
    Tile Pouch()
    {
        Tile tile = Transparent();
        for (int y = 5; y < 15; ++y)
            for (int x = 2; x < 14; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 10.0f;
                if (dx * dx / 36.0f + dy * dy / 25.0f <= 1.0f)
                    tile.At(x, y) = dx + dy < -2.0f ? Color(160, 104, 56) : (dx + dy > 4.0f ? Color(104, 64, 32) : Color(134, 84, 44));
            }
        for (int y = 1; y < 5; ++y)
            for (int x = 6 - (y == 1 ? 1 : 0); x < 10 + (y == 1 ? 1 : 0); ++x)
                tile.At(x, y) = Color(134, 84, 44);
        for (int x = 4; x < 12; ++x)
            tile.At(x, 5) = Color(232, 216, 170);
        return tile;
    }

    // A rolled bandage: a white roll seen from its end, its loose end trailing down.
    Tile Bandage()
    {
        Tile tile = Transparent();
        for (int y = 2; y < 12; ++y)
            for (int x = 2; x < 12; ++x)
            {
                float dx = static_cast<float>(x) - 6.5f, dy = static_cast<float>(y) - 6.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d <= 4.8f)
                    tile.At(x, y) = d < 1.2f ? Color(150, 140, 130) : ((static_cast<int>(d * 1.6f) % 2) == 0 ? Color(246, 244, 238) : Color(214, 210, 200));
            }
        for (int y = 8; y < 15; ++y)
            for (int x = 10; x < 14; ++x)
                tile.At(x, y) = x == 13 ? Color(214, 210, 200) : Color(246, 244, 238);
        return tile;
    }

    // The banner compass's model tile: a cream dial in pixels 0..11 of both axes with a brass ring, a
    // tick at each quarter and a red mark at its top edge (the compass's -Z side); beside it, four
    // pixels wide from the top, patches of polished brass, the needle's red, the needle's steel, and
    // dark brass, which also fills the bottom rows.
    Tile CompassTile()
    {
        Tile tile;
        const Color darkBrass(132, 96, 34), brass(214, 172, 74), shine(240, 210, 120);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                tile.At(x, y) = darkBrass;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
            {
                float dx = static_cast<float>(x) - 5.5f, dy = static_cast<float>(y) - 5.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                Color c = Color(238, 230, 204);
                if (d > 5.0f)
                    c = brass;
                else if (d > 4.2f)
                    c = Color(150, 120, 64);
                else if ((x + y) % 5 == 0)
                    c = Color(226, 216, 186);
                tile.At(x, y) = c;
            }
        // Ticks at the quarters, the red mark at the top.
        tile.At(5, 8) = tile.At(6, 8) = Color(70, 60, 50);
        tile.At(2, 5) = tile.At(2, 6) = Color(70, 60, 50);
        tile.At(9, 5) = tile.At(9, 6) = Color(70, 60, 50);
        for (int y = 1; y < 4; ++y)
            for (int x = 5 - (y == 3 ? 1 : 0); x < 7 + (y == 3 ? 1 : 0); ++x)
                tile.At(x, y) = Color(200, 40, 36);
        for (int y = 0; y < 4; ++y)
            for (int x = 12; x < 16; ++x)
            {
                tile.At(x, y) = (x + y) % 3 == 0 ? shine : brass;
                tile.At(x, y + 4) = y == 0 ? Color(236, 70, 56) : Color(208, 44, 38);
                tile.At(x, y + 8) = y == 0 ? Color(190, 200, 214) : Color(140, 150, 168);
            }
        return tile;
    }

    // A pine cone standing on its stalk end: rows of brown scales with pale tips, narrowing upwards.
    Tile PineCone()
    {
        Tile tile = Transparent();
        const Color dark(92, 56, 28), mid(138, 88, 44), tip(196, 150, 96);
        for (int y = 2; y < 15; ++y)
        {
            float t = static_cast<float>(y - 2) / 12.0f;
            int half = static_cast<int>(std::lround(1.5f + 4.0f * std::sin(3.14159265f * (0.2f + 0.75f * t))));
            for (int x = 8 - half; x < 8 + half; ++x)
            {
                // Scales in staggered rows of three pixels.
                int row = (y - 2) / 2, col = (x + (row % 2) * 2) / 3;
                bool edge = ((y - 2) % 2 == 1) || ((x + (row % 2) * 2) % 3 == 0);
                Color c = edge ? dark : ((col + row) % 2 == 0 ? mid : Shade(mid, 1.12f));
                if (!edge && (y - 2) % 2 == 0 && (x + (row % 2) * 2) % 3 == 1)
                    c = tip;
                tile.At(x, y) = c;
            }
        }
        tile.At(7, 15) = tile.At(8, 15) = Color(110, 84, 50);
        return tile;
    }

    // A little carved cow on a loop of cord: a pale wooden body with dark patches, four stubby legs,
    // a head with two horns, and the cord rising from its back.
    Tile CowCharm()
    {
        Tile tile = Transparent();
        const Color wood(214, 184, 140), light(232, 208, 168), patch(96, 64, 40), cord(170, 40, 36);
        for (int y = 7; y < 12; ++y)
            for (int x = 3; x < 12; ++x)
                tile.At(x, y) = (y == 7 ? light : wood);
        for (int x : {4, 5, 9, 10})
            tile.At(x, 12) = tile.At(x, 13) = Shade(wood, 0.8f);
        for (int y = 6; y < 10; ++y)
            for (int x = 11; x < 14; ++x)
                tile.At(x, y) = y == 6 ? light : wood;
        tile.At(11, 5) = tile.At(13, 5) = Color(236, 232, 220);
        tile.At(13, 8) = patch;
        tile.At(5, 8) = tile.At(6, 8) = tile.At(6, 9) = tile.At(9, 10) = tile.At(8, 10) = patch;
        tile.At(2, 8) = tile.At(2, 9) = Shade(wood, 0.8f);
        for (int y = 1; y < 7; ++y)
            tile.At(7 + (y % 2 == 0 ? 0 : (y < 4 ? -1 : 1)), y) = cord;
        return tile;
    }

    // A rounded pebble of frosted sea glass, pale aqua, lighter on its upper left with a bright
    // glint and a few frosted specks.
    Tile SeaGlass()
    {
        Tile tile = Transparent();
        const Palette glass{{150, 200, 186}, {172, 218, 204}, {194, 232, 220}, {216, 244, 236}};
        for (int y = 3; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 8.3f;
                float r = dx * dx / 34.0f + dy * dy / 25.0f;
                if (r > 1.0f)
                    continue;
                float light = std::clamp(0.75f - 0.09f * (dx + dy) - 0.35f * r + 0.15f * Random(255, x, y), 0.0f, 0.999f);
                tile.At(x, y) = Pick(glass, light);
            }
        tile.At(5, 6) = tile.At(6, 6) = tile.At(5, 7) = Color(250, 255, 252);
        for (int i = 0; i < 5; ++i)
        {
            std::uint32_t h = Hash(256, static_cast<std::uint32_t>(i));
            int x = 4 + static_cast<int>(h % 8), y = 6 + static_cast<int>((h >> 8) % 6);
            if (tile.Get(x, y).A() != 0)
                tile.At(x, y) = Color(236, 250, 246);
        }
        return tile;
    }

    // --- The hand cannon's shot and the unknown item ----------------------------------------------

    // A lead ball at (cx, cy): dull grey, lit from the upper left, with a dark rim below.
    void LeadBall(Tile& tile, float cx, float cy, float radius)
    {
        const Color lead(112, 116, 124);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d > radius)
                    continue;
                float light = 1.0f - 0.35f * (dx + dy) / (radius * 1.414f);
                Color c = Shade(lead, light);
                if (d > radius - 0.9f && dx + dy > 0.0f)
                    c = Shade(lead, 0.6f);
                if (dx * dx + dy * dy < 1.2f * radius && dx < 0.0f && dy < 0.0f && d > radius * 0.25f &&
                    d < radius * 0.5f)
                    c = Shade(lead, 1.45f);
                tile.At(x, y) = c;
            }
    }

    // One round ball for the cannon.
    Tile MusketBall()
    {
        Tile tile = Transparent();
        LeadBall(tile, 8.0f, 8.5f, 5.5f);
        return tile;
    }

    // A load of buckshot: a cloth bag tied at the neck, small balls showing at its open top.
    Tile Buckshot()
    {
        Tile tile = Transparent();
        const Color cloth(196, 178, 140);
        for (int y = 6; y < 15; ++y)
            for (int x = 3; x < 13; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 10.5f;
                if (dx * dx / 25.0f + dy * dy / 20.0f <= 1.0f)
                    tile.At(x, y) = Shade(cloth, (x + y) % 3 == 0 ? 0.88f : (dx < -2.0f ? 0.8f : 1.0f));
            }
        for (int x = 6; x < 10; ++x)
            tile.At(x, 6) = Color(120, 70, 40);
        LeadBall(tile, 6.0f, 4.0f, 2.0f);
        LeadBall(tile, 9.5f, 3.5f, 2.0f);
        LeadBall(tile, 8.0f, 1.8f, 1.6f);
        return tile;
    }

    // The look of an item whose kind is not known: a plain grey tile with a darker question mark.
    Tile UnknownItem()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                tile.At(x, y) = Shade(Color(150, 150, 150), 0.94f + 0.08f * Random(1601, x, y));
        const Color mark(70, 70, 74);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 0) = tile.At(0, i) = Color(176, 176, 176);
            tile.At(i, Size - 1) = tile.At(Size - 1, i) = Color(112, 112, 112);
        }
        // The question mark: a hook over a stem, and its dot.
        for (int x = 6; x < 10; ++x)
            tile.At(x, 3) = mark;
        tile.At(5, 4) = tile.At(10, 4) = tile.At(10, 5) = tile.At(10, 6) = mark;
        tile.At(9, 7) = tile.At(8, 8) = tile.At(8, 9) = tile.At(8, 10) = mark;
        tile.At(7, 8) = tile.At(7, 9) = tile.At(7, 10) = mark;
        for (int y = 12; y < 14; ++y)
            tile.At(7, y) = tile.At(8, y) = mark;
        return tile;
    }

    // --- Facing cubes, wall models, fences and the leaf canopy ------------------------------------

    // Dressed stone with a chiselled border, lit on its upper left: pale jade for the carved block,
    // purple porphyry for the spout block.
    const Palette jade{{134, 174, 136}, {144, 184, 146}, {154, 194, 156}, {164, 204, 166}};
    const Palette porphyry{{104, 58, 72}, {116, 64, 80}, {128, 72, 88}, {138, 80, 96}};

    Tile DressedStone(std::uint32_t seed, const Palette& palette)
    {
        Tile tile = Grain(seed, palette, 4, 0.3f);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 0) = Shade(palette.back(), 1.15f);
            tile.At(0, i) = Shade(palette.back(), 1.15f);
            tile.At(i, 15) = Shade(palette.front(), 0.7f);
            tile.At(15, i) = Shade(palette.front(), 0.7f);
        }
        return tile;
    }

    // A groove cut into stone: dark in the cut, light on its lower edge.
    void Groove(Tile& tile, int x, int y)
    {
        tile.At(x, y) = Color(70, 64, 58);
        if (tile.Get(x, y + 1) != Color(70, 64, 58))
            tile.At(x, y + 1) = Color(182, 176, 166);
    }

    // The front of the carved stone: a face with deep eyes, a nose and a wide mouth.
    Tile CarvedStoneFront()
    {
        Tile tile = DressedStone(301, jade);
        for (int y = 4; y < 7; ++y)
            for (int x : {4, 5, 6, 9, 10, 11})
                tile.At(x, y) = Color(46, 42, 38);
        for (int y = 7; y < 10; ++y)
            Groove(tile, 7 + (y == 9 ? 1 : 0), y);
        for (int x = 4; x < 12; ++x)
            Groove(tile, x, 11);
        Groove(tile, 3, 10);
        Groove(tile, 12, 10);
        return tile;
    }

    // Its back: a carved ring.
    Tile CarvedStoneBack()
    {
        Tile tile = DressedStone(302, jade);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d > 3.6f && d < 4.6f)
                    Groove(tile, x, y);
            }
        return tile;
    }

    // Its sides: two courses of dressed stone.
    Tile CarvedStoneSide()
    {
        Tile tile = DressedStone(303, jade);
        for (int x = 1; x < 15; ++x)
            Groove(tile, x, 7);
        return tile;
    }

    // The front of the spout block: a dark round opening with a lit rim in porphyry.
    Tile SpoutFront()
    {
        Tile tile = DressedStone(304, porphyry);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < 3.2f)
                    tile.At(x, y) = d < 2.2f ? Color(18, 16, 16) : Color(40, 36, 34);
                else if (d < 4.4f)
                    tile.At(x, y) = dy < 0.0f ? Color(170, 104, 122) : Color(70, 36, 48);
            }
        return tile;
    }

    // Iron bars, light so that the railing's dark tint leaves them iron grey: upright bars every four
    // pixels (the post stands on columns 7 and 8) between two bands, open in between.
    Tile IronBars()
    {
        Tile tile;
        const Palette iron{{196, 198, 204}, {210, 212, 218}, {224, 226, 232}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                bool bar = x % 4 == 3 || x % 4 == 0;
                bool band = y == 2 || y == 3 || y == 12 || y == 13;
                if (bar || band)
                    tile.At(x, y) = Pick(iron, Random(311, x, y));
            }
        return tile;
    }

    // A painted tile that keeps its material's holes.
    Tile PaintedCutout(const Tile& material)
    {
        Tile tile = Painted(material);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (material.Get(x, y).A() == 0)
                    tile.At(x, y) = Color(0, 0, 0, 0);
        return tile;
    }

    // A small picture of green hills under a blue sky in a wooden frame (the painting covers the
    // tile but its outer pixel).
    Tile Painting()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float hill = 9.0f + 2.0f * std::sin(static_cast<float>(x) * 0.55f) + 1.0f * std::sin(static_cast<float>(x) * 1.3f);
                Color c;
                if (static_cast<float>(y) >= hill)
                    c = Pick({{56, 118, 48}, {70, 138, 56}, {88, 156, 64}}, Random(321, x, y));
                else
                    c = Pick({{120, 170, 220}, {134, 182, 228}, {150, 194, 236}}, 0.3f * Random(322, x, y) + 0.7f * static_cast<float>(y) / 10.0f);
                tile.At(x, y) = c;
            }
        // A yellow sun and a white cloud.
        for (int y = 3; y < 5; ++y)
            for (int x = 10; x < 12; ++x)
                tile.At(x, y) = Color(250, 222, 90);
        for (int x = 3; x < 7; ++x)
            tile.At(x, 4) = Color(240, 244, 248);
        for (int i = 0; i < Size; ++i)
        {
            for (int edge : {0, 1, 14, 15})
            {
                Color frame = edge == 1 || edge == 14 ? Color(150, 104, 50) : Color(112, 74, 34);
                tile.At(i, edge) = frame;
                tile.At(edge, i) = frame;
            }
        }
        return tile;
    }

    // A round shield of blue and white boards with an iron rim and a grey boss in the middle.
    Tile Shield()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                float d = std::max(std::fabs(dx), std::fabs(dy)) * 0.6f + (std::fabs(dx) + std::fabs(dy)) * 0.4f;
                bool blue = (x < 8) == (y < 8);
                Color c = blue ? Pick({{40, 70, 150}, {48, 80, 164}, {56, 90, 176}}, Random(331, x / 2, y))
                              : Pick({{214, 216, 222}, {226, 228, 232}, {236, 238, 242}}, Random(332, x / 2, y));
                if (d > 6.4f)
                    c = Color(96, 98, 104);
                if (d < 2.0f)
                    c = d < 1.2f ? Color(200, 202, 208) : Color(128, 130, 136);
                tile.At(x, y) = c;
            }
        return tile;
    }

    // Leaves and twigs in greys for the climate tint, with gaps that show through.
    Tile LeafCanopy()
    {
        Tile tile;
        const Palette leaves{{150, 150, 150}, {176, 176, 176}, {200, 200, 200}, {226, 226, 226}};
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float t = 0.6f * Smooth(341, x, y, 4) + 0.4f * Random(341, x, y);
                if (t < 0.3f)
                    continue;
                tile.At(x, y) = Pick(leaves, (t - 0.3f) / 0.7f);
            }
        // Twigs across, in a darker grey.
        for (int x = 0; x < Size; ++x)
        {
            tile.At(x, (x / 2 + 3) % Size) = Color(104, 100, 96);
            tile.At(x, (13 - x / 3) % Size) = Color(104, 100, 96);
        }
        return tile;
    }

    // The circuit tiles: circuit boards, labelled gate tops, batteries, switches, lights and sensors.
    // Labels use a 3 x 5 pixel font of capitals and digits.
    const std::array<std::uint16_t, 36>& GlyphRows()
    {
        // Fifteen bits a glyph, row by row from the top, three bits a row (the high bit is the left).
        static const std::array<std::uint16_t, 36> glyphs{
            0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9, 0x79CF, 0x79EF, 0x7292, 0x7BEF, 0x7BCF,
            0x2BED, 0x6BAE, 0x3923, 0x6B6E, 0x79A7, 0x79A4, 0x396B, 0x5BED, 0x7497, 0x126A,
            0x5BAD, 0x4927, 0x5FED, 0x6B6D, 0x2B6A, 0x6BA4, 0x2B73, 0x6BAD, 0x388E, 0x7492,
            0x5B6F, 0x5B6A, 0x5BFD, 0x5AAD, 0x5A92, 0x72A7};                                // U-Z
        return glyphs;
    }

    void Label(Tile& tile, const char* text, int top, Color ink)
    {
        int length = 0;
        while (text[length] != 0)
            ++length;
        int x0 = (Size - (4 * length - 1)) / 2;
        for (int i = 0; i < length; ++i)
        {
            char c = text[i];
            int index = c >= '0' && c <= '9' ? c - '0' : (c >= 'A' && c <= 'Z' ? 10 + c - 'A' : -1);
            if (index < 0)
                continue;
            std::uint16_t bits = GlyphRows()[static_cast<std::size_t>(index)];
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if ((bits >> (14 - (3 * row + column)) & 1) != 0)
                        tile.At(x0 + 4 * i + column, top + row) = ink;
        }
    }

    // A green circuit board with copper traces and solder dots.
    Tile CircuitBoard()
    {
        Tile tile = Grain(801, {{22, 86, 48}, {26, 96, 54}, {30, 104, 60}}, 4, 0.3f);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 4) = Color(176, 136, 62);
            tile.At(11, i) = Color(176, 136, 62);
        }
        for (int k = 0; k < 6; ++k)
            tile.At(static_cast<int>(Random(802, k, 0) * 16.0f), static_cast<int>(Random(803, k, 0) * 16.0f)) =
                Color(210, 210, 200);
        return tile;
    }

    // A gate's top: a dark board of its own hue with a rim and the gate's label in light ink.
    Tile GateTop(const char* label, Color hue)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                bool rim = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
                float shade = 0.9f + 0.1f * Random(811, x, y);
                tile.At(x, y) = rim ? Color(200, 200, 190)
                                    : Color(static_cast<int>(static_cast<float>(hue.R()) * shade),
                                            static_cast<int>(static_cast<float>(hue.G()) * shade),
                                            static_cast<int>(static_cast<float>(hue.B()) * shade));
            }
        // A small arrow at the top edge marks the gate's top connector.
        tile.At(7, 2) = tile.At(8, 2) = Color(250, 250, 240);
        tile.At(6, 3) = tile.At(7, 3) = tile.At(8, 3) = tile.At(9, 3) = Color(250, 250, 240);
        Label(tile, label, 6, Color(250, 250, 240));
        return tile;
    }

    Tile Flat(Color color, std::uint32_t seed, float variation)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float shade = 1.0f - variation + variation * Random(seed, x, y);
                tile.At(x, y) = Color(static_cast<int>(static_cast<float>(color.R()) * shade),
                                      static_cast<int>(static_cast<float>(color.G()) * shade),
                                      static_cast<int>(static_cast<float>(color.B()) * shade));
            }
        return tile;
    }

    // A seven-segment digit 8 in dark red on black.
    Tile SevenSegment()
    {
        Tile tile = Flat(Color(24, 24, 28), 821, 0.2f);
        Color segment(120, 30, 30);
        for (int i = 5; i <= 10; ++i)
            tile.At(i, 2) = tile.At(i, 7) = tile.At(i, 13) = segment;
        for (int j = 3; j <= 12; ++j)
            if (j != 7)
                tile.At(4, j) = tile.At(11, j) = segment;
        return tile;
    }

    Tile BatterySide()
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                tile.At(x, y) = y < 5 ? Color(206, 170, 40) : Color(40, 40, 44);
        Label(tile, "9", 8, Color(230, 230, 220));
        // A plus sign in the yellow band.
        tile.At(7, 1) = tile.At(7, 2) = tile.At(7, 3) = tile.At(6, 2) = tile.At(8, 2) = Color(40, 40, 44);
        return tile;
    }

    Tile BatteryTop()
    {
        Tile tile = Flat(Color(180, 180, 176), 831, 0.15f);
        return tile;
    }

    Tile Dots(Color background, Color dot, int count, std::uint32_t seed)
    {
        Tile tile = Flat(background, seed, 0.15f);
        int step = Size / count;
        for (int i = 0; i < count; ++i)
        {
            int cx = step * i + step / 2 - 1;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx)
                    tile.At(cx + dx, 7 + dy) = dot;
        }
        return tile;
    }

    // Diagonal warning stripes.
    Tile Stripes(Color a, Color b)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                tile.At(x, y) = ((x + y) / 4) % 2 == 0 ? a : b;
        return tile;
    }

    // A round face of rings on a plain ground: a target board, a sensor's eye or a lens.
    Tile Rings(Color ground, const std::vector<Color>& rings, float width)
    {
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 7.5f;
                int ring = static_cast<int>(std::sqrt(dx * dx + dy * dy) / width);
                tile.At(x, y) = ring < static_cast<int>(rings.size()) ? rings[static_cast<std::size_t>(ring)] : ground;
            }
        return tile;
    }

    // A white gauge face with a dark rim and tick marks along one side.
    Tile GaugeFace()
    {
        Tile tile = Flat(Color(236, 234, 226), 883, 0.06f);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 0) = tile.At(i, Size - 1) = tile.At(0, i) = tile.At(Size - 1, i) = Color(50, 50, 54);
            if (i % 3 == 1)
                tile.At(2, i) = tile.At(3, i) = Color(30, 30, 30);
        }
        return tile;
    }

    // A panel front: a framed board of the material's colour with a round indicator in the middle.
    Tile PanelFront(Color material)
    {
        Tile tile = Flat(material, 886, 0.15f);
        for (int i = 0; i < Size; ++i)
            tile.At(i, 0) = tile.At(i, Size - 1) = tile.At(0, i) = tile.At(Size - 1, i) = Color(40, 40, 40);
        for (int y = 6; y < 10; ++y)
            for (int x = 6; x < 10; ++x)
                tile.At(x, y) = Color(230, 220, 120);
        return tile;
    }

    // The wooden trapdoor: a dark frame two pixels wide around three boards with open gaps between
    // them (cut out, so the hatch shows what lies below), held by a cross bar down the middle, with
    // a nail at each corner. The two rows at each edge stay solid: the panel's thin sides show them.
    Tile WoodenHatch()
    {
        const Palette frame{{96, 66, 36}, {108, 76, 42}, {118, 84, 48}};
        const Palette boards{{150, 110, 64}, {164, 122, 72}, {178, 134, 82}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                const bool edge = x < 2 || x > 13 || y < 2 || y > 13;
                const bool bar = x == 7 || x == 8;
                if (edge || bar)
                    tile.At(x, y) = Pick(frame, 0.6f * Random(261, x, y) + 0.4f * Smooth(262, x, y, 4));
                else if (y == 5 || y == 10)
                    tile.At(x, y) = Color(0, 0, 0, 0);
                else
                    tile.At(x, y) = Pick(boards, 0.5f * Random(263, 0, y / 4) + 0.3f * Smooth(264, x, y, 4) +
                                                     0.2f * Random(265, x, y));
            }
        for (int x : {1, 14})
            for (int y : {1, 14})
                tile.At(x, y) = Color(60, 58, 56);
        return tile;
    }

    // The iron hatch: a blue-grey plate with a darker rim, two seams across it and rivets along the
    // seams and the rim.
    Tile IronHatch()
    {
        Tile tile = Grain(271, {{120, 128, 140}, {132, 140, 152}, {144, 152, 164}}, 4, 0.35f);
        const Color rim(72, 78, 88), seam(92, 98, 110), rivet(196, 202, 212), shadow(60, 64, 72);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(i, 0) = tile.At(i, Size - 1) = tile.At(0, i) = tile.At(Size - 1, i) = rim;
            tile.At(i, 5) = tile.At(i, 10) = seam;
        }
        for (int y : {2, 7, 12})
            for (int x : {2, 7, 12})
            {
                tile.At(x, y) = rivet;
                tile.At(x + 1, y + 1) = shadow;
            }
        return tile;
    }

    // The glow a design shows where it holds a light: warm light, brightest in soft patches, with
    // pale sparks.
    Tile Glow()
    {
        Tile tile = Grain(2811, {{250, 196, 96}, {252, 214, 124}, {254, 230, 156}, {255, 242, 190}}, 4, 0.35f);
        Speckle(tile, 2812, 0.05f, Color(255, 252, 232), 1);
        return tile;
    }

    // The doors and gates. A door's two tiles are its lower and upper halves as seen from the front.
    // Vertical boards of a warm wood with dark seams, for the plank door and the field gate.
    Tile DoorBoards(std::uint32_t seed)
    {
        const Palette palette{{150, 98, 52}, {164, 110, 60}, {178, 122, 68}, {190, 134, 78}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int board = x / 4;
                float t = 0.55f * Random(seed, board, 0, 1) + 0.25f * Smooth(seed + 1, board * 4, y, 4) +
                          0.2f * Random(seed + 2, x, y);
                tile.At(x, y) = x % 4 == 3 ? Color(92, 60, 30) : Pick(palette, t);
            }
        return tile;
    }

    // The plank door: boards held by two dark cross braces, the lower half with an iron handle, the
    // upper with a four-paned window that one sees through.
    Tile PlankDoor(bool upper)
    {
        Tile tile = DoorBoards(901);
        const Color brace(110, 72, 38), iron(52, 50, 48);
        for (int x = 0; x < Size; ++x)
        {
            int row = upper ? 2 : 12;
            tile.At(x, row) = tile.At(x, row + 1) = brace;
        }
        if (upper)
        {
            for (int y = 6; y <= 12; ++y)
                for (int x = 4; x <= 11; ++x)
                {
                    bool frame = x == 4 || x == 11 || y == 6 || y == 12 || x == 7 || x == 8 || y == 9;
                    tile.At(x, y) = frame ? brace : Color::Transparent;
                }
        }
        else
        {
            tile.At(2, 2) = tile.At(2, 3) = tile.At(3, 3) = iron;
            for (int x = 0; x < Size; ++x)
                tile.At(x, 5) = brace;
        }
        return tile;
    }

    // The iron door: grey plates with a seam and rivets along the edges; a dark slit in the upper half.
    Tile IronDoor(bool upper)
    {
        Tile tile = Flat(Color(150, 154, 160), 911, 0.12f);
        const Color rivet(204, 208, 214), seam(86, 90, 96);
        for (int i = 0; i < Size; ++i)
        {
            tile.At(0, i) = tile.At(Size - 1, i) = seam;
            tile.At(i, upper ? 0 : Size - 1) = seam;
        }
        for (int y = 2; y < Size; y += 4)
        {
            tile.At(2, y) = rivet;
            tile.At(Size - 3, y) = rivet;
        }
        if (upper)
            for (int x = 4; x <= 11; ++x)
                tile.At(x, 6) = tile.At(x, 7) = Color(24, 24, 28);
        else
            for (int x = 0; x < Size; ++x)
                tile.At(x, 8) = seam;
        return tile;
    }

    // Bars of dark iron with open gaps: solid at both edges and in the middle (where the narrow sides
    // and the top of a bar take their texture), with cross bars at the edges and through the middle.
    Tile IronBars(Color iron, std::uint32_t seed)
    {
        Tile tile = Transparent();
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                bool bar = x == 0 || x == 1 || x == 4 || x == 7 || x == 8 || x == 11 || x == 14 || x == 15;
                bool cross = y == 0 || y == 1 || y == 7 || y == 8 || y == 14 || y == 15;
                if (bar || cross)
                {
                    float shade = 0.85f + 0.15f * Random(seed, x, y);
                    tile.At(x, y) = Color(static_cast<int>(static_cast<float>(iron.R()) * shade),
                                          static_cast<int>(static_cast<float>(iron.G()) * shade),
                                          static_cast<int>(static_cast<float>(iron.B()) * shade));
                }
            }
        return tile;
    }

    void Place(Engine::Image& atlas, int slot, const Tile& tile);

    void PlaceDoorTiles(Engine::Image& atlas)
    {
        Place(atlas, 5, PlankDoor(false));
        Place(atlas, 6, PlankDoor(true));
        Place(atlas, 8, IronDoor(false));
        Place(atlas, 10, IronDoor(true));
        Place(atlas, 12, IronBars(Color(70, 72, 78), 921));
        Place(atlas, 13, IronBars(Color(70, 72, 78), 922));
        Place(atlas, 14, DoorBoards(931));
        // Drawn light: the iron gate's block darkens it.
        Place(atlas, 21, IronBars(Color(236, 236, 240), 941));
    }

    void PlaceCircuitTiles(Engine::Image& atlas);

    // The signpost's board: pale, knot-free boards laid across with dark seams between them.
    Tile SignBoard()
    {
        const Palette palette{{196, 162, 110}, {208, 176, 122}, {220, 190, 136}, {230, 204, 150}};
        Tile tile;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
            {
                int board = y / 8;
                if (y % 8 == 7)
                {
                    tile.At(x, y) = Color(120, 88, 50);
                    continue;
                }
                float t = 0.4f * Random(891, board, 0, 1) + 0.35f * Smooth(892, x, y / 2, 4) + 0.25f * Random(893, x, y);
                tile.At(x, y) = Pick(palette, t);
            }
        return tile;
    }

    // The notice board's slate: dark green-grey, with chalk dust.
    Tile NoticeSlate()
    {
        Tile tile = Grain(894, {{34, 52, 48}, {40, 60, 55}, {46, 68, 62}, {54, 76, 70}}, 4, 0.35f);
        Speckle(tile, 895, 0.05f, Color(150, 166, 160), 1);
        return tile;
    }

    void Place(Engine::Image& atlas, int slot, const Tile& tile)
    {
        int ox = (slot % 16) * Size, oy = (slot / 16) * Size;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                atlas.Pixels[static_cast<std::size_t>((oy + y) * atlas.Width + ox + x)] = tile.Get(x, y);
    }

    // The two tiles of a wood: its bark at the slot and its cut rings in the slot below.
    void PlaceWood(Engine::Image& atlas, int slot, std::uint32_t seed, Color bark, Color wood, float furrows)
    {
        Place(atlas, slot,
              Bark(seed, {Shade(bark, 0.9f), bark, Shade(bark, 1.1f)}, Shade(bark, 0.6f), furrows));
        Place(atlas, slot + 16, WoodEnd(seed + 100, wood, Shade(bark, 0.85f)));
    }

    // A fluid occupies the 3 x 3 slots around its own: the slope of the surface moves the top one
    // slot left or right and one row up or down, and the sides use the slot below.
    template <typename F> void PlaceFluid(Engine::Image& atlas, int centre, F tile)
    {
        for (int row = -1; row <= 1; ++row)
            for (int column = -1; column <= 1; ++column)
                // Slot centre + c + 16 r shows a surface that flows along (c, r).
                Place(atlas, centre + column + 16 * row, tile(column, row));
    }

    void PlaceCircuitTiles(Engine::Image& atlas)
    {
        Place(atlas, 150, CircuitBoard());
        // The gate tops.
        struct GateLabel
        {
            int Slot;
            const char* Text;
            Color Hue;
        };
        const GateLabel gates[] = {
            {151, "NOT", Color(60, 60, 120)},   {220, "AND", Color(40, 80, 140)},   {153, "OR", Color(40, 110, 120)},
            {154, "XOR", Color(90, 50, 130)},   {155, "NAND", Color(30, 60, 100)},  {156, "NOR", Color(30, 90, 90)},
            {157, "DLY", Color(110, 80, 30)},   {158, "ADJ", Color(130, 70, 20)},   {159, "SR", Color(120, 40, 40)},
            {138, "MEM", Color(50, 50, 50)},    {139, "TT", Color(80, 80, 30)},     {142, "CLK", Color(30, 100, 50)},
            {143, "RND", Color(110, 40, 100)},  {221, "DA", Color(100, 60, 60)},    {166, "AD", Color(60, 100, 60)},
            {167, "TONE", Color(140, 40, 80)},  {196, "CNT", Color(60, 90, 40)}};
        for (const GateLabel& gate : gates)
            Place(atlas, gate.Slot, GateTop(gate.Text, gate.Hue));
        Place(atlas, 169, SevenSegment());
        Place(atlas, 170, BatterySide());
        Place(atlas, 171, BatteryTop());
        // Switch base and lever, button cap, trigger.
        Place(atlas, 172, Flat(Color(120, 120, 118), 841, 0.2f));
        Place(atlas, 173, Flat(Color(150, 110, 60), 842, 0.25f));
        Place(atlas, 175, Flat(Color(200, 40, 36), 843, 0.2f));
        Place(atlas, 197, Stripes(Color(230, 150, 20), Color(30, 30, 30)));
        // The lamp: the unlit bulb, the lit bulb and the socket.
        Place(atlas, 192, Flat(Color(200, 200, 190), 851, 0.1f));
        Place(atlas, 140, Flat(Color(255, 252, 220), 852, 0.05f));
        Place(atlas, 174, Flat(Color(210, 210, 205), 853, 0.3f));
        // The LEDs' body and lens, the lamp panel, the binary display, the two sensors, the target.
        Place(atlas, 185, Flat(Color(52, 52, 56), 861, 0.2f));
        Place(atlas, 186, Flat(Color(240, 240, 240), 862, 0.1f));
        Place(atlas, 187, Flat(Color(226, 222, 200), 863, 0.12f));
        Place(atlas, 188, Dots(Color(28, 28, 32), Color(110, 110, 100), 4, 864));
        Place(atlas, 189, Rings(Color(52, 52, 56), {Color(250, 220, 60), Color(200, 160, 30)}, 2.5f));
        Place(atlas, 190, Rings(Color(52, 52, 56), {Color(20, 20, 24), Color(140, 30, 30), Color(90, 90, 96)}, 2.0f));
        // The signal flag's cloth, and the standing models' tiles with their darker shifted twins four
        // columns to the left.
        Place(atlas, 198, Stripes(Color(220, 40, 40), Color(240, 240, 230)));
        Place(atlas, 204, Grain(871, {{150, 110, 70}, {166, 124, 80}, {180, 138, 92}}, 4, 0.4f));
        Place(atlas, 200, Grain(872, {{70, 52, 36}, {82, 62, 42}, {94, 72, 50}}, 4, 0.4f));
        Place(atlas, 228, Dots(Color(60, 60, 64), Color(250, 200, 90), 2, 873));
        Place(atlas, 224, Dots(Color(30, 30, 34), Color(120, 200, 250), 2, 874));
        Place(atlas, 252, Grain(875, {{200, 200, 196}, {214, 214, 210}, {226, 226, 222}}, 4, 0.3f));
        Place(atlas, 248, Grain(876, {{40, 40, 46}, {50, 50, 58}, {62, 62, 70}}, 4, 0.3f));
        // The glow plant's leaves (greys for the climate tint) and its bloom.
        Place(atlas, 199, Greyed(Leaves(877, {{60, 128, 40}, {74, 146, 48}, {90, 160, 60}}, 0.1f)));
        Place(atlas, 206, Rings(Color(250, 230, 150), {Color(255, 255, 220), Color(255, 244, 190)}, 2.5f));
        // The gauges' face with its scale, the column's liquid and the dial's needle.
        Place(atlas, 207, GaugeFace());
        Place(atlas, 212, Flat(Color(40, 110, 220), 881, 0.15f));
        Place(atlas, 213, Flat(Color(210, 30, 30), 882, 0.1f));
        // The panels' fronts in their three materials (one row apart) and the terrain panel's grid.
        Place(atlas, 215, PanelFront(Color(150, 108, 62)));
        Place(atlas, 231, PanelFront(Color(130, 130, 126)));
        Place(atlas, 247, PanelFront(Color(96, 100, 110)));
        Place(atlas, 214, Dots(Color(70, 74, 80), Color(30, 30, 34), 4, 884));
        Place(atlas, 230, Dots(Color(120, 90, 60), Color(40, 30, 20), 4, 885));
        // The end faces of the conductor cubes: a metal core in a dark sleeve.
        Place(atlas, 168, Rings(Color(40, 36, 32), {Color(200, 120, 60), Color(170, 96, 44), Color(90, 60, 40)}, 2.2f));
        Place(atlas, 184, Rings(Color(40, 40, 44), {Color(220, 220, 226), Color(180, 180, 190), Color(90, 90, 96)}, 2.2f));
        Place(atlas, 216, Rings(Color(44, 40, 30), {Color(250, 210, 80), Color(210, 170, 50), Color(110, 90, 40)}, 2.2f));
        Place(atlas, 152, Rings(Color(36, 40, 40), {Color(190, 200, 196), Color(150, 160, 158), Color(80, 86, 86)}, 2.2f));
        Place(atlas, 191, Rings(Color(236, 226, 200),
                                {Color(210, 30, 30), Color(240, 240, 230), Color(210, 30, 30), Color(240, 240, 230),
                                 Color(210, 30, 30)},
                                1.6f));
    }

    void WritePreview(const Engine::Image& atlas, const char* path, int scale)
    {
        Engine::Image preview(atlas.Width * scale, atlas.Height * scale);
        for (int y = 0; y < preview.Height; ++y)
            for (int x = 0; x < preview.Width; ++x)
            {
                int ax = x / scale, ay = y / scale;
                bool border = (x % (Size * scale) == 0) || (y % (Size * scale) == 0);
                int checker = ((x / 4) + (y / 4)) % 2 == 0 ? 200 : 150;
                Color c = atlas.Pixels[static_cast<std::size_t>(ay * atlas.Width + ax)];
                int alpha = c.A();
                auto mix = [&](int channel) { return (channel * alpha + checker * (255 - alpha)) / 255; };
                preview.Pixels[static_cast<std::size_t>(y * preview.Width + x)] =
                    border ? Color(255, 0, 255) : Color(mix(c.R()), mix(c.G()), mix(c.B()));
            }
        std::ofstream out(path, std::ios::binary);
        Engine::ImageFile::Save(preview, out, Engine::ImageFileFormat::Png, true);
    }
    // The pails: the green enamelled tin of the pail with its rolled rim and a seam, and the tiles of what they hold:
    // still water in opaque greys for its tint, magma, a curdled pale tile for spoilt fills (tinted
    // for soup) and a smooth broth in light greys for the soup's tint.
    void PlacePailTiles(Engine::Image& atlas)
    {
        Tile tin = Grain(1341, {{46, 104, 92}, {54, 118, 104}, {62, 132, 116}, {72, 146, 128}}, 4, 0.3f);
        for (int x = 0; x < Size; ++x)
        {
            tin.At(x, 0) = Color(214, 220, 218);
            tin.At(x, 1) = Color(30, 70, 62);
            tin.At(x, 10) = Color(40, 86, 76);
            tin.At(x, 15) = Color(28, 60, 54);
        }
        for (int y = 2; y < 15; ++y)
            tin.At(7, y) = Color(44, 96, 84);
        Place(atlas, 205, tin);
        Tile ripples = Water(0, 0);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                ripples.At(x, y) = Color(ripples.Get(x, y).R(), ripples.Get(x, y).G(), ripples.Get(x, y).B());
        Place(atlas, 222, ripples);
        Place(atlas, 141, Magma(0, 0));
        Tile curdled = Grain(1342, {{168, 176, 150}, {186, 192, 166}, {204, 208, 184}, {222, 224, 204}}, 3, 0.2f);
        Speckle(curdled, 1343, 0.12f, Color(132, 142, 108), 1);
        Speckle(curdled, 1344, 0.06f, Color(240, 240, 226), 2);
        Place(atlas, 160, curdled);
        Place(atlas, 223, Grain(1345, {{214, 214, 214}, {226, 226, 226}, {238, 238, 238}, {250, 250, 250}}, 4, 0.25f));
        // The clothes' scraps when one is torn apart: woven cloth.
        Tile cloth = Grain(1346, {{70, 52, 120}, {82, 62, 136}, {94, 72, 150}}, 4, 0.3f);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if ((x + y) % 4 == 0)
                    cloth.At(x, y) = Color(54, 40, 98);
        Place(atlas, 132, cloth);
    }

    // The arrow shaft: pale, straight-grained wood, with darker lines running down it.
    Tile ArrowShaft()
    {
        Tile tile = Grain(1501, {{206, 176, 128}, {216, 188, 140}, {226, 200, 154}}, 2, 0.3f);
        for (int y = 0; y < Size; ++y)
            for (int x : {2, 7, 12})
                if (Random(1502, x, y) < 0.8f)
                    tile.At(x, y) = Color(184, 150, 104);
        return tile;
    }

    // Bow wood: dark red-brown heartwood, polished, with a pale edge of sapwood down one side and
    // darker streaks along the grain.
    Tile BowWood()
    {
        Tile tile = Grain(1503, {{100, 46, 28}, {114, 56, 34}, {128, 66, 40}}, 2, 0.35f);
        for (int y = 0; y < Size; ++y)
        {
            for (int x : {4, 10})
                if (Random(1504, x, y) < 0.75f)
                    tile.At(x, y) = Color(78, 34, 20);
            tile.At(14, y) = Color(196, 150, 96);
            tile.At(15, y) = Color(178, 130, 80);
        }
        return tile;
    }

    // The eggs' shell, speckled, and the game pieces' smooth lacquer, both in pale greys for the
    // tints of the kinds of egg and of the pieces' colours.
    void PlaceEggAndPieceTiles(Engine::Image& atlas)
    {
        Tile shell = Grain(1401, {{228, 228, 228}, {236, 236, 236}, {244, 244, 244}, {250, 250, 250}}, 4, 0.25f);
        Speckle(shell, 1402, 0.1f, Color(148, 148, 148), 1);
        Speckle(shell, 1403, 0.04f, Color(102, 102, 102), 2);
        Place(atlas, 250, shell);
        Tile lacquer = Grain(1404, {{222, 222, 222}, {232, 232, 232}, {242, 242, 242}}, 4, 0.12f);
        for (int x = 0; x < Size; ++x)
            lacquer.At(x, 2) = Color(252, 252, 252);
        Place(atlas, 251, lacquer);
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4)
    {
        std::fprintf(stderr, "usage: cw_blockatlas <output .png> [<preview .png> <scale>]\n");
        return 2;
    }
    try
    {
        Engine::Image atlas(256, 256);
        Place(atlas, 0, GrassTop());
        Place(atlas, 1, Granite());
        Place(atlas, 2, Dirt());
        Place(atlas, 3, GrassSide());
        Place(atlas, 4, Planks());
        Place(atlas, 7, Bricks());
        Place(atlas, 16, Cobblestone());
        Place(atlas, 22, StoneBricks());
        Place(atlas, 38, Marble());
        Place(atlas, 80, Foliage());
        Place(atlas, 81, CabinetFront());
        // The painted tiles of the slabs and stairs of each material.
        Place(atlas, 23, Painted(Bricks()));
        Place(atlas, 24, Painted(Granite()));
        Place(atlas, 39, Painted(StoneBricks()));
        Place(atlas, 40, Painted(Basalt()));
        Place(atlas, 50, Painted(Cobblestone()));
        Place(atlas, 51, Painted(Marble()));
        Place(atlas, 64, Painted(Sandstone()));
        Place(atlas, 69, Painted(Planks()));
        Place(atlas, 15, Painted(Clay()));
        Place(atlas, 17, Bedrock());
        Place(atlas, 18, Sand());
        Place(atlas, 19, Gravel());
        Place(atlas, 20, Sandstone());
        Place(atlas, 33, Basalt());
        Place(atlas, 34, Clay());
        Place(atlas, 35, Mud());
        Place(atlas, 36, Ice());
        Place(atlas, 66, Snow());
        Place(atlas, 68, SnowySide());
        // Deposits (the row below the cut rings of the woods).
        Place(atlas, 176, CoalOre());
        Place(atlas, 177, IronOre());
        Place(atlas, 178, CopperOre());
        Place(atlas, 179, RockSalt());
        Place(atlas, 180, TinOre());
        Place(atlas, 181, CrystalOre());
        Place(atlas, 182, SilverOre());
        Place(atlas, 183, Amber());
        // Trees: the bark and cut rings of each kind's wood, then its leaves.
        PlaceWood(atlas, 144, 311, Color(92, 96, 54), Color(236, 210, 122), 0.1f);
        PlaceWood(atlas, 145, 312, Color(232, 230, 224), Color(210, 170, 100), 0.35f);
        PlaceWood(atlas, 146, 313, Color(34, 60, 43), Color(90, 134, 90), 0.12f);
        PlaceWood(atlas, 147, 314, Color(138, 50, 39), Color(222, 128, 94), 0.1f);
        PlaceWood(atlas, 148, 315, Color(190, 106, 54), Color(255, 168, 90), 0.08f);
        PlaceWood(atlas, 149, 316, Color(158, 148, 116), Color(212, 196, 156), 0.1f);
        // The leaves are drawn in greys: the climate and the season colour them.
        Place(atlas, 103, Greyed(Leaves(321, {{40, 96, 30}, {50, 112, 36}, {62, 128, 44}, {78, 144, 54}}, 0.18f)));
        Place(atlas, 98, Greyed(Leaves(322, {{92, 150, 54}, {108, 166, 62}, {124, 180, 72}}, 0.22f)));
        Place(atlas, 99, Greyed(Leaves(323, {{24, 70, 40}, {30, 82, 46}, {38, 94, 54}}, 0.16f)));
        Place(atlas, 100, Greyed(Leaves(324, {{36, 86, 70}, {44, 100, 80}, {54, 114, 92}}, 0.2f)));
        Place(atlas, 101, Greyed(Leaves(325, {{106, 122, 46}, {122, 138, 54}, {138, 150, 64}}, 0.26f)));
        Place(atlas, 108, Greyed(Leaves(326, {{60, 128, 40}, {74, 146, 48}, {90, 160, 60}}, 0.3f)));
        // Bare crowns in winter, and sparse young leaves when they bud.
        Place(atlas, 106, BareBranches());
        Place(atlas, 107, Greyed(Leaves(327, {{80, 140, 60}, {100, 160, 70}, {130, 190, 90}}, 0.55f)));
        // Small plants, water plants and the marks of the generators.
        // Tall grass and its young shoots, in greys for the climate tint.
        Place(atlas, 85, Greyed(Tuft(331, {{70, 140, 50}, {86, 156, 58}, {100, 170, 66}}, 9, 6, 12)));
        Place(atlas, 84, Greyed(Tuft(345, {{70, 140, 50}, {86, 156, 58}, {100, 170, 66}}, 6, 3, 6)));
        // Rye: wild (tinted greys, young and grown), then the eight stages of sown rye.
        Place(atlas, 86, Greyed(GrainStalks(2)));
        Place(atlas, 87, Greyed(GrainStalks(6)));
        for (int stage = 0; stage < 8; ++stage)
            Place(atlas, 88 + stage, GrainStalks(stage));
        // The mushrooms' kinds.
        // The saplings of the six trees: oak; birch and acacia; the two needled trees; the palm.
        Place(atlas, 56, Sapling(351, SaplingShape::Broad, Color(80, 140, 50), Color(110, 78, 48)));
        Place(atlas, 72, Sapling(352, SaplingShape::Broad, Color(140, 176, 70), Color(200, 196, 180)));
        Place(atlas, 73, Sapling(353, SaplingShape::Spire, Color(46, 102, 64), Color(96, 66, 44)));
        Place(atlas, 110, Sapling(354, SaplingShape::Fan, Color(128, 160, 60), Color(150, 120, 80)));
        // Small items.
        Place(atlas, 57, Twig());
        Place(atlas, 58, Flint());
        Place(atlas, 59, Spark());
        Place(atlas, 112, Flower(332, Color(214, 40, 40), Color(250, 210, 60), 10));
        Place(atlas, 113, Flower(333, Color(246, 214, 50), Color(200, 120, 30), 9));
        Place(atlas, 114, Flower(334, Color(70, 110, 230), Color(240, 240, 250), 8));
        Place(atlas, 115, Shrub(335, Color(120, 92, 60)));
        Place(atlas, 116, Flower(336, Color(236, 130, 190), Color(250, 240, 120), 6));
        Place(atlas, 119, Tuft(339, {{30, 120, 60}, {40, 138, 70}, {50, 152, 80}}, 6, 8, 13));
        Place(atlas, 120, Flower(340, Color(240, 236, 250), Color(200, 80, 160), 11));
        Place(atlas, 121, Cactus());
        Place(atlas, 125, DesignVoxels());
        Place(atlas, 31, Glow());
        Place(atlas, 127, Ivy());
        Place(atlas, 128, GrassMat());
        Place(atlas, 129, Spikes());
        Place(atlas, 133, Bowl());
        Place(atlas, 134, SummitFlag());
        // Farmland, sawdust, fire (its tips, the lower of two and the base of three cells), the
        // vine's sprites, seeds, the gourds' fresh and spoilt skins (6 columns left and 4 rows
        // down of the fresh ones) and thorns.
        Place(atlas, 37, FarmlandTop(false));
        Place(atlas, 53, FarmlandTop(true));
        Place(atlas, 42, Sawdust());
        Place(atlas, 9, Flames(281, 11.0f, 4.0f));
        Place(atlas, 25, Flames(282, 20.0f, 3.0f));
        Place(atlas, 41, Flames(283, 24.0f, 1.0f));
        // The sprout of the smallest gourd and the seedlings of the flowers.
        Place(atlas, 11, Sprout());
        Place(atlas, 28, GourdVine());
        Place(atlas, 74, SeedTile(true));
        Place(atlas, 75, SeedTile(false));
        const Palette gourd{{214, 164, 58}, {228, 182, 72}, {238, 198, 90}, {246, 214, 112}};
        const Palette stem{{70, 96, 40}, {84, 112, 48}, {100, 128, 58}};
        Place(atlas, 77, GourdSkin(gourd, Color(170, 118, 36), false, 291));
        Place(atlas, 78, GourdSkin(gourd, Color(170, 118, 36), true, 292));
        Place(atlas, 79, GourdStem(stem));
        Place(atlas, 135, Spoilt(GourdSkin(gourd, Color(170, 118, 36), false, 291), 293));
        Place(atlas, 136, Spoilt(GourdSkin(gourd, Color(170, 118, 36), true, 292), 294));
        Place(atlas, 137, Spoilt(GourdStem(stem), 295));
        Place(atlas, 43, Thorns());
        // The carved stone and the spout block, the wall painting and shield, the iron railing and
        // the leaf canopy.
        Place(atlas, 27, CarvedStoneFront());
        Place(atlas, 26, CarvedStoneBack());
        Place(atlas, 48, CarvedStoneSide());
        Place(atlas, 49, DressedStone(305, jade));
        Place(atlas, 62, DressedStone(306, porphyry));
        Place(atlas, 52, SpoutFront());
        Place(atlas, 44, IronBars());
        Place(atlas, 47, PaintedCutout(IronBars()));
        Place(atlas, 54, Painting());
        Place(atlas, 55, Shield());
        Place(atlas, 60, LeafCanopy());
        // The wall plants, the crop (its first stage shows the sprout of slot 11), the sea life, the
        // torch, the carpet and the item materials.
        Place(atlas, 29, Crop(1));
        Place(atlas, 30, Crop(2));
        Place(atlas, 104, KelpSprite());
        Place(atlas, 105, SeagrassSprite());
        Place(atlas, 243, Urchin());
        Place(atlas, 111, Starfish());
        Place(atlas, 240, TorchStick());
        Place(atlas, 241, Flame());
        Place(atlas, 242, Carpet());
        Place(atlas, 45, Slate());
        Place(atlas, 96, Chalk());
        Place(atlas, 61, Malachite());
        Place(atlas, 208, Obsidian());
        Place(atlas, 46, Metal());
        Place(atlas, 70, Sulphur());
        Place(atlas, 244, Feather());
        Place(atlas, 245, Twine());
        // The dressed stone of a dark rim, told apart from its plain basalt slabs.
        Place(atlas, 246, Dressed(Basalt()));
        // The surface boards: the signpost's wood and the notice board's slate, and the slate painted.
        Place(atlas, 65, SignBoard());
        Place(atlas, 67, NoticeSlate());
        Place(atlas, 63, Painted(NoticeSlate()));
        // The outdoor models: marker stones and their moss, the offering bowl, the camp banner's cloth
        // and pole, the campfire's logs and the wild hive's skep and comb.
        Place(atlas, 97, MarkerStone());
        Place(atlas, 102, Moss());
        Place(atlas, 109, GlazedClay());
        Place(atlas, 117, BannerCloth());
        Place(atlas, 118, CharredLog());
        Place(atlas, 122, Skep());
        Place(atlas, 123, Comb());
        Place(atlas, 124, BannerPole());
        // The hatches.
        Place(atlas, 71, WoodenHatch());
        Place(atlas, 76, IronHatch());
        // The thin items' tiles and the flat items.
        Place(atlas, 32, Parchment());
        Place(atlas, 82, BroadLeaf());
        Place(atlas, 83, PennantCloth());
        Place(atlas, 126, Candle());
        Place(atlas, 130, Pouch());
        Place(atlas, 131, Bandage());
        Place(atlas, 239, ArrowShaft());
        Place(atlas, 249, BowWood());
        // The banner compass's model tile, the pine cone and the sea glass.
        Place(atlas, 253, CompassTile());
        Place(atlas, 254, PineCone());
        Place(atlas, 255, SeaGlass());
        // The cow charm.
        Place(atlas, 232, CowCharm());
        // The shot (a ball, drawn small for a pellet, and a load of buckshot), the ladders, and the
        // tile of an item whose kind is unknown.
        Place(atlas, 236, MusketBall());
        Place(atlas, 237, Buckshot());
        Place(atlas, 238, Ladder());
        Place(atlas, 229, UnknownItem());
        PlaceCircuitTiles(atlas);
        PlaceDoorTiles(atlas);
        PlaceFluid(atlas, 210, Water);
        PlaceFluid(atlas, 218, Magma);
        PlacePailTiles(atlas);
        PlaceEggAndPieceTiles(atlas);

        std::ofstream out(argv[1], std::ios::binary);
        Engine::ImageFile::Save(atlas, out, Engine::ImageFileFormat::Png, true);
        if (!out)
        {
            std::fprintf(stderr, "cw_blockatlas: cannot write %s\n", argv[1]);
            return 1;
        }
        if (argc == 4)
            WritePreview(atlas, argv[2], std::max(1, std::atoi(argv[3])));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "cw_blockatlas: %s\n", e.what());
        return 1;
    }
}
