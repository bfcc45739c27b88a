#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Entities
{
    class Component;
    class Entity;
    class EntityIdIndex;
    class IdEntityIndex;
} // namespace Entities

namespace Game
{
    // A reference from a component to an entity, or to a component of one, that survives saving:
    // the resolving entity itself (kind 1), an entity by save id (2) or by name (3), optionally
    // with a component's template name. Text forms: "null:", "local:Component", "id:7:Component",
    // "name:Ann:Component"; a bare "Component" is a local reference.
    struct EntityReference
    {
        int32_t Kind = 0;
        std::string EntityKey;
        std::string ComponentName;

        static constexpr std::string_view NullKeyword = "null";
        static constexpr std::string_view LocalKeyword = "local";
        static constexpr std::string_view IdKeyword = "id";
        static constexpr std::string_view NameKeyword = "name";

        static EntityReference Null() { return EntityReference(); }
        static EntityReference Local(const Entities::Component* component);
        static EntityReference FromId(const Entities::Component& component, const Entities::EntityIdIndex& ids);
        static EntityReference FromId(const Entities::Entity& entity, const Entities::EntityIdIndex& ids);
        static EntityReference FromName(const Entities::Component& component);
        static EntityReference FromName(const Entities::Entity& entity);
        // Engine::Exception with the invalid-text message for text of no known form.
        static EntityReference Parse(std::string_view text);
        std::string ToString() const;
        bool IsNull() const;

        // The entity referred to, or null (with throwIfMissing an Engine::Exception naming the
        // reference). Kind 2 needs the index of the world being loaded.
        Entities::Entity* ResolveEntity(Entities::Entity* context, const Entities::IdEntityIndex* ids,
                                        bool throwIfMissing) const;
        template <typename T>
        T* ResolveComponent(Entities::Entity* context, const Entities::IdEntityIndex* ids, bool throwIfMissing) const;

        // The text converter of the type: ToString and Parse, registered under "Game::EntityReference"
        // (alias "EntityReference") so that values and parameters can hold references as text.
        static std::string ConvertToString(const EntityReference& reference) { return reference.ToString(); }
        static EntityReference ConvertFromString(std::string_view text) { return Parse(text); }
        static void RegisterType();

        bool operator==(const EntityReference&) const = default;
    };
} // namespace Game

#include "entity/Entity.h"

namespace Game
{
    template <typename T>
    T* EntityReference::ResolveComponent(Entities::Entity* context, const Entities::IdEntityIndex* ids,
                                         bool throwIfMissing) const
    {
        Entities::Entity* entity = ResolveEntity(context, ids, throwIfMissing);
        if (entity == nullptr)
            return nullptr;
        return entity->FindComponent<T>(std::string_view(ComponentName), throwIfMissing);
    }
} // namespace Game
