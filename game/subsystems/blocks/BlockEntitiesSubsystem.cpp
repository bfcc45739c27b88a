/*
 * Keeps a map from cell to block entity component in step with the entities that enter and leave,
 * so a block's entity is found by its coordinates alone. The map owns nothing.
 */
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"

#include "entity/Entity.h"
#include "game/components/BlockEntityComponent.h"

namespace Game
{
    BlockEntityComponent* BlockEntitiesSubsystem::GetBlockEntity(int x, int y, int z) const
    {
        auto it = blockEntities.find(Engine::Point3(x, y, z));
        return it == blockEntities.end() ? nullptr : it->second;
    }

    Entities::Entity* BlockEntitiesSubsystem::GetBlockEntityOwner(const Engine::Point3& point) const
    {
        BlockEntityComponent* block = GetBlockEntity(point);
        return block != nullptr ? block->Entity() : nullptr;
    }

    void BlockEntitiesSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        if (auto* block = entity.FindComponent<BlockEntityComponent>())
            blockEntities[block->Coordinates()] = block;
    }

    void BlockEntitiesSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        if (auto* block = entity.FindComponent<BlockEntityComponent>())
        {
            // The entry is looked up by the component's present coordinates, so these must not
            // change between adding and removal, or the entry would stay behind.
            auto it = blockEntities.find(block->Coordinates());
            if (it != blockEntities.end() && it->second == block)
                blockEntities.erase(it);
        }
    }
}
