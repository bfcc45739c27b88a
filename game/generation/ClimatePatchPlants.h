#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // Two steps of the last pass of every noise version that give some chunks one small patch of a
    // plant where the climate of the patch's centre suits it: stacks of content 127 on dry ground
    // (content 7) in hot, dry places, and single plants of content 131 or 244 on content 8 in warm,
    // humid places.
    class ClimatePatchPlants
    {
    public:
        static void PlaceDryClimatePlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                          TerrainChunk& chunk);
        static void PlaceHumidClimatePlants(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                            TerrainChunk& chunk);
    };
} // namespace Game
