#pragma once

#include <map>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"
#include "game/subsystems/blocks/VoxelDesignSubsystem.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    // A component of a block entity that circuits can fire (a dispenser's shot, a furnace's...).
    class BlockEntityTrigger
    {
    public:
        virtual ~BlockEntityTrigger() = default;
        virtual void Trigger() = 0;
    };

    // The entities that belong to blocks (those with a block entity component), by their cell.
    class BlockEntitiesSubsystem : public Entities::Subsystem
    {
    public:
        // The entity of the block at the cell, or null.
        Entities::Entity* GetBlockEntity(const Engine::Point3& point) const;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

    private:
        std::map<Engine::Point3, Entities::Entity*, CellOrder> entities;
    };
}
