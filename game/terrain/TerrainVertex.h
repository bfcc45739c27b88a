#pragma once

#include <cstdint>

namespace Engine
{
    class VertexDeclaration;
}

namespace Game
{
    // A vertex of the terrain's geometry, 20 bytes: world position, atlas coordinates times 32767
    // (truncated) and a packed colour (R in the lowest byte). A negative coordinate pair is a wrapped
    // one, for faces merged over several cells: -1 - (tile * 2048 + part) on each axis, where tile is
    // the atlas tile's column (u) or row (v) and part is 17 times the quad's length in cells on that
    // axis less one, plus the coordinate in tiles from the quad's corner (TerrainMesher writes them),
    // which the terrain shaders take modulo 1 within the tile.
    struct TerrainVertex
    {
        float X;
        float Y;
        float Z;
        std::int16_t Tx;
        std::int16_t Ty;
        std::uint32_t Color;

        // Position (three floats), texture coordinate (two normalised 16-bit values), colour (four
        // normalised bytes); stride 20.
        static const Engine::VertexDeclaration& VertexDeclaration();
    };
    static_assert(sizeof(TerrainVertex) == 20, "terrain vertices are uploaded as they are");
}
