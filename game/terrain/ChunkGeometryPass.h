#pragma once

namespace Game
{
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

        // Counts over all calls, for the updater's statistics.
        long long SlicesGenerated = 0;
        long long SlicesSkipped = 0;

        void CalculateChunkSliceContentsHashes(TerrainChunk& chunk);
        void GenerateChunkVertices(TerrainChunk& chunk, int stage);

    private:
        Game::Terrain& terrain;
        TerrainMesher& mesher;
    };
}
