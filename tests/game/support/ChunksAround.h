#pragma once

#include "engine/math/Point2.h"
#include "engine/math/Vector3.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"

namespace GameTests
{
    // The number of chunks whose centres lie within the range of the eye when every one of them is
    // lit and taken up by the first view's drawing (it has begun to fade in, so it was meshed); 0
    // while one is not. A chunk meshed again after its cells changed (grass spreading, plants
    // growing, leaves falling go on all the time in a living world) keeps its earlier geometry on the
    // screen meanwhile and counts.
    inline int ChunksDrawnAround(Game::Terrain& terrain, Engine::Vector3 eye, float range)
    {
        int count = 0;
        Engine::Point2 c = Game::Terrain::ToChunk(static_cast<int>(eye.X), static_cast<int>(eye.Z));
        int reach = static_cast<int>(range / 16.0f) + 1;
        for (int cx = -reach; cx <= reach; ++cx)
            for (int cz = -reach; cz <= reach; ++cz)
            {
                float dx = static_cast<float>((c.X + cx) * 16 + 8) - eye.X;
                float dz = static_cast<float>((c.Y + cz) * 16 + 8) - eye.Z;
                if (dx * dx + dz * dz > range * range)
                    continue;
                Game::TerrainChunk* chunk = terrain.ChunkAtCoords(c.X + cx, c.Y + cz);
                if (!chunk || chunk->State < 7 || chunk->FadeByView[0] == 0.0f)
                    return 0;
                ++count;
            }
        return count;
    }
} // namespace GameTests
