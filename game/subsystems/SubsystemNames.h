#pragma once

#include "entity/Subsystem.h"

#include <string>
#include <string_view>

namespace Entities
{
    class Entity;
}

namespace Game
{
    // Finds entities of the container by the name of their naming component. Only what entity
    // references need; the full subsystem keeps an index.
    class SubsystemNames : public Entities::Subsystem
    {
    public:
        // The entity that carries the name, or null.
        virtual Entities::Entity* FindEntityByName(std::string_view name) const = 0;
    };
} // namespace Game
