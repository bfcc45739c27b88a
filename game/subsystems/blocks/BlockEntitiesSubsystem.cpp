#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"

#include "entity/Entity.h"
#include "game/components/BlockEntityComponent.h"

namespace Game
{
    Entities::Entity* BlockEntitiesSubsystem::GetBlockEntity(const Engine::Point3& point) const
    {
        auto it = entities.find(point);
        return it == entities.end() ? nullptr : it->second;
    }

    void BlockEntitiesSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        if (auto* block = entity.FindComponent<BlockEntityComponent>())
            entities[block->Coordinates()] = &entity;
    }

    void BlockEntitiesSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        if (auto* block = entity.FindComponent<BlockEntityComponent>())
        {
            auto it = entities.find(block->Coordinates());
            if (it != entities.end() && it->second == &entity)
                entities.erase(it);
        }
    }
}
