#pragma once

#include <vector>

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class CircuitSubsystem;

    // The handler of the circuit blocks: tells the circuit subsystem which of their cells were
    // generated, loaded, changed or discarded, and hands a cell's neighbour changes, interactions,
    // collisions and projectile hits to the elements on that cell's faces. It serves every content
    // whose block type is a circuit block, and keeps no state of its own.
    class CircuitBlocksBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // Finds the circuit subsystem (required).
        void Load(Entities::ValueTree& values) override;
        // The contents of the block table whose block types implement the circuit block interface.
        std::span<const int> HandledBlocks() const override;

        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;
        // Every element of the cell hears of it.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // Only the element on the lowest face of the cell answers; false when the cell has none.
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;
        void OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem) override;

    private:
        CircuitSubsystem* circuits = nullptr;
        mutable std::vector<int> handledBlocks;
        mutable bool handledBlocksKnown = false;
    };
} // namespace Game
