#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/generation/ContentGenerator.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    class GameRandom;
    class NoiseTerrainGenerator;
    class TerrainBrush;

    // The standing trees that the tree step placed in chunks, by chunk coordinates, kept for the
    // neighbours they reach into: a chunk's trees are worked out once whether the chunk or one of its
    // neighbours is generated first. Holds the latest Capacity chunks; safe for several threads.
    class ChunkTreeCache
    {
    public:
        static constexpr std::size_t Capacity = 1024;

        std::optional<std::vector<BrushPaint>> Find(int cx, int cz) const;
        void Add(int cx, int cz, std::vector<BrushPaint> trees);

    private:
        mutable std::mutex lock;
        std::map<std::pair<int, int>, std::vector<BrushPaint>> trees;
        std::deque<std::pair<int, int>> order;
    };

    // The cells and columns of chunks that the tree step worked out through the first three passes
    // for a neighbour's trees, by chunk coordinates, until the chunk itself is generated: its first
    // pass then takes them in place of its first three passes, and its next two passes leave it as
    // it is. Holds the latest Capacity chunks (a ring of neighbours around the generated land); safe
    // for several threads.
    class FirstPassesCache
    {
    public:
        static constexpr std::size_t Capacity = 64;

        // Keeps a copy of the chunk's cells and columns.
        void Add(const TerrainChunk& chunk);
        // In the first pass: copies the kept cells and columns of the chunk's coordinates into it and
        // forgets them; false when none are kept.
        bool Take(TerrainChunk& chunk);
        // In the second and third passes: whether the chunk's first pass took them (the third pass
        // ends that).
        bool Taken(const TerrainChunk& chunk, bool lastPass);

    private:
        struct Kept
        {
            std::vector<int> Cells;
            std::vector<int> Columns;
        };
        std::mutex lock;
        std::map<std::pair<int, int>, Kept> chunks;
        std::deque<std::pair<int, int>> order;
        // The chunks between their first and third passes that took kept cells.
        std::set<const TerrainChunk*> taken;
    };

    // The first step of the last pass of the two newest versions: trees stand on the chunk's surface,
    // as many as its density asks among a fixed number of tries, each of a kind that suits the climate
    // and height. A tree is painted into its own chunk and also queued whole in the chunk's list of
    // brushes. Trees standing near an edge reach into the neighbouring chunks: the step also paints
    // the trees of the eight neighbours into the chunk, so that such a tree is whole on both sides
    // whichever chunk is generated first.
    class TreePlacement
    {
    public:
        static void PlaceTrees(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                               TerrainChunk& chunk);

        // The trees of the chunk alone, standing on its cells as the first three passes left them:
        // each is painted into the chunk (only what falls inside it) and listed in placing order.
        static std::vector<BrushPaint> StandTrees(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                                  TerrainChunk& chunk);
        // The trees that StandTrees places in chunk (cx, cz), from the generator's cache or worked out
        // on a chunk of its own through the first three passes (which the generator then keeps for
        // the chunk's own generation).
        static std::vector<BrushPaint> TreesOfChunk(const NoiseTerrainGenerator& generator, ContentGeneratorKind version,
                                                    int cx, int cz);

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
