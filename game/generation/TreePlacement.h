#pragma once

#include <memory>
#include <optional>

#include "game/generation/ContentGenerator.h"

namespace Game
{
    class GameRandom;
    class NoiseTerrainGenerator;
    class TerrainBrush;
    class TerrainChunk;

    // The first step of the last pass of the two newest versions: trees stand on the chunk's surface,
    // as many as its density asks among a fixed number of tries, each of a kind that suits the climate
    // and height. A tree is painted into its own chunk and also queued whole in the chunk's list of
    // brushes for its neighbours.
    class TreePlacement
    {
    public:
        static void PlaceTrees(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                               TerrainChunk& chunk);

        // The rules the tree and log steps share, in the chunk's local cells:
        // the height of a column's top where a tree or a log may stand on it (ground of content 2 or 8
        // at 66 or higher), none elsewhere;
        static std::optional<int> TreeGroundHeight(const TerrainChunk& chunk, int x, int z);
        // whether the cell stops bodies (cells above the world count as such);
        static bool IsBlocked(const TerrainChunk& chunk, int x, int y, int z);
        // whether one of the four side neighbours of a tree's base cell stops bodies;
        static bool IsBaseHemmedIn(const TerrainChunk& chunk, int x, int y, int z);
        // a random shape of the kind, painted with its base at the world cell (only what falls inside
        // the chunk).
        static std::shared_ptr<const TerrainBrush> PaintTree(GameRandom& random, int kind, TerrainChunk& chunk, int x,
                                                             int y, int z);
    };
} // namespace Game
