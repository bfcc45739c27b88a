#pragma once

#include <string>

#include "entity/Component.h"

namespace Game
{
    // The name an entity is known by in its world (the "Name" parameter of its template or saved
    // state); other parts find the entity by it.
    class NameComponent : public Entities::Component
    {
    public:
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        const std::string& Name() const { return name; }
        void Name(const std::string& value) { name = value; }

    private:
        std::string name;
    };
} // namespace Game
