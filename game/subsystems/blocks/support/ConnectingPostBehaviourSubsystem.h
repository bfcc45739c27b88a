#pragma once

#include <vector>

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class ConnectingPostBlockBase;
    class Terrain;

    // The handler of the fences and walls: keeps each post's connection bits in step with its four
    // horizontal neighbours. A post is looked at again when it is placed and when one of its
    // neighbours changes; only the four bits change, its paint and the rest of its data stay.
    class ConnectingPostBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The contents of the block table whose block types are posts.
        std::span<const int> HandledBlocks() const override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        // The connection bits the post at the cell should have: bit k set when the post joins the
        // neighbour at step k (+X, -X, +Z, -Z).
        static int ConnectionsAt(const ConnectingPostBlockBase& post, const Terrain& terrain, int x, int y, int z);

    private:
        void Update(int x, int y, int z);

        mutable std::vector<int> handledBlocks;
        mutable bool handledBlocksKnown = false;
    };
} // namespace Game
