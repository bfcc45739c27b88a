// Paints the interface atlas and the screenshot stamp, the same bytes on every build:
// - Gui.png: 128 x 64, eight 32 x 32 cells of icons (folder, world, texture pack, skin, design
//   pack and the icon of an unknown kind), flat pixel-art shapes with a one-pixel dark outline;
// - GuiRegions.txt: the atlas description, one "name x y width height" line per icon;
// - CaptureStamp.png: 192 x 36, a dark translucent bevelled banner with a row of block-coloured
//   cubes, stamped at the top of screenshots.
// Usage: cw_guiatlas <atlas folder> <stamp folder>
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace
{
    using Engine::Color;
    using Engine::Image;

    constexpr int Cell = 32;

    Color Rgb(int r, int g, int b, int a = 255)
    {
        return Color(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                     static_cast<std::uint8_t>(a));
    }

    // Fills the pixels of one cell for which the shape answers a colour.
    void Paint(Image& image, int cellX, int cellY, const std::function<bool(int x, int y, Color& color)>& shape)
    {
        for (int y = 0; y < Cell; y++)
            for (int x = 0; x < Cell; x++)
            {
                Color color;
                if (shape(x, y, color))
                    image.SetPixel(cellX * Cell + x, cellY * Cell + y, color);
            }
    }

    // A dark outline around every opaque pixel of a cell.
    void Outline(Image& image, int cellX, int cellY)
    {
        Image copy = image;
        for (int y = 0; y < Cell; y++)
            for (int x = 0; x < Cell; x++)
            {
                int px = cellX * Cell + x, py = cellY * Cell + y;
                if (copy.GetPixel(px, py).A() != 0)
                    continue;
                bool edge = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++)
                    {
                        int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < Cell && ny < Cell &&
                            copy.GetPixel(cellX * Cell + nx, cellY * Cell + ny).A() != 0)
                            edge = true;
                    }
                if (edge)
                    image.SetPixel(px, py, Rgb(20, 22, 26));
            }
    }

    bool InBox(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

    Image Atlas(std::string& description)
    {
        Image image(4 * Cell, 2 * Cell, Rgb(0, 0, 0, 0));
        // Folder: a tan folder with its tab and a lighter front flap.
        Paint(image, 0, 0, [](int x, int y, Color& c) {
            if (InBox(x, y, 4, 7, 14, 10) || InBox(x, y, 4, 10, 28, 26))
            {
                c = y >= 14 ? Rgb(222, 184, 108) : Rgb(186, 146, 78);
                return true;
            }
            return false;
        });
        // World: a globe of sea and land.
        Paint(image, 1, 0, [](int x, int y, Color& c) {
            double dx = x - 15.5, dy = y - 15.5;
            if (dx * dx + dy * dy > 12.5 * 12.5)
                return false;
            double land = std::sin(x * 0.45) + std::cos(y * 0.38 + x * 0.12);
            c = land > 0.6 ? Rgb(84, 156, 72) : Rgb(58, 112, 178);
            if (dx + dy < -10)
                c = Rgb(std::min(255, c.R() + 40), std::min(255, c.G() + 40), std::min(255, c.B() + 40));
            return true;
        });
        // Texture pack: four block tiles.
        Paint(image, 2, 0, [](int x, int y, Color& c) {
            if (!InBox(x, y, 5, 5, 27, 27) || x == 16 || y == 16)
                return false;
            bool right = x > 16, bottom = y > 16;
            int speck = ((x * 7 + y * 13) % 5 == 0) ? -18 : 0;
            Color base = !bottom ? (!right ? Rgb(128, 128, 132) : Rgb(96, 150, 64))
                                 : (!right ? Rgb(150, 110, 66) : Rgb(214, 200, 140));
            c = Rgb(base.R() + speck, base.G() + speck, base.B() + speck);
            return true;
        });
        // Skin: a standing figure.
        Paint(image, 3, 0, [](int x, int y, Color& c) {
            if (InBox(x, y, 12, 4, 20, 12))
                c = Rgb(226, 186, 150);
            else if (InBox(x, y, 10, 12, 22, 21) || InBox(x, y, 7, 12, 10, 20) || InBox(x, y, 22, 12, 25, 20))
                c = Rgb(70, 132, 170);
            else if (InBox(x, y, 11, 21, 15, 29) || InBox(x, y, 17, 21, 21, 29))
                c = Rgb(74, 70, 96);
            else
                return false;
            return true;
        });
        // Design pack: three stacked cubes, each with a light top and a shaded side.
        Paint(image, 0, 1, [](int x, int y, Color& c) {
            struct Cube
            {
                int x, y;
                Color color;
            };
            const Cube cubes[3] = {{4, 15, Rgb(196, 96, 80)}, {16, 15, Rgb(92, 140, 196)}, {10, 4, Rgb(220, 190, 90)}};
            for (const Cube& cube : cubes)
                if (InBox(x, y, cube.x, cube.y, cube.x + 12, cube.y + 12))
                {
                    int shade = y < cube.y + 3 ? 40 : (x >= cube.x + 9 ? -40 : 0);
                    c = Rgb(std::clamp(cube.color.R() + shade, 0, 255), std::clamp(cube.color.G() + shade, 0, 255),
                            std::clamp(cube.color.B() + shade, 0, 255));
                    return true;
                }
            return false;
        });
        // Unknown kind: a grey sheet with a folded corner.
        Paint(image, 1, 1, [](int x, int y, Color& c) {
            if (!InBox(x, y, 8, 4, 24, 28) || (x - 16 > y - 4 + 2 && y < 12))
                return false;
            c = (x >= 17 && y < 11 && x - 17 <= 10 - y) ? Rgb(150, 152, 158) : Rgb(196, 198, 204);
            return true;
        });
        for (int cy = 0; cy < 2; cy++)
            for (int cx = 0; cx < 4; cx++)
                Outline(image, cx, cy);
        description = "Folder 0 0 32 32\nWorld 32 0 32 32\nTexturePack 64 0 32 32\nSkin 96 0 32 32\n"
                      "DesignPack 0 32 32 32\nUnknown 32 32 32 32\n";
        return image;
    }

    Image Stamp()
    {
        constexpr int Width = 192, Height = 36;
        Image image(Width, Height, Rgb(0, 0, 0, 0));
        const Color cubes[6] = {Rgb(128, 128, 132), Rgb(96, 150, 64), Rgb(150, 110, 66),
                                Rgb(214, 200, 140), Rgb(58, 112, 178), Rgb(196, 96, 80)};
        for (int y = 0; y < Height; y++)
            for (int x = 0; x < Width; x++)
            {
                // The banner: rounded at the bottom corners, lighter along its top and left edges.
                bool corner = y >= Height - 4 && (x < 4 || x >= Width - 4) &&
                              std::hypot(x < 4 ? 4 - x : x - (Width - 5), y - (Height - 5)) > 4.0;
                if (corner)
                    continue;
                Color c = (y == Height - 1 || x == 0 || x == Width - 1) ? Rgb(90, 96, 110, 200) : Rgb(28, 32, 40, 170);
                int i = (x - 24) / 24;
                int local = (x - 24) % 24;
                if (x >= 24 && i < 6 && local >= 4 && local < 20 && y >= 10 && y < 26)
                {
                    Color base = cubes[i];
                    int shade = y < 14 ? 36 : (local >= 16 ? -36 : 0);
                    c = Rgb(std::clamp(base.R() + shade, 0, 255), std::clamp(base.G() + shade, 0, 255),
                            std::clamp(base.B() + shade, 0, 255));
                }
                image.SetPixel(x, y, c);
            }
        return image;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: cw_guiatlas <atlas folder> <stamp folder>\n");
        return 2;
    }
    std::string description;
    std::string atlas = argv[1];
    if (!Tools::SavePng(Atlas(description), (atlas + "/Gui.png").c_str(), "cw_guiatlas") ||
        !Tools::SavePng(Stamp(), (std::string(argv[2]) + "/CaptureStamp.png").c_str(), "cw_guiatlas"))
        return 1;
    std::ofstream out(atlas + "/GuiRegions.txt", std::ios::binary | std::ios::trunc);
    out << description;
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "cw_guiatlas: writing the atlas description failed\n");
        return 1;
    }
    return 0;
}
