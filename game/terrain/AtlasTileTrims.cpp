/*
 * Works out, for each tile of the block atlas, the smallest part of a sprite's quad that must be
 * drawn. The constructor first gives every tile its whole quad, then scans the image for texels
 * that are not clear. It widens their rectangle to mipmap blocks and turns that into atlas
 * coordinates and matching fractions of the quad. Each trimmed tile also feeds a running hash, so
 * two sets of trims can be told apart cheaply.
 */
#include "game/terrain/AtlasTileTrims.h"

#include <algorithm>
#include <cmath>

#include "engine/media/data/Image.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainVertex.h"

namespace Game
{
    namespace
    {
        // The whole quad of a tile, with the atlas coordinates its corners get from the mesher.
        AtlasTileTrims::Trim WholeTile(int slot)
        {
            // Corners 0 and 2 lie diagonally opposite, so together they give all four edges. The
            // position and colour passed in don't matter, as only Tx and Ty are read.
            TerrainVertex bottomLeft{}, topRight{};
            TerrainMesher::SetupCornerVertex(0.0f, 0.0f, 0.0f, Engine::Color::White, slot, 0, bottomLeft);
            TerrainMesher::SetupCornerVertex(0.0f, 0.0f, 0.0f, Engine::Color::White, slot, 2, topRight);
            AtlasTileTrims::Trim trim;
            trim.ULeft = bottomLeft.Tx;
            trim.URight = topRight.Tx;
            trim.VBottom = bottomLeft.Ty;
            trim.VTop = topRight.Ty;
            return trim;
        }

        std::uint32_t Mix(std::uint32_t h, std::uint32_t v)
        {
            // The result depends on the order of the calls, so the same values mixed in another
            // order generally give another hash.
            h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
            return h;
        }
    } // namespace

    AtlasTileTrims::AtlasTileTrims()
    {
        for (int slot = 0; slot < TileCount; ++slot)
            trims[static_cast<std::size_t>(slot)] = WholeTile(slot);
    }

    // Delegating first makes every tile whole, so the early return below leaves a usable table
    // with no trims and hash 1.
    AtlasTileTrims::AtlasTileTrims(const Engine::Image& atlas) : AtlasTileTrims()
    {
        // The scan reads pixels through a raw pointer, so the pixel count must match the sides
        // exactly.
        if (atlas.Width < 16 || atlas.Height < 16 || atlas.Width % 16 != 0 || atlas.Height % 16 != 0 ||
            atlas.Pixels.size() != static_cast<std::size_t>(atlas.Width) * static_cast<std::size_t>(atlas.Height))
            return;
        const int w = atlas.Width / 16, h = atlas.Height / 16;
        // The largest power of two up to MipBlock that divides the tile's side: the mipmap blocks of
        // that size lie within a tile.
        auto grid = [](int side)
        {
            int g = 1;
            // A side of 16 gives 4, where MipBlock stops it; a side of 6 gives 2, since 4 does not
            // divide it.
            while (g < MipBlock && side % (2 * g) == 0)
                g *= 2;
            return g;
        };
        const int gridU = grid(w), gridV = grid(h);
        for (int slot = 0; slot < TileCount; ++slot)
        {
            const int column = slot % 16, row = slot / 16;
            // The bounds start inside out, so the first visible texel sets all four. If right is
            // still 0 after the scan, the tile is fully clear.
            int left = w, right = 0, top = h, bottom = 0;
            for (int j = 0; j < h; ++j)
            {
                const Engine::Color* line =
                    atlas.Pixels.data() + static_cast<std::size_t>(row * h + j) * static_cast<std::size_t>(atlas.Width) +
                    static_cast<std::size_t>(column * w);
                for (int i = 0; i < w; ++i)
                {
                    if (line[i].A() == 0)
                        continue;
                    left = std::min(left, i);
                    right = std::max(right, i + 1);
                    top = std::min(top, j);
                    bottom = std::max(bottom, j + 1);
                }
            }
            Trim& trim = trims[static_cast<std::size_t>(slot)];
            if (right > 0)
            {
                // Out to the blocks of texels that the atlas's first mipmap levels average.
                left = left / gridU * gridU;
                // In a tile 16 wide, visible columns 5 to 10 give left 5 and right 11, which widen
                // to 4 and 12.
                right = std::min((right + gridU - 1) / gridU * gridU, w);
                top = top / gridV * gridV;
                bottom = std::min((bottom + gridV - 1) / gridV * gridV, h);
            }
            // Tested after widening: columns 1 to 14 of 16 grow to the full width. An empty tile
            // does not stop here, because its left is still w.
            if (left == 0 && right == w && top == 0 && bottom == h)
                continue;
            ++trimmed;
            if (right == 0)
            {
                trim.Empty = true;
                hash = Mix(hash, static_cast<std::uint32_t>(slot) * 0x10001u);
                continue;
            }
            // Texel edge k of the tile in atlas steps along u and v; the trimmed edges lie the margin
            // outside the kept texels, within the whole quad.
            auto edgeU = [&](int k) { return static_cast<double>(column * w + k) * 32767.0 / atlas.Width; };
            auto edgeV = [&](int k) { return static_cast<double>(row * h + k) * 32767.0 / atlas.Height; };
            const int u0 = trim.ULeft, u1 = trim.URight, v0 = trim.VBottom, v1 = trim.VTop;
            const double du = Margin * 32767.0 / atlas.Width, dv = Margin * 32767.0 / atlas.Height;
            // Rounding goes outward, so no kept texel is cut. In a 256-wide atlas, column 2 with
            // left 4 and right 12 gives about 4575.86 and 5663.83, stored as 4575 and 5664 unless
            // the whole quad ends sooner.
            const int uLeft = std::max(u0, static_cast<int>(std::floor(edgeU(left) - du)));
            const int uRight = std::min(u1, static_cast<int>(std::ceil(edgeU(right) + du)));
            const int vTop = std::max(v1, static_cast<int>(std::floor(edgeV(top) - dv)));
            const int vBottom = std::min(v0, static_cast<int>(std::ceil(edgeV(bottom) + dv)));
            // Taken from the rounded coordinates, not the texel edges, so position and texture
            // coordinate stay on the whole quad's line.
            trim.Left = static_cast<float>(uLeft - u0) / static_cast<float>(u1 - u0);
            trim.Right = static_cast<float>(uRight - u0) / static_cast<float>(u1 - u0);
            // Atlas v grows downwards while the quad's height grows upwards, so heights are
            // measured back from v0.
            trim.Bottom = static_cast<float>(v0 - vBottom) / static_cast<float>(v0 - v1);
            trim.Top = static_cast<float>(v0 - vTop) / static_cast<float>(v0 - v1);
            trim.ULeft = static_cast<std::int16_t>(uLeft);
            trim.URight = static_cast<std::int16_t>(uRight);
            trim.VBottom = static_cast<std::int16_t>(vBottom);
            trim.VTop = static_cast<std::int16_t>(vTop);
            hash = Mix(Mix(Mix(hash, static_cast<std::uint32_t>(slot)),
                           static_cast<std::uint32_t>(uLeft) | static_cast<std::uint32_t>(uRight) << 16),
                       static_cast<std::uint32_t>(vTop) | static_cast<std::uint32_t>(vBottom) << 16);
        }
        // Zero is kept out of the possible results, as Hash promises.
        if (hash == 0)
            hash = 1;
    }
} // namespace Game
