/*
 * Looks up the frame and the storing flag when the entity loads, and takes the entity out of its
 * container on request.
 */
#include "game/components/creatures/StorableComponent.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/FrameComponent.h"

namespace Game
{
    void StorableComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        frame = Entity()->FindComponent<FrameComponent>(true);
        storeWhenFar = values.GetValue<bool>("StoreWhenFar");
    }

    void StorableComponent::RemoveFromWorld()
    {
        // An entity that is in no container is left as it is.
        if (Entity()->IsAddedToContainer())
            (void)Container()->RemoveEntity(*Entity(), true);
    }
} // namespace Game
