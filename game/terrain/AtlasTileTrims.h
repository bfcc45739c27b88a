#pragma once

#include <array>
#include <cstdint>

namespace Engine
{
    class Image;
}

namespace Game
{
    // Per tile of the 16 x 16 block atlas, the part of a crossed sprite's quad that can show anything:
    // the rectangle around the tile's texels that are not fully clear. The rest of the quad would only
    // be rasterized and then dropped by the alpha test. A trimmed quad keeps the whole quad's mapping
    // from position to texture coordinate (its corners lie on the same line, at atlas coordinates that
    // are whole steps of the vertex format), so that with point sampling every pixel shows the texel
    // it showed before.
    //
    // The terrain samples the atlas's mipmap levels (nearest texel of the nearest level): a texel of
    // level k is the mean of a block of 2^k x 2^k texels, and shows where any of them is opaque enough.
    // The rectangle is therefore widened to whole blocks of MipBlock x MipBlock texels, which keeps
    // levels 0 to 2 exact: everything nearer than where a cell covers about 3 pixels (128 cells away in
    // a 720-pixel-high view), a quad seen almost edge-on excepted. Farther, a sprite's silhouette can
    // lose a pixel at a trimmed edge. The rectangle then reaches a quarter of a texel further, more
    // than the rasterizer's snapping of the corners moves an edge by: a pixel at the edge takes a kept
    // texel as before or a clear one, which the alpha test drops as before.
    class AtlasTileTrims
    {
    public:
        static constexpr int TileCount = 256;
        // The side of the texel blocks the trimmed rectangle keeps whole.
        static constexpr int MipBlock = 4;
        // How far the trimmed quad reaches past them, in texels.
        static constexpr double Margin = 0.25;

        // Along the quad's width from the corner that shows the tile's left edge, and up its height,
        // the fractions where the trimmed quad begins and ends, and the atlas coordinates (times
        // 32767, as the terrain's vertices hold them) there. Empty: no texel shows, no quad.
        struct Trim
        {
            float Left = 0.0f;
            float Right = 1.0f;
            float Bottom = 0.0f;
            float Top = 1.0f;
            std::int16_t ULeft = 0;
            std::int16_t URight = 0;
            std::int16_t VBottom = 0;
            std::int16_t VTop = 0;
            bool Empty = false;
        };

        // Every tile whole.
        AtlasTileTrims();
        // The tiles of an atlas image; one whose sides are not multiples of 16 leaves every tile whole.
        explicit AtlasTileTrims(const Engine::Image& atlas);

        const Trim& Tile(int slot) const { return trims[static_cast<std::size_t>(slot)]; }
        // The tiles whose quad is smaller than the whole one (empty ones included).
        int TrimmedCount() const { return trimmed; }
        // Changes with every trim, never 0.
        std::uint32_t Hash() const { return hash; }

    private:
        std::array<Trim, TileCount> trims;
        int trimmed = 0;
        std::uint32_t hash = 1;
    };
} // namespace Game
