/*
 * Samples one noise value per column at its world position, not its place in the chunk, and turns
 * it into the floor's height.
 */
#include "game/generation/BottomLayer.h"

#include "game/common/SimplexNoise.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    void BottomLayer::LayBottomLayer(TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                float n = SimplexNoise::OctavedNoise2(1, static_cast<float>(chunk.Origin.X + x),
                                                      static_cast<float>(chunk.Origin.Y + z), 0.1f, 1.0f, 1.0f, false);
                // A noise of 0.6 gives 2.4, cut to 2, plus 2: four cells, y 0 to 3.
                int h = static_cast<int>(4.0f * n) + 2;
                for (int y = 0; y < h; ++y)
                    chunk.WriteCellLocal(x, y, z, 1);
                chunk.WriteCellLocal(x, 255, z, 0);
            }
    }
} // namespace Game
