#include "game/components/player/FluComponent.h"

#include "entity/ValueTree.h"

namespace Game
{
    void FluComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        chillTime = values.GetValue<float>("ChillTime");
        fluTime = values.GetValue<float>("FluTime");
    }

    void FluComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("ChillTime", chillTime);
        values.SetValue("FluTime", fluTime);
    }
} // namespace Game
