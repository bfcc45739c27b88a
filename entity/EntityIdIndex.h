#pragma once

#include "entity/Entity.h"

#include <optional>
#include <string_view>
#include <unordered_map>

namespace Entities
{
    // Entity to id, filled while saving: components save references to entities as ids.
    class EntityIdIndex
    {
    public:
        EntityIdIndex() = default;
        explicit EntityIdIndex(std::unordered_map<const Entity*, int> map) : map(std::move(map)) {}

        // 0 for no entity and for an entity that is not in the index.
        int FindId(const Entity* entity) const;
        int FindId(const Component* component) const { return component ? FindId(component->Entity()) : 0; }

        const std::unordered_map<const Entity*, int>& Map() const { return map; }

    private:
        std::unordered_map<const Entity*, int> map;
    };

    // Id to entity, filled while loading: components resolve their saved references.
    class IdEntityIndex
    {
    public:
        IdEntityIndex() = default;
        explicit IdEntityIndex(std::unordered_map<int, Entity*> map) : map(std::move(map)) {}

        const std::unordered_map<int, Entity*>& Map() const { return map; }
        void SetMap(std::unordered_map<int, Entity*> value) { map = std::move(value); }

        // Null for an id that is not in the index (0 included).
        Entity* FindEntity(int id) const;
        template <typename T>
        T* FindComponent(int id, std::optional<std::string_view> name) const
        {
            Entity* entity = FindEntity(id);
            return entity ? entity->FindComponent<T>(name, false) : nullptr;
        }

    private:
        friend class EntityContainer;
        std::unordered_map<int, Entity*> map;
    };
}
