#pragma once

#include "engine/core/Event.h"
#include "engine/platform/ReadOnlyListView.h"
#include "engine/serialization/TypeCache.h"
#include "entity/AnyValue.h"
#include "entity/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Entities
{
    class EntityContainer;
    class ValueTree;

    // An entity: its value tree (from an entity template) and its components, created by type
    // name from the tree's component entries and sorted by their order keys.
    //
    // Entities are always owned through std::shared_ptr (CreateEntity and LoadEntities make them
    // so): while an entity is added, its container holds one reference; removing it hands that
    // reference back to the caller of RemoveEntity. Anyone who needs an entity to outlive its time
    // in the container keeps a reference, taken with shared_from_this where only the entity is at
    // hand. An entity is destroyed, with its components, when the last reference goes.
    class Entity : public std::enable_shared_from_this<Entity>
    {
    public:
        // Creates (but does not load) the components.
        Entity(EntityContainer& container, std::shared_ptr<ValueTree> values);
        Entity(const Entity&) = delete;
        Entity& operator=(const Entity&) = delete;
        ~Entity();

        EntityContainer* Container() const { return container; }
        ValueTree& Values() const { return *values; }
        const std::shared_ptr<ValueTree>& ValuesPointer() const { return values; }
        bool IsAddedToContainer() const { return isAddedToContainer; }
        Engine::ReadOnlyListView<std::shared_ptr<Component>> Components() const { return components; }

        // The first component that is an instance of the type and, unless the name is absent or
        // empty, whose entry has that name. None: null, or a general error with throwOnError.
        Component* FindComponent(Engine::Type type, std::optional<std::string_view> name, bool throwOnError) const;
        template <typename T>
        T* FindComponent() const
        {
            return FindComponent<T>(std::nullopt, false);
        }
        template <typename T>
        T* FindComponent(bool throwOnError) const
        {
            return FindComponent<T>(std::nullopt, throwOnError);
        }
        template <typename T>
        T* FindComponent(std::optional<std::string_view> name, bool throwOnError) const
        {
            for (const auto& component : components)
                if (T* match = dynamic_cast<T*>(component.get()); match && NameMatches(*component, name))
                    return match;
            if (throwOnError)
                ThrowNotFound(DisplayName(typeid(T)), name);
            return nullptr;
        }

        // The components that are instances of T, in component order, without allocating.
        template <typename T>
        class ComponentsOf
        {
        public:
            struct Enumerator
            {
                const Entities::Entity* Owner;
                int Index;
                T* Current;

                bool MoveNext()
                {
                    const auto& list = Owner->components;
                    while (Index < static_cast<int>(list.size()))
                        if ((Current = dynamic_cast<T*>(list[Index++].get())))
                            return true;
                    Current = nullptr;
                    return false;
                }
                void Reset()
                {
                    Index = 0;
                    Current = nullptr;
                }
            };
            class Iterator
            {
            public:
                explicit Iterator(Enumerator e) : e(e), done(!this->e.MoveNext()) {}
                Iterator() : e{nullptr, 0, nullptr}, done(true) {}
                T* operator*() const { return e.Current; }
                Iterator& operator++()
                {
                    done = !e.MoveNext();
                    return *this;
                }
                bool operator==(const Iterator& other) const { return done == other.done && (done || e.Index == other.e.Index); }

            private:
                Enumerator e;
                bool done;
            };

            explicit ComponentsOf(const Entities::Entity& owner) : owner(&owner) {}
            Enumerator GetEnumerator() const { return Enumerator{owner, 0, nullptr}; }
            Iterator begin() const { return Iterator(GetEnumerator()); }
            Iterator end() const { return Iterator(); }

        private:
            const Entities::Entity* owner;
        };
        template <typename T>
        ComponentsOf<T> FindComponents() const
        {
            return ComponentsOf<T>(*this);
        }

        // Calls Dispose on every component in order.
        void Dispose();
        // The entities owned by the components, in component order; none when there is no component.
        std::optional<std::vector<Entity*>> CollectOwnedEntities() const;
        // Loads the components in order; a failure is raised again as an invalid-operation error
        // naming the component's type, with the failure nested.
        void LoadComponents(IdEntityIndex& entities);
        // Saves each component into a new tree, kept under the entry's name when it is not empty.
        void SaveComponents(ValueTree& target, EntityIdIndex& ids);

        Engine::Event<Entity&>& Added() { return added; }
        Engine::Event<Entity&>& Removed() { return removed; }

    private:
        friend class EntityContainer;

        static bool NameMatches(const Component& component, std::optional<std::string_view> name);
        [[noreturn]] void ThrowNotFound(const std::string& typeName, std::optional<std::string_view> name) const;

        EntityContainer* container;
        std::shared_ptr<ValueTree> values;
        std::vector<std::shared_ptr<Component>> components;
        std::vector<Engine::Type> componentTypes;
        Engine::Event<Entity&> added;
        Engine::Event<Entity&> removed;
        bool isAddedToContainer = false;
    };
}
