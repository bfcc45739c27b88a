#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/VoxelDesignSubsystem.h"

namespace Game
{
    // One burning fuse: its cell and the seconds it has left.
    struct FuseState
    {
        Engine::Point3 Point;
        float TimeLeft = 0.0f;
    };

    // Lights and keeps the fuses of the fused explosive blocks (the slow and the quick family). The
    // fused block types name this handler themselves; it serves no other content. A fuse lasts from
    // its lighting until its block is removed.
    class FuseBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        std::span<const int> HandledBlocks() const override { return {}; }

        // Lights the fuse of the block at the cell: six to seven seconds for a slow fuse, about one
        // for a quick one. An already burning fuse keeps its time. False for any other block.
        bool Ignite(int x, int y, int z);
        // Adds a fuse of that time unless the cell has one already; true when it was added.
        bool AddFuse(const Engine::Point3& point, float time);
        void RemoveFuse(const Engine::Point3& point);
        const std::map<Engine::Point3, FuseState, CellOrder>& Fuses() const { return fuses; }

        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;

    private:
        Engine::RandomGenerator random;
        std::map<Engine::Point3, FuseState, CellOrder> fuses;
    };
} // namespace Game
