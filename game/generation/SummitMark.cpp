/*
 * Finds the highest column top of a chunk in one sweep and puts a flag in the empty cell above it.
 * The running best height doubles as the threshold, so a column is searched upwards only if it is
 * solid at that height.
 */
#include "game/generation/SummitMark.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    void SummitMark::MarkHighestSummit(TerrainChunk& chunk)
    {
        // If no column reaches 190, bx stays 0 and the ring test below rejects it, so no separate
        // flag is needed.
        int best = 190, bx = 0, bz = 0;
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // best never leaves 190..255 inside the loop: it only moves to an empty cell.
                if (chunk.ReadCellContentLocal(x, best, z) == Contents::Air)
                    continue;
                // With best at 200, a column solid up to 204 moves it to 205. A column of equal
                // height finds its cell at best empty, so the first one keeps the place.
                for (int y = best + 1; y <= 255; ++y)
                    if (chunk.ReadCellContentLocal(x, y, z) == Contents::Air)
                    {
                        best = y;
                        bx = x;
                        bz = z;
                        break;
                    }
            }
        // A winner on the outer ring cancels the mark; no lower inner summit takes its place.
        if (best < 190 || best > 255 || bx < 1 || bx > 14 || bz < 1 || bz > 14)
            return;
        // Height 223 is halfway and gives level 2; 255 gives 3.9, cut to 3.
        int level = static_cast<int>(4.0f * Engine::MathHelpers::LinearStep(190.0f, 256.0f, static_cast<float>(best)));
        chunk.WriteCellLocal(bx, best, bz, CellValue::Make(Contents::SummitFlag, 0, std::clamp(level, 0, 3)));
    }
} // namespace Game
