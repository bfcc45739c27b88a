/*
 * Carries the name between the entity's values and the component under one key, "Name", which
 * loading and saving must share; a missing value loads as an empty name.
 */
#include "game/components/NameComponent.h"

#include "entity/ValueTree.h"

namespace Game
{
    void NameComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Entities::Component::Load(values, entities);
        name = values.GetValue<std::string>("Name", std::string());
    }

    void NameComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Entities::Component::Save(values, ids);
        values.SetValue("Name", name);
    }
} // namespace Game
