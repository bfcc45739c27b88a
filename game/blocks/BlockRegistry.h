#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "game/blocks/BlockType.h"

namespace Game
{
    class FluidBlock;

    // The static block table: one BlockType for every content index from 0 to the highest in use,
    // built at start-up from the block classes and the property table, then only read (from the main
    // thread and the terrain worker, without locks).
    class BlockRegistry
    {
    public:
        // Registers the start-up steps that build the table (see the .cpp).
        static void Initialize();

        // The table: highest index + 1 entries, none null; unused indexes repeat entry 0.
        static std::span<BlockType* const> GetBlocks();
        // Entry i is the block of content i when that block is a fluid block, else null.
        static std::span<FluidBlock* const> GetFluidBlocks();

        // The block of a cell value's content: one array read. Contents beyond the table (only stored
        // data from elsewhere can hold them) answer entry 0, like unused indexes.
        static BlockType* Block(int value) { return blockLookup[static_cast<std::size_t>(value & 0x3FF)]; }
        static FluidBlock* Fluid(int value) { return fluidLookup[static_cast<std::size_t>(value & 0x3FF)]; }

    protected:
        // Every entry of 0..1023: the table's entries, then entry 0 (null before the table exists).
        static inline std::array<BlockType*, 1024> blockLookup{};
        static inline std::array<FluidBlock*, 1024> fluidLookup{};
    };
}
