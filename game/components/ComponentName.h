#pragma once

#include "entity/Component.h"

#include <string>

namespace Game
{
    // The name of an entity, held by its naming component. Only what entity references need.
    class ComponentName : public Entities::Component
    {
    public:
        std::string Name;
    };
} // namespace Game
