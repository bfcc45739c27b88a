#pragma once

namespace Game
{
    class NoiseTerrainGenerator;
    class TerrainChunk;

    // A step of the last pass of every noise version: every column not topped by a fluid may get a
    // small plant chosen by its ground and climate, and a top of content 2 becomes content 8.
    class SurfacePlants
    {
    public:
        static void PlaceSurfacePlants(const NoiseTerrainGenerator& generator, TerrainChunk& chunk);
    };
} // namespace Game
