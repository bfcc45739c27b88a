#pragma once

#include "engine/math/Point3.h"
#include "entity/Component.h"

namespace Game
{
    // Ties an entity to the cell of the block it belongs to (a furnace, a dispenser...), so that the
    // block's inventories and handlers know where their block is.
    class BlockEntityComponent : public Entities::Component
    {
    public:
        Engine::Point3 Coordinates() const { return coordinates; }
        void Coordinates(const Engine::Point3& value) { coordinates = value; }

        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

    private:
        Engine::Point3 coordinates;
    };
} // namespace Game
