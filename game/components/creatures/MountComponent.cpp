/*
 * Reads where a rider sits and gets off, and finds the current rider by searching the child bodies
 * of the mount's body. No rider is stored, so the answer follows the parent links as they change.
 */
#include "game/components/creatures/MountComponent.h"

#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/RiderComponent.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void MountComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        body = Entity()->FindComponent<BodyComponent>(true);
        riderPosition = values.GetBoundedVector3("RiderPosition", -WorldLimits::MaxBoxSize, WorldLimits::MaxBoxSize);
        dismountOffset = values.GetBoundedVector3("DismountOffset", -WorldLimits::MaxBoxSize, WorldLimits::MaxBoxSize);
    }

    RiderComponent* MountComponent::Rider() const
    {
        // The body is null until Load or the setter supplies one; until then there is no rider.
        if (body == nullptr)
            return nullptr;
        for (BodyComponent* child : body->ChildBodies())
            if (auto* rider = child->Entity()->FindComponent<RiderComponent>(false))
                return rider;
        return nullptr;
    }
} // namespace Game
