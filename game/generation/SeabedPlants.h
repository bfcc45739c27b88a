#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: short stacks of content 233 stand on the floor
    // under 2 to 16 cells of water; near the shore a stack keeps at least one water cell above it.
    class SeabedPlants
    {
    public:
        static void PlaceSeabedPlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                      TerrainChunk& chunk);
    };
} // namespace Game
