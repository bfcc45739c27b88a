#pragma once

#include "engine/platform/ReadOnlyListView.h"

#include <memory>

namespace Entities
{
    class Entity;
    class EntityContainer;
    class EntityIdIndex;
    class IdEntityIndex;
    class ValueTree;

    // Base of every component. A component belongs to one entity, is configured by its value tree
    // (its entry of the entity template merged with saved values) and finds its siblings in Load.
    class Component
    {
    public:
        Component() = default;
        Component(const Component&) = delete;
        Component& operator=(const Component&) = delete;
        virtual ~Component() = default;

        // The values must come from a component entry of the entity's container's template database.
        void Attach(Entities::Entity& entity, std::shared_ptr<ValueTree> values);

        virtual void Dispose() {}
        // Writes the state into the empty tree; references to entities as ids.
        virtual void Save(ValueTree& values, EntityIdIndex& ids);
        // Reads the state from the component's own values; references resolved through entities.
        virtual void Load(ValueTree& values, IdEntityIndex& entities);
        virtual void OnEntityRemoved() {}
        virtual void OnEntityAdded() {}
        // Entities owned by this component: they are saved by their owner, not in the top-level list.
        virtual Engine::ReadOnlyListView<Entities::Entity*> GetOwnedEntities();

        Entities::Entity* Entity() const { return entity; }
        ValueTree& Values() const { return *values; }
        const std::shared_ptr<ValueTree>& ValuesPointer() const { return values; }
        EntityContainer* Container() const;
        bool IsAddedToContainer() const;

    private:
        Entities::Entity* entity = nullptr;
        std::shared_ptr<ValueTree> values;
    };
}
