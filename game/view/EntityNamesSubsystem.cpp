#include "game/view/EntityNamesSubsystem.h"

#include "game/components/NameComponent.h"

namespace Game
{
    void EntityNamesSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (NameComponent* component : entity.FindComponents<NameComponent>())
            names[component->Name()] = component;
    }

    void EntityNamesSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        for (NameComponent* component : entity.FindComponents<NameComponent>())
            names.erase(component->Name());
    }

    Entities::Entity* EntityNamesSubsystem::FindEntityByName(std::string_view name) const
    {
        auto it = names.find(std::string(name));
        return it != names.end() ? it->second->Entity() : nullptr;
    }

    Entities::Component* EntityNamesSubsystem::FindComponentByName(std::string_view entityName,
                                                                   Engine::Type componentType,
                                                                   std::optional<std::string_view> componentName) const
    {
        Entities::Entity* entity = FindEntityByName(entityName);
        return entity != nullptr ? entity->FindComponent(componentType, componentName, false) : nullptr;
    }

    std::string EntityNamesSubsystem::GetEntityName(const Entities::Entity& entity)
    {
        NameComponent* component = entity.FindComponent<NameComponent>();
        return component != nullptr ? component->Name() : std::string();
    }
} // namespace Game
