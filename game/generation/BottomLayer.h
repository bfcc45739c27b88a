#pragma once

namespace Game
{
    class TerrainChunk;

    // A step of the last pass of every noise version: each column gets a floor of content 1, two to
    // five cells thick after a slow noise over the world, and its topmost cell emptied. It depends on
    // nothing but the chunk's position.
    class BottomLayer
    {
    public:
        static void LayBottomLayer(TerrainChunk& chunk);
    };
} // namespace Game
