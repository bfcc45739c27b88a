#pragma once

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: in about one chunk in thirty away from the
    // shore, a group of small oriented plots on level ground. Each plot is a marker (content 189, with
    // a variant and an axis in its data) above the head of a two-cell strip of content 190 laid under
    // the surface; some also get a cover matched to the ground, a decoration and a raised rim.
    class MarkerGroups
    {
    public:
        static void PlaceMarkerGroups(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                      TerrainChunk& chunk);
    };
} // namespace Game
