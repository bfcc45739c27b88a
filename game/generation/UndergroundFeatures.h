#pragma once

#include "engine/math/Vector3.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // The head of one tunnel while its course is replayed.
    struct TunnelWalker
    {
        // Where the next piece is painted, in world cells.
        Engine::Vector3 Position;
        // Of length 1, except after flattening, which only zeroes its y.
        Engine::Vector3 Direction;
        // Which list of tunnel pieces is painted; 0 is the smallest.
        int SizeClass = 0;
        int MaxSteps = 0;
        // Cells walked, 2 per step.
        int Steps = 0;
    };

    // The underground steps of the noise terrains' third pass: deposit clusters, ground pockets and
    // pools, and tunnels. None of these features is stored: each step replays, from seeds of their
    // own, the features of the chunks around the one it fills (3 x 3 for clusters, pockets and
    // pools, 5 x 5 for tunnels) and keeps only the cells inside it, so a feature crossing a chunk
    // border comes out the same on both sides in any order of generation. Each step reads only the
    // generator's fixed fields and the brush library and writes only the chunk it is given.
    class UndergroundFeatures
    {
    public:
        // Clusters of seven deposit contents, each replacing only untouched ground of one content.
        static void PaintClusters(const NoiseTerrainGenerator& generator, TerrainChunk& chunk);
        // Pockets of ground contents, replacing only untouched ground of one content, and now and
        // then bowl-shaped pools floored with water or the second fluid, replacing anything.
        static void PaintPocketsAndPools(const NoiseTerrainGenerator& generator, TerrainChunk& chunk);
        // Tunnels that begin on steep hillsides, wander, fork and end; never next to water.
        static void CarveTunnels(const NoiseTerrainGenerator& generator, TerrainChunk& chunk);
    };
} // namespace Game
