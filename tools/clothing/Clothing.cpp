// Paints the textures of the clothes that the clothing table lists. A texture is laid over the outer
// layer of a player's figure, which uses the skin sheet's layout: a 64 x 64 sheet of sixteen 16 x 16
// tiles (tile t at column t mod 4, row t div 4), each tile one kind of box face, seen from outside
// with the tile's top up. What a piece of clothing does not cover stays clear.
//
// Usage: cw_clothing <textures folder>; the same bytes on every run.
#include "engine/math/Color.h"
#include "engine/media/data/Image.h"
#include "tools/GeneratedImage.h"
#include "tools/SkinTiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace
{
    using Engine::Color;

    using SkinSheet::Tile;
    using enum SkinSheet::Tile;

    // A deterministic value in 0..1 for a pixel.
    float Noise(std::uint32_t seed, int x, int y)
    {
        std::uint32_t h = seed * 2654435761u ^ static_cast<std::uint32_t>(x) * 40503u ^
                          static_cast<std::uint32_t>(y) * 2246822519u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        return static_cast<float>(h & 0xFFFF) / 65535.0f;
    }

    Color Shade(Color c, float f)
    {
        auto ch = [f](int v) { return static_cast<int>(std::min(255.0f, static_cast<float>(v) * f)); };
        return Color(ch(c.R()), ch(c.G()), ch(c.B()));
    }

    // Paints rows y0 .. y1 - 1 of a tile with the pattern, which gets the pixel's place in the tile.
    void Paint(Engine::Image& sheet, int tile, int y0, int y1, const std::function<Color(int, int)>& pattern)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 16; ++x)
                sheet.SetPixel((tile % 4) * 16 + x, (tile / 4) * 16 + y, pattern(x, y));
    }

    std::function<Color(int, int)> Woven(Color base, std::uint32_t seed)
    {
        return [base, seed](int x, int y)
        { return Shade(base, 0.9f + 0.1f * Noise(seed, x, y) + (((x + y) % 4 == 0) ? -0.06f : 0.0f)); };
    }

    Engine::Image StrawHat()
    {
        Engine::Image sheet(64, 64);
        const Color straw(222, 188, 96), band(150, 40, 36);
        auto weave = [straw](int x, int y) { return Shade(straw, ((x / 2 + y) % 3 == 0) ? 0.82f : 0.95f + 0.05f * Noise(11, x, y)); };
        Paint(sheet, Hair, 0, 16, weave);
        for (int tile : {Face, HeadBack, HeadSide})
        {
            Paint(sheet, tile, 0, 5, weave);
            Paint(sheet, tile, 5, 7, [band](int, int) { return band; });
        }
        return sheet;
    }

    Engine::Image LinenShirt()
    {
        Engine::Image sheet(64, 64);
        const Color linen(236, 232, 222);
        for (int tile : {ShirtFront, ShirtBack, ShirtSide, Shoulders})
            Paint(sheet, tile, 0, 16, Woven(linen, 21));
        // Buttons down the front and a collar.
        Paint(sheet, ShirtFront, 0, 16, [linen](int x, int y)
              {
                  if (y < 2 && (x < 5 || x > 10))
                      return Shade(linen, 0.8f);
                  if (x == 8 && y % 4 == 2)
                      return Color(120, 110, 96);
                  return Shade(linen, 0.92f + 0.08f * Noise(22, x, y));
              });
        return sheet;
    }

    Engine::Image WoolTrousers()
    {
        Engine::Image sheet(64, 64);
        const Color wool(228, 226, 220);
        for (int tile : {TrousersFront, TrousersSide, TrousersTop})
            Paint(sheet, tile, 0, tile == TrousersTop ? 16 : 14, Woven(wool, 31));
        // A seam down the side and a belt at the top.
        Paint(sheet, TrousersSide, 0, 14, [wool](int x, int y)
              { return x == 7 ? Shade(wool, 0.75f) : Shade(wool, 0.9f + 0.1f * Noise(32, x, y)); });
        Paint(sheet, TrousersFront, 0, 2, [](int, int) { return Color(90, 64, 40); });
        return sheet;
    }

    Engine::Image LeatherBoots()
    {
        Engine::Image sheet(64, 64);
        const Color leather(112, 70, 38);
        for (int tile : {TrousersFront, TrousersSide})
        {
            Paint(sheet, tile, 10, 16, [leather](int x, int y) { return Shade(leather, 0.85f + 0.2f * Noise(41, x, y)); });
            Paint(sheet, tile, 10, 11, [leather](int, int) { return Shade(leather, 1.3f); });
        }
        Paint(sheet, Sole, 0, 16, [](int x, int y) { return Shade(Color(52, 36, 24), 0.9f + 0.1f * Noise(42, x, y)); });
        return sheet;
    }

    Engine::Image FurCoat()
    {
        Engine::Image sheet(64, 64);
        const Color fur(134, 96, 60);
        auto tufts = [fur](int x, int y)
        { return Shade(fur, 0.75f + 0.35f * Noise(51, x / 2, y) + ((y + x / 3) % 5 == 0 ? 0.15f : 0.0f)); };
        for (int tile : {ShirtFront, ShirtBack, ShirtSide, Shoulders})
            Paint(sheet, tile, 0, 16, tufts);
        // The coat reaches down over the hips.
        for (int tile : {TrousersFront, TrousersSide})
            Paint(sheet, tile, 0, 4, tufts);
        Paint(sheet, ShirtFront, 0, 16, [tufts](int x, int y) { return x == 7 || x == 8 ? Color(70, 48, 30) : tufts(x, y); });
        return sheet;
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: cw_clothing <textures folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, Engine::Image (*)()> textures[] = {
        {"StrawHat", StrawHat}, {"LinenShirt", LinenShirt}, {"WoolTrousers", WoolTrousers},
        {"LeatherBoots", LeatherBoots}, {"FurCoat", FurCoat}};
    for (const auto& [name, paint] : textures)
        if (!Tools::SavePng(paint(), (folder + "/" + name + ".png").c_str(), "cw_clothing"))
            return 1;
    return 0;
}
