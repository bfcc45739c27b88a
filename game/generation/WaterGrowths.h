#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: in water near the sea, single water cells become
    // growths (content 226, or 229 in warmer and deeper water) clinging to a face of a solid
    // neighbour; the face and a variant 0..3 are kept in the growth's data.
    class WaterGrowths
    {
    public:
        static void PlaceWaterGrowths(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                      TerrainChunk& chunk);
    };
} // namespace Game
