#pragma once

#include <array>

#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"

namespace Game
{
    class TerrainGeometry;

    // The flat things that cover one vertical side of their cell (climbing plants, ladders): data
    // bits 0-1 hold that side in the numbering of the horizontal faces.
    namespace WallQuad
    {
        // Per side, a slab of the given thickness along it.
        std::array<std::array<Engine::BoundingBox, 1>, 4> SideSlabs(float thickness);
        // Appends to the alpha-tested subset the double-sided quad of the tile at the slot that stands
        // inset off the given side of the cell at (x, y, z), the tile's top edge at the top.
        void Emit(TerrainGeometry& geometry, int side, float inset, Engine::Color color, int slot, int x, int y, int z);
    } // namespace WallQuad
} // namespace Game
