#pragma once

#include <map>
#include <span>

#include "engine/math/Point3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    // The cells that creatures keep away from: every campfire and every fire of the loaded terrain,
    // followed as they are placed, generated, changed, removed and unloaded. Cells can also be marked
    // and unmarked by hand.
    class MarkedCellsSubsystem : public BlockBehaviourSubsystem
    {
    public:
        std::span<const int> HandledBlocks() const override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        // The marked cells with their contents, in the order of their coordinates.
        const std::map<Engine::Point3, int, CellOrder>& Cells() const { return cells; }
        void Mark(const Engine::Point3& cell, int content) { cells[cell] = content; }
        void Unmark(const Engine::Point3& cell) { cells.erase(cell); }

    private:
        std::map<Engine::Point3, int, CellOrder> cells;
    };
} // namespace Game
