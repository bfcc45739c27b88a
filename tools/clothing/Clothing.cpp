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

    // The garments the rest of the table shares: a cut painted in a cloth of its own. Dyeable pieces
    // are woven in pale shades, for the dye to colour.
    enum class Cut
    {
        Cap,      // a close cap over the crown
        Brim,     // a crown with a band
        Fur,      // a tall fur hat
        Hood,     // a hood over the head and shoulders
        Shirt,    // body and sleeves
        Tunic,    // a long shirt that reaches over the hips
        Vest,     // body without sleeves
        Jacket,   // body and sleeves, open down the front
        Trousers, // both legs down to the shoe
        Breeches, // both legs to the knee
        Skirt,    // over the hips and thighs
        Apron,    // the front of the hips and thighs
        Shoes,    // the foot and the sole
        Boots,    // up the shin
        Clogs,    // wooden shoes
    };

    struct Garment
    {
        const char* Name;
        Cut Shape;
        Color Cloth;
        std::uint32_t Seed;
    };

    Engine::Image Paint(const Garment& g)
    {
        Engine::Image sheet(64, 64);
        const Color cloth = g.Cloth;
        const std::uint32_t seed = g.Seed;
        auto woven = Woven(cloth, seed);
        auto furry = [cloth, seed](int x, int y)
        { return Shade(cloth, 0.75f + 0.35f * Noise(seed, x / 2, y) + ((y + x / 3) % 5 == 0 ? 0.15f : 0.0f)); };
        auto grain = [cloth, seed](int x, int y)
        { return Shade(cloth, 0.85f + 0.15f * Noise(seed, x, y / 4) + (x % 5 == 0 ? -0.1f : 0.0f)); };
        auto sole = [seed](int x, int y) { return Shade(Color(52, 36, 24), 0.9f + 0.1f * Noise(seed + 1, x, y)); };
        auto head = [&](int rows, const std::function<Color(int, int)>& pattern)
        {
            Paint(sheet, Hair, 0, 16, pattern);
            for (int tile : {Face, HeadBack, HeadSide})
                Paint(sheet, tile, 0, rows, pattern);
        };
        auto body = [&](bool sleeves, const std::function<Color(int, int)>& pattern)
        {
            for (int tile : {ShirtFront, ShirtBack, ShirtSide, Shoulders})
                Paint(sheet, tile, 0, 16, pattern);
            if (sleeves)
                for (int tile : {Sleeve, SleeveTop})
                    Paint(sheet, tile, 0, 16, pattern);
        };
        auto legs = [&](int y0, int y1, const std::function<Color(int, int)>& pattern)
        {
            for (int tile : {TrousersFront, TrousersSide})
                Paint(sheet, tile, y0, y1, pattern);
        };
        switch (g.Shape)
        {
        case Cut::Cap:
            head(4, woven);
            break;
        case Cut::Brim:
            head(5, woven);
            for (int tile : {Face, HeadBack, HeadSide})
                Paint(sheet, tile, 5, 7, [cloth](int, int) { return Shade(cloth, 0.55f); });
            break;
        case Cut::Fur:
            head(6, furry);
            break;
        case Cut::Hood:
            Paint(sheet, Hair, 0, 16, woven);
            for (int tile : {HeadBack, HeadSide})
                Paint(sheet, tile, 0, 16, woven);
            Paint(sheet, Face, 0, 3, woven);
            Paint(sheet, Shoulders, 0, 16, woven);
            break;
        case Cut::Shirt:
            body(true, woven);
            break;
        case Cut::Tunic:
            body(true, woven);
            legs(0, 5, woven);
            Paint(sheet, ShirtFront, 12, 14, [cloth](int, int) { return Shade(cloth, 0.6f); });
            break;
        case Cut::Vest:
            body(false, woven);
            Paint(sheet, ShirtFront, 0, 16, [woven](int x, int y) { return x == 7 || x == 8 ? Color(0, 0, 0, 0) : woven(x, y); });
            break;
        case Cut::Jacket:
            body(true, grain);
            Paint(sheet, ShirtFront, 0, 16, [grain, cloth](int x, int y)
                  { return x == 7 || x == 8 ? Shade(cloth, 0.5f) : grain(x, y); });
            break;
        case Cut::Trousers:
            legs(0, 14, woven);
            Paint(sheet, TrousersTop, 0, 16, woven);
            break;
        case Cut::Breeches:
            legs(0, 8, woven);
            legs(8, 9, [cloth](int, int) { return Shade(cloth, 0.7f); });
            Paint(sheet, TrousersTop, 0, 16, woven);
            break;
        case Cut::Skirt:
            legs(0, 9, woven);
            legs(9, 10, [cloth](int, int) { return Shade(cloth, 0.75f); });
            break;
        case Cut::Apron:
            Paint(sheet, TrousersFront, 0, 11, grain);
            Paint(sheet, TrousersFront, 0, 1, [cloth](int, int) { return Shade(cloth, 0.5f); });
            break;
        case Cut::Shoes:
            legs(13, 16, woven);
            Paint(sheet, Sole, 0, 16, sole);
            break;
        case Cut::Boots:
            legs(8, 16, grain);
            legs(8, 9, [cloth](int, int) { return Shade(cloth, 1.25f); });
            Paint(sheet, Sole, 0, 16, sole);
            break;
        case Cut::Clogs:
            legs(12, 16, grain);
            Paint(sheet, Sole, 0, 16, grain);
            break;
        }
        return sheet;
    }

    // Pale cloth takes dye; the rest keeps its own colour.
    const Color Undyed(232, 228, 218);
    const Garment garments[] = {
        {"KnittedCap", Cut::Cap, Undyed, 101},
        {"FeatheredCap", Cut::Brim, Color(60, 110, 70), 102},
        {"FurHat", Cut::Fur, Color(120, 86, 56), 103},
        {"WoolHood", Cut::Hood, Undyed, 104},
        {"LeatherHood", Cut::Hood, Color(116, 74, 42), 105},
        {"FeltHat", Cut::Brim, Color(80, 70, 64), 106},
        {"WoolTunic", Cut::Tunic, Undyed, 111},
        {"QuiltedVest", Cut::Vest, Undyed, 112},
        {"CottonSmock", Cut::Tunic, Color(240, 236, 228), 113},
        {"LeatherJerkin", Cut::Vest, Color(112, 70, 38), 114},
        {"CanvasJacket", Cut::Jacket, Undyed, 115},
        {"PaddedCoat", Cut::Jacket, Color(150, 130, 100), 116},
        {"WorkShirt", Cut::Shirt, Undyed, 117},
        {"WrapSkirt", Cut::Skirt, Undyed, 121},
        {"LeatherApron", Cut::Apron, Color(120, 78, 44), 122},
        {"LinenBreeches", Cut::Breeches, Undyed, 123},
        {"CanvasTrousers", Cut::Trousers, Undyed, 124},
        {"PatchedTrousers", Cut::Trousers, Color(226, 222, 210), 125},
        {"WoolLeggings", Cut::Trousers, Color(236, 234, 228), 126},
        {"FurLeggings", Cut::Trousers, Color(128, 92, 58), 127},
        {"QuiltedTrousers", Cut::Trousers, Color(210, 204, 190), 128},
        {"FeltShoes", Cut::Shoes, Undyed, 131},
        {"WoodenClogs", Cut::Clogs, Color(168, 128, 78), 132},
        {"WalkingShoes", Cut::Shoes, Color(96, 62, 36), 133},
        {"FurBoots", Cut::Boots, Color(124, 90, 60), 134},
        {"RopeSandals", Cut::Shoes, Color(196, 170, 110), 135},
        {"RidingBoots", Cut::Boots, Color(60, 40, 28), 136},
        {"StrawSunHat", Cut::Brim, Color(214, 186, 110), 107},
        {"OilskinCoat", Cut::Jacket, Color(150, 140, 70), 118},
        {"WoolShawl", Cut::Vest, Undyed, 119},
        {"LinenShorts", Cut::Breeches, Color(236, 232, 220), 129},
        {"WaxedBoots", Cut::Boots, Color(88, 60, 40), 137},
        {"FeltSlippers", Cut::Shoes, Color(150, 60, 50), 138},
    };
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
    for (const Garment& garment : garments)
        if (!Tools::SavePng(Paint(garment), (folder + "/" + garment.Name + ".png").c_str(), "cw_clothing"))
            return 1;
    return 0;
}
