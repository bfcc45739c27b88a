/*
 * Copies the entity's "Text" value into the component once the base class has loaded its own part.
 */
#include "game/components/player/TextParameterComponent.h"

#include "entity/ValueTree.h"

namespace Game
{
    void TextParameterComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        text = values.GetValue<std::string>("Text");
    }
} // namespace Game
