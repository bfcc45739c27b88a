/*
 * Keeps a block entity's cell across saves: Save writes it under "Coordinates" and Load reads it
 * back from the same key.
 */
#include "game/components/BlockEntityComponent.h"

#include "entity/ValueTree.h"

namespace Game
{
    void BlockEntityComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        coordinates = values.GetValue<Engine::Point3>("Coordinates");
    }

    void BlockEntityComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("Coordinates", coordinates);
    }
} // namespace Game
