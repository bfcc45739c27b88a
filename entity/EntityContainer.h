#pragma once

#include "engine/core/Event.h"
#include "engine/platform/ReadOnlyListView.h"
#include "entity/ContainerData.h"
#include "entity/Entity.h"
#include "entity/EntityIdIndex.h"
#include "entity/Subsystem.h"
#include "entity/TemplateTypeSet.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Entities
{
    struct EntityEventArgs
    {
        Entities::Entity* Entity;
    };

    // A world's entities and subsystems. Built from saved container data: the subsystems are
    // created, then loaded (those named in a load-after list first), then the saved entities are
    // created, loaded and added. Nothing here updates anything: that is the game's work.
    class EntityContainer
    {
    public:
        // Builds everything; on failure the part built so far is disposed and the error propagates.
        EntityContainer(std::shared_ptr<TemplateTypeSet> typeSet, const ContainerData& data);
        EntityContainer(const EntityContainer&) = delete;
        EntityContainer& operator=(const EntityContainer&) = delete;
        ~EntityContainer();

        const TemplateTypeSet& TypeSet() const { return *typeSet; }
        const TemplateObject* Template() const { return templateObject; }
        Engine::ReadOnlyListView<std::shared_ptr<Subsystem>> Subsystems() const { return subsystems; }
        // The entity set in its enumeration order (insertion order until something is removed).
        Engine::ReadOnlyListView<std::shared_ptr<Entity>> Entities() const { return entities; }

        // The first subsystem that is an instance of the type and, when a name is given (even an
        // empty one), whose entry has that name. None: null, or a general error with throwOnError.
        Subsystem* FindSubsystem(Engine::Type type, std::optional<std::string_view> name, bool throwOnError) const;
        template <typename T>
        T* FindSubsystem() const
        {
            return FindSubsystem<T>(std::nullopt, false);
        }
        template <typename T>
        T* FindSubsystem(bool throwOnError) const
        {
            return FindSubsystem<T>(std::nullopt, throwOnError);
        }
        template <typename T>
        T* FindSubsystem(std::optional<std::string_view> name, bool throwOnError) const
        {
            for (const auto& subsystem : subsystems)
                if (T* match = dynamic_cast<T*>(subsystem.get()); match && NameMatches(*subsystem, name))
                    return match;
            if (throwOnError)
                ThrowNotFound(DisplayName(typeid(T)), name);
            return nullptr;
        }

        // The subsystems that are instances of T, read from the list as the walk advances.
        template <typename T>
        class SubsystemsOf
        {
        public:
            class Iterator
            {
            public:
                Iterator(const EntityContainer* owner, size_t index) : owner(owner), index(index) { Skip(); }
                T* operator*() const { return dynamic_cast<T*>(owner->subsystems[index].get()); }
                Iterator& operator++()
                {
                    ++index;
                    Skip();
                    return *this;
                }
                bool operator==(const Iterator& other) const { return AtEnd() == other.AtEnd() && (AtEnd() || index == other.index); }

            private:
                bool AtEnd() const { return !owner || index >= owner->subsystems.size(); }
                void Skip()
                {
                    while (!AtEnd() && !dynamic_cast<T*>(owner->subsystems[index].get()))
                        ++index;
                }
                const EntityContainer* owner;
                size_t index;
            };
            explicit SubsystemsOf(const EntityContainer& owner) : owner(&owner) {}
            Iterator begin() const { return Iterator(owner, 0); }
            Iterator end() const { return Iterator(nullptr, 0); }

        private:
            const EntityContainer* owner;
        };
        template <typename T>
        SubsystemsOf<T> FindSubsystems() const
        {
            return SubsystemsOf<T>(*this);
        }
        // The subsystems that are instances of a registered type, in list order.
        std::vector<Subsystem*> FindSubsystems(Engine::Type type) const;

        // A new entity with loaded components, not added; a failure is raised again as a general
        // error naming the entity template, with the failure nested.
        static std::shared_ptr<Entity> CreateEntity(EntityContainer& container, std::shared_ptr<ValueTree> values);
        // Adds the entity: the container keeps a reference to it until it is removed.
        void AddEntity(const std::shared_ptr<Entity>& entity);
        // Removes the entity (and disposes it when asked) and returns the container's reference to
        // it: the caller is the owner from then on. Keep the result to add the entity again, or
        // drop it to destroy the entity; a component removing its own entity keeps it until it has
        // returned, so that it is not destroyed in the middle of its own call. An entity that was
        // not added is returned as well (null when nothing owns it through a shared_ptr).
        [[nodiscard]] std::shared_ptr<Entity> RemoveEntity(Entity& entity, bool dispose);
        void AddEntities(const std::vector<std::shared_ptr<Entity>>& list);
        // RemoveEntity for each entity in order; the results, in the same order.
        [[nodiscard]] std::vector<std::shared_ptr<Entity>> RemoveEntities(const std::vector<Entity*>& list, bool dispose);
        // Creates every saved entity, then loads them all: components may refer to any of them.
        std::vector<std::shared_ptr<Entity>> LoadEntities(const EntityDataList& data);
        // The given entities without the ones they own, numbered 1..n in order.
        EntityDataList SaveEntities(const std::vector<Entity*>& list);
        ContainerData Save();
        void Dispose();

        void NotifyEntityAdded(Entity& entity);
        void NotifyEntityRemoved(Entity& entity);
        // The given entities, in order, without every entity owned by one of them (directly or not).
        static std::vector<Entity*> ExcludeOwnedEntities(const std::vector<Entity*>& list);

        Engine::Event<EntityContainer&, const EntityEventArgs&>& EntityAdded() { return entityAdded; }
        Engine::Event<EntityContainer&, const EntityEventArgs&>& EntityRemoved() { return entityRemoved; }

    private:
        static bool NameMatches(const Subsystem& subsystem, std::optional<std::string_view> name);
        [[noreturn]] void ThrowNotFound(const std::string& typeName, std::optional<std::string_view> name) const;
        void Build(const ContainerData& data);
        void LoadSubsystem(Subsystem& subsystem, const std::unordered_map<std::string, Subsystem*>& map,
            std::unordered_set<Subsystem*>& loaded, int depth);
        void CheckOwnership(const Entity& entity) const;

        std::shared_ptr<TemplateTypeSet> typeSet;
        const TemplateObject* templateObject = nullptr;
        std::vector<std::shared_ptr<Subsystem>> subsystems;
        std::vector<Engine::Type> subsystemTypes;
        std::vector<std::shared_ptr<Entity>> entities;
        std::unordered_map<const Entity*, size_t> entityPositions;
        Engine::Event<EntityContainer&, const EntityEventArgs&> entityAdded;
        Engine::Event<EntityContainer&, const EntityEventArgs&> entityRemoved;
    };
}
