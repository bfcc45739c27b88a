#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: in warm, humid columns, strands of content 197
    // hang from the lower edge of walls near the surface into the open air, each cell holding the
    // face that points back to its wall; the plant's own stop test ends a strand.
    class HangingPlants
    {
    public:
        static void PlaceHangingPlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                       TerrainChunk& chunk);
    };
} // namespace Game
