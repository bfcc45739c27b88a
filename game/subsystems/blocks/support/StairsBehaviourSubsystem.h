#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // Turns straight stairs into corner pieces where they meet another stair at a right angle. A
    // stair is looked at when it is placed, when its chunk is generated or loaded, and when a
    // neighbour changes; only straight stairs change, so a corner keeps its shape for good. The
    // stair behind the raised back (its "front" here, the way the stair climbs) decides first and
    // makes an outer corner; only without a stair there does the one at the low side make an inner
    // corner. Both must hang the same way up. It serves every stair content of the block table and
    // keeps no state of its own.
    class StairsBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The contents of the block table whose block types are stairs, in table order.
        std::span<const int> HandledBlocks() const override;

        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;

        // Reshapes the straight stair of this value at the cell, when its neighbours ask for it,
        // through the terrain (counted as a chunk modification when asked).
        void UpdateShape(int value, int x, int y, int z, bool countModification);

        // The corner kinds a reshaped stair gets.
        static constexpr int ShapedByFront = 1;
        static constexpr int ShapedByBack = 2;
        // The rotation of a stair of rotation r that becomes a corner by its front neighbour of that
        // rotation and shape; none when the two do not make a corner.
        static std::optional<int> FrontCornerRotation(int rotation, int neighbourRotation, int neighbourShape);
        // The same for the back neighbour.
        static std::optional<int> BackCornerRotation(int rotation, int neighbourRotation, int neighbourShape);

    private:
        void FindStairs() const;
        bool IsStair(int value) const;

        mutable std::vector<int> handledContents;
        mutable std::bitset<1024> isStair;
        mutable bool stairsFound = false;
    };
} // namespace Game
