#include "game/components/player/SicknessComponent.h"

#include "entity/ValueTree.h"

namespace Game
{
    void SicknessComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        sicknessTime = values.GetValue<float>("SicknessTime");
    }

    void SicknessComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("SicknessTime", sicknessTime);
    }
} // namespace Game
