#pragma once

#include <memory>

namespace Entities
{
    class Entity;
    class EntityContainer;
    class ValueTree;

    // Base of every subsystem: one per subsystem entry of a container template.
    class Subsystem
    {
    public:
        Subsystem() = default;
        Subsystem(const Subsystem&) = delete;
        Subsystem& operator=(const Subsystem&) = delete;
        virtual ~Subsystem() = default;

        // The values must come from a subsystem entry of the container's template database.
        void Attach(EntityContainer& container, std::shared_ptr<ValueTree> values);

        virtual void Dispose() {}
        virtual void Save(ValueTree& values);
        // The subsystems named in this one's load-after list are loaded when it runs.
        virtual void Load(ValueTree& values);
        virtual void OnEntityRemoved(Entity& entity);
        virtual void OnEntityAdded(Entity& entity);

        EntityContainer* Container() const { return container; }
        ValueTree& Values() const { return *values; }
        const std::shared_ptr<ValueTree>& ValuesPointer() const { return values; }

    private:
        EntityContainer* container = nullptr;
        std::shared_ptr<ValueTree> values;
    };
}
