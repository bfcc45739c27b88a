#pragma once

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class VoxelDesignSubsystem;

    // The chisel, used on a cell from a distance, strikes it: the struck block sounds, and the designs
    // take the structure the cell belongs to (see VoxelDesignSubsystem::CaptureFromTerrain).
    class CellStrikeBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        std::span<const int> HandledBlocks() const override;
        // Finds the designs (required).
        void Load(Entities::ValueTree& values) override;
        // False when the ray meets no cell within reach, so that another handler of the item may act.
        bool OnUse(const Engine::Ray3& ray, MinerComponent& miner) override;

    private:
        VoxelDesignSubsystem* voxelDesigns = nullptr;
    };
} // namespace Game
