#pragma once

#include "engine/platform/GrowableList.h"

namespace Game
{
    class Terrain;
    class TerrainChunk;

    // A cell from which light spreads: world cell and level.
    struct LightSource
    {
        int X = 0;
        int Y = 0;
        int Z = 0;
        int Light = 0;
    };

    // The light of a chunk, in the terrain updater's two light steps. The step from state 5 to 6
    // (GenerateChunkSunLightAndHeight) fills sky light straight down every column and records the
    // column heights; the step from 6 to 7 clears LightSources, collects sources
    // (GenerateChunkLightSources, then GenerateChunkEdgeLightSources for faces 0..3) and spreads them
    // breadth-first (PropagateLightSources). Runs on whichever thread holds the updater's update lock;
    // cells of the chunk and of its loaded neighbours are written without further locking, and only
    // their light bits. In a chunk the main thread sees (TerrainChunk::MainThreadSeesCells) each is
    // written by an atomic compare-and-swap against the value the light was worked out from, so that
    // a cell the main thread changes meanwhile keeps its new value; in one it does not see yet, by a
    // plain store.
    class ChunkLightPass
    {
    public:
        // Entries past this many are never spread: one step's work stays bounded.
        static constexpr int MaxPropagatedLightSources = 120000;

        explicit ChunkLightPass(Game::Terrain& terrain);
        ChunkLightPass(const ChunkLightPass&) = delete;
        ChunkLightPass& operator=(const ChunkLightPass&) = delete;

        // The propagation queue, reused by every step (its storage is kept).
        Engine::GrowableList<LightSource> LightSources;
        // How many queue entries were spread, over all steps (for the updater's statistics).
        long long LightSourcesPropagated = 0;

        void GenerateChunkSunLightAndHeight(TerrainChunk& chunk, int skyLightValue);
        void GenerateChunkLightSources(TerrainChunk& chunk);
        // Face 0..3: light of the neighbour across that side, when its sky light is done.
        void GenerateChunkEdgeLightSources(TerrainChunk& chunk, int face);
        void PropagateLightSources();
        // One step of the spread into world cell (x, y, z); chunk is the one holding it, or null.
        void PropagateLightSource(TerrainChunk* chunk, int x, int y, int z, int light);

    private:
        Game::Terrain& terrain;
    };
}
