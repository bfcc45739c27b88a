#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class BlockEntityComponent;

    // A component of a block entity that circuits can fire (a dispenser's shot, a furnace's...).
    class BlockEntityTrigger
    {
    public:
        virtual ~BlockEntityTrigger() = default;
        virtual void Trigger() = 0;
    };

    // The entities that belong to blocks (those with a block entity component), by their cell. It is
    // neither updated nor saved: the entities themselves are saved with the world. A cell holds one
    // entry; a second entity naming a cell that already has one takes the cell over, and the first
    // one's later removal leaves the second in place.
    class BlockEntitiesSubsystem : public Entities::Subsystem
    {
    public:
        // The block entity component registered for the cell, or null.
        BlockEntityComponent* GetBlockEntity(int x, int y, int z) const;
        BlockEntityComponent* GetBlockEntity(const Engine::Point3& point) const
        {
            return GetBlockEntity(point.X, point.Y, point.Z);
        }
        // The entity of the block at the cell, or null.
        Entities::Entity* GetBlockEntityOwner(const Engine::Point3& point) const;

        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        const std::map<Engine::Point3, BlockEntityComponent*, CellOrder>& BlockEntities() const
        {
            return blockEntities;
        }

    private:
        std::map<Engine::Point3, BlockEntityComponent*, CellOrder> blockEntities;
    };
}
