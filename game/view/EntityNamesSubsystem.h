#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "entity/Entity.h"
#include "entity/Subsystem.h"

namespace Game
{
    class NameComponent;

    // Finds the entities of the loaded world by the names of their name components, while they are in
    // the world. One entity is kept per name: a second entity of a name already known takes the name
    // over, and removing either forgets it.
    class EntityNamesSubsystem : public Entities::Subsystem
    {
    public:
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        // Null when no entity of the world has the name.
        Entities::Entity* FindEntityByName(std::string_view name) const;
        // The named entity's first component of the type (and of the component name, when given);
        // null when either is missing.
        Entities::Component* FindComponentByName(std::string_view entityName, Engine::Type componentType,
                                                 std::optional<std::string_view> componentName) const;
        template <typename T>
        T* FindComponentByName(std::string_view entityName, std::optional<std::string_view> componentName) const
        {
            Entities::Entity* entity = FindEntityByName(entityName);
            return entity != nullptr ? entity->FindComponent<T>(componentName, false) : nullptr;
        }

        // The name of the entity's name component; empty when it has none.
        static std::string GetEntityName(const Entities::Entity& entity);

    private:
        std::unordered_map<std::string, NameComponent*> names;
    };
} // namespace Game
