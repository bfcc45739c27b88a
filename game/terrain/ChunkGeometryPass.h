#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Game
{
    class AtlasTileTrims;
    class Terrain;
    class TerrainChunk;
    class TerrainMesher;

    // The terrain updater's geometry steps of a chunk. In state 7 it hashes, per 16-layer slice, the
    // cells that can shape the slice's faces (CalculateChunkSliceContentsHashes); then it rebuilds the
    // even slices (stage 0, state 7 to 8) and the odd ones (stage 1, state 8 to 9) through the block
    // types and the mesher, skipping every slice whose hash is the one it was last built from
    // (GenerateChunkVertices, called with the chunk geometry's lock held). Runs inside an update turn.
    class ChunkGeometryPass
    {
    public:
        ChunkGeometryPass(Game::Terrain& terrain, TerrainMesher& mesher);
        ChunkGeometryPass(const ChunkGeometryPass&) = delete;
        ChunkGeometryPass& operator=(const ChunkGeometryPass&) = delete;

        // Whether the slices are built compact: top and bottom faces of cube cells merged into runs
        // (TerrainMesher), and the triangles of subsets 4 and 5 sorted by the way they face
        // (TerrainGeometry::FacingEnds). Off, every cell face is a quad of its own in the order the
        // cells were emitted, which the detailed textures need (their mipmap levels come from the
        // texture coordinates' change, which jumps where a merged face repeats its tile). Either way
        // is part of every slice's hash, so that a change rebuilds the slices the next time they are
        // hashed. CompactAllowed turns it off for every pass (the picture tests compare both ways).
        std::atomic<bool> Compact{true};
        static inline std::atomic<bool> CompactAllowed{true};
        bool IsCompact() const;

        // The trims of the atlas in use, by which compact slices draw each crossed sprite only over
        // its tile's texels that can show (null: whole quads). Set from any thread; their hash is part
        // of the slices' hashes. TrimsAllowed turns them off for every pass (the picture tests compare
        // both ways).
        void SpriteTrims(std::shared_ptr<const AtlasTileTrims> value);
        static inline std::atomic<bool> TrimsAllowed{true};
        // The hash of the trims compact slices are built with now; 0 for whole quads.
        std::uint32_t SpriteTrimsHash();

        // Whether compact slices leave out the faces between leaves of two kinds where the leaves of
        // one kind leave them out (TintedCubeBlock::FaceShows): a crown of pine and spruce is one
        // mass, as a crown of one of them is. Part of every slice's hash; JoinedLeavesAllowed turns it
        // off for every pass (the picture tests compare both ways).
        static inline std::atomic<bool> JoinedLeavesAllowed{true};

        // Counts over all calls, for the updater's statistics.
        long long SlicesGenerated = 0;
        long long SlicesSkipped = 0;

        void CalculateChunkSliceContentsHashes(TerrainChunk& chunk);
        void GenerateChunkVertices(TerrainChunk& chunk, int stage);

    private:
        // Whether a cell value blocks sight: a block that is not transparent and hides every face
        // next to it. Kept in a small cache (one entry per content), emptied for every chunk.
        bool LearnBlocksSight(int value);
        // The side links of slice j from its cells, a slice that holds both open and closed cells; top
        // and bottom per column as in the column values.
        std::uint16_t SliceSideLinks(const TerrainChunk& chunk, int j, const int* top, const int* bottom);

        // The trims that compact slices are built with now, or null.
        std::shared_ptr<const AtlasTileTrims> CurrentTrims();

        Game::Terrain& terrain;
        TerrainMesher& mesher;
        std::vector<std::uint32_t> sightCache;
        std::mutex trimsLock;
        std::shared_ptr<const AtlasTileTrims> spriteTrims;
    };
}
