#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: stems of content 232 rise in clusters from the
    // floor of shallow water. A chunk whose own chance comes true gets many clusters and its eight
    // neighbours a few, so that stems gather in groups of chunks; near the sea a stem stays under the
    // surface.
    class WaterStems
    {
    public:
        static void PlaceWaterStems(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                    TerrainChunk& chunk);
    };
} // namespace Game
