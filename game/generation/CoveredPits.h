#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: in a few chunks far inland, up to two rectangles
    // of level ground of content 8 become hidden pits: a roof of content 87 over 2 to 4 emptied cells,
    // in about half of them with content 86 at the bottom.
    class CoveredPits
    {
    public:
        static void DigCoveredPits(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                   TerrainChunk& chunk);
    };
} // namespace Game
