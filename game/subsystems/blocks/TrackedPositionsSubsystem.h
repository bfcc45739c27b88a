#pragma once

#include "engine/math/Vector3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    // The handler that keeps the cells of one content (the camp banners, content 167) in a list,
    // adding a cell when such a block is placed and removing it when it goes, and saving the list
    // with the world. Blocks ask it how many there are and which is nearest.
    class TrackedPositionsSubsystem : public BlockBehaviourSubsystem
    {
    public:
        // The number of entries of the list.
        virtual int PointsCount() const = 0;
        // The centre of the nearest of the first 8 listed cells to the position.
        virtual Engine::Vector3 FindNearest(const Engine::Vector3& position) const = 0;
    };
} // namespace Game
