/*
 * Looks up the entity's own creature and inventory once at load and keeps plain pointers to them,
 * while the held value is read afresh from the active slot at each call.
 */
#include "game/components/MinerComponent.h"

#include "entity/Entity.h"
#include "game/components/CreatureHub.h"
#include "game/components/InventorySlots.h"

namespace Game
{
    int MinerComponent::ActiveBlockValue() const
    {
        return inventory ? inventory->GetSlotValue(inventory->ActiveSlotIndex()) : 0;
    }

    void MinerComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        creature = Entity()->FindComponent<CreatureHub>();
        inventory = Entity()->FindComponent<InventorySlots>();
    }
} // namespace Game
