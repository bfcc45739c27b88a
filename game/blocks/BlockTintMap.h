#pragma once

#include <array>

#include "engine/math/Color.h"

namespace Game
{
    class BlockDrawContext;
    class Terrain;

    // A 16 x 16 table of colours by temperature and humidity (each 0..15), filled from the colours of
    // its four corners: cold and dry, warm and dry, cold and humid, warm and humid. Climate-tinted
    // blocks, the view inside a fluid and the design faces of tinted fluids take their colour from
    // one of the shared maps below; which block reads which map belongs to the block.
    class BlockTintMap
    {
    public:
        // The map of the transparent fluid.
        static const BlockTintMap FluidTintMap;
        // The foliage and plant maps; the first serves the largest family of tinted blocks.
        static const BlockTintMap TintMap1;
        static const BlockTintMap TintMap2;
        static const BlockTintMap TintMap3;
        static const BlockTintMap TintMap4;
        static const BlockTintMap TintMap5;
        static const BlockTintMap TintMap6;
        static const BlockTintMap TintMap7;
        static const BlockTintMap TintMap8;
        static const BlockTintMap TintMap9;
        static const BlockTintMap TintMap10;

        BlockTintMap(Engine::Color coldDry, Engine::Color warmDry, Engine::Color coldHumid, Engine::Color warmHumid);

        // The colour of the climate, each index clamped to 0..15.
        Engine::Color Lookup(int temperature, int humidity) const;
        // The colour of the cell's climate: its column's seasonal climate, the temperature shifted by
        // the cell's height. A column that is not loaded reads as climate 0.
        Engine::Color Lookup(const Terrain& terrain, int x, int y, int z) const;
        // The colours of the cells (x, z), (x + 1, z), (x + 1, z + 1) and (x, z + 1) at height y, each
        // as Lookup gives it: the corners of a top that blends across cells.
        std::array<Engine::Color, 4> LookupCorners(const Terrain& terrain, int x, int y, int z) const;
        // The colour of the climate an item is drawn under.
        Engine::Color Lookup(const BlockDrawContext& context) const;
        // The same two, where no terrain (debris made outside a world) or no draw context means the
        // climate of the registry's default draw context.
        Engine::Color LookupAtCell(const Terrain* terrain, int x, int y, int z) const;
        Engine::Color LookupForDrawContext(const BlockDrawContext* context) const;

        // Entry t + 16 h is the colour of temperature t and humidity h.
        std::array<Engine::Color, 256> Colors;

    private:
        // The colour of a column value's seasonal climate, its temperature shifted by heightOffset.
        Engine::Color LookupColumn(const Terrain& terrain, int column, int heightOffset) const;
    };
} // namespace Game
