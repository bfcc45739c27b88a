/*
 * Builds a container from saved data, keeps its live entity set and turns that set back into saved
 * data. The constructor runs Build, which creates and loads the subsystems before it loads and
 * adds entities, so components can find loaded subsystems from the start. AddEntity and
 * RemoveEntity keep the entity list, the position map and each entity's added flag in step, then
 * send the notifications. Save goes the other way through SaveEntities, which numbers entities
 * from 1 so that LoadEntities can resolve the references between them.
 */
#include "entity/EntityContainer.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityNames.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"

#include <exception>

namespace Entities
{
    namespace
    {
        std::string TemplateName(const ValueTree& values)
        {
            return values.Template() ? "\"" + values.Template()->Name() + "\"" : std::string("(no template)");
        }
    }

    EntityContainer::EntityContainer(std::shared_ptr<TemplateTypeSet> types, const ContainerData& data) : typeSet(std::move(types))
    {
        if (!typeSet)
            throw Engine::ArgumentNullException("typeSet");
        if (!data.Values)
            throw Engine::ArgumentNullException("data");
        // When a constructor throws, the destructor does not run, so the subsystems and entities
        // registered so far are disposed here before the error goes on.
        try
        {
            Build(data);
        }
        catch (...)
        {
            Dispose();
            throw;
        }
    }

    // Does not call Dispose; whoever owns the container does that first. Members go in reverse
    // order of declaration, so the entity references are dropped before the subsystems. An entity
    // still referenced elsewhere keeps a raw pointer to this container and must not use it
    // afterwards.
    EntityContainer::~EntityContainer() = default;

    void EntityContainer::Build(const ContainerData& data)
    {
        templateObject = data.Values->Template();
        Engine::Type subsystemType = EntityTypes::SubsystemType();
        std::unordered_map<std::string, Subsystem*> map;
        for (const auto& entry : *data.Values)
        {
            // Entries that are plain values, or trees of another template type, are not subsystems
            // and are passed over.
            ValueTree* entryValues = entry.Value.Tree();
            if (!entryValues || !entryValues->Template() || entryValues->Template()->Type() != typeSet->SubsystemTemplateType())
                continue;
            bool optional = entryValues->GetValue<bool>(Names::OptionalKey);
            const std::string& typeName = entryValues->GetValue<std::string>(Names::TypeNameKey);
            // The second argument is the inverse of the optional flag; an entry for which no type
            // comes back is left out of the container.
            Engine::Type type = EntityTypes::FindType(typeName, !optional);
            if (!type)
                continue;
            std::shared_ptr<void> instance = EntityTypes::CreateInstance(type);
            void* subsystem = type->CastTo(instance.get(), subsystemType);
            if (!subsystem)
                throw Engine::InvalidOperationException("Type " + typeName + " is not a subsystem");
            // The subsystem part may lie at another address than the object itself. This
            // shared_ptr points at that part but shares ownership with the instance, so the whole
            // object is released the way it was created.
            std::shared_ptr<Subsystem> item(instance, static_cast<Subsystem*>(subsystem));
            item->Attach(*this, entry.Value.TreePointer());
            map[entryValues->Template()->Name()] = item.get();
            subsystems.push_back(std::move(item));
            // Kept parallel to subsystems: index i in both lists means the same subsystem, which
            // the lookups by registered type rely on.
            subsystemTypes.push_back(type);
        }
        // Loading is a second pass because a load-after list may name a subsystem that comes later
        // in the data; by now each one is attached and in the map.
        std::unordered_set<Subsystem*> loaded;
        for (size_t i = 0; i < subsystems.size(); ++i)
            LoadSubsystem(*subsystems[i], map, loaded, 0);
        if (data.EntityList)
            AddEntities(LoadEntities(*data.EntityList));
    }

    // Depth-first: loads the subsystems named in the load-after list, then this one. A subsystem
    // already loaded through another's list is skipped.
    void EntityContainer::LoadSubsystem(Subsystem& subsystem, const std::unordered_map<std::string, Subsystem*>& map,
        std::unordered_set<Subsystem*>& loaded, int depth)
    {
        // This also ends dependency cycles. If A loads after B and B after A, neither reaches the
        // loaded set, so the calls alternate until depth 101 and throw here.
        if (depth > 100)
            throw Engine::InvalidOperationException("Subsystem dependencies nest too deeply at subsystem " + TemplateName(subsystem.Values()));
        if (loaded.count(&subsystem))
            return;
        std::string loadAfter = subsystem.Values().GetValue<std::string>(Names::LoadAfterKey, std::string());
        if (!loadAfter.empty())
        {
            // The views point into loadAfter, which therefore has to stay alive and unchanged
            // during the loop.
            std::string_view rest(loadAfter);
            while (!rest.empty())
            {
                size_t comma = rest.find(',');
                std::string_view piece = rest.substr(0, comma);
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                // Empty pieces are ignored: "A,,B" yields A and B, and a trailing comma adds
                // nothing.
                if (piece.empty())
                    continue;
                std::string name(Engine::TextForms::Trim(piece));
                auto it = map.find(name);
                if (it == map.end())
                    throw Engine::InvalidOperationException("Subsystem \"" + name + "\" named in the load-after list of subsystem "
                        + TemplateName(subsystem.Values()) + " not found");
                LoadSubsystem(*it->second, map, loaded, depth + 1);
            }
        }
        subsystem.Load(subsystem.Values());
        // Marked only after Load has returned, so being in the set means fully loaded.
        loaded.insert(&subsystem);
    }

    bool EntityContainer::NameMatches(const Subsystem& subsystem, std::optional<std::string_view> name)
    {
        return !name || subsystem.Values().Template()->Name() == *name;
    }

    void EntityContainer::ThrowNotFound(const std::string& typeName, std::optional<std::string_view> name) const
    {
        if (name)
            throw Engine::Exception("Required subsystem " + typeName + " named \"" + std::string(*name) + "\" not found");
        throw Engine::Exception("Required subsystem " + typeName + " not found");
    }

    Subsystem* EntityContainer::FindSubsystem(Engine::Type type, std::optional<std::string_view> name, bool throwOnError) const
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        // Tests the registered types in the parallel list, whereas the template overload uses
        // dynamic_cast on the objects.
        for (size_t i = 0; i < subsystems.size(); ++i)
            if (subsystemTypes[i]->IsAssignableTo(type) && NameMatches(*subsystems[i], name))
                return subsystems[i].get();
        if (throwOnError)
            ThrowNotFound(type->FullName, name);
        return nullptr;
    }

    std::vector<Subsystem*> EntityContainer::FindSubsystems(Engine::Type type) const
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        std::vector<Subsystem*> result;
        for (size_t i = 0; i < subsystems.size(); ++i)
            if (subsystemTypes[i]->IsAssignableTo(type))
                result.push_back(subsystems[i].get());
        return result;
    }

    std::shared_ptr<Entity> EntityContainer::CreateEntity(EntityContainer& container, std::shared_ptr<ValueTree> values)
    {
        // Taken before the try block because values is moved from inside it; the handler could no
        // longer read the template from it.
        std::string name = values ? TemplateName(*values) : std::string("(none)");
        try
        {
            auto entity = std::make_shared<Entity>(container, std::move(values));
            // With an empty index, any entity id a component looks up while loading resolves to
            // null.
            IdEntityIndex none;
            entity->LoadComponents(none);
            return entity;
        }
        catch (...)
        {
            std::throw_with_nested(Engine::Exception("Error creating entity from template " + name));
        }
    }

    void EntityContainer::CheckOwnership(const Entity& entity) const
    {
        if (entity.Container() != this)
            throw Engine::Exception("The entity belongs to another container");
    }

    void EntityContainer::AddEntity(const std::shared_ptr<Entity>& entity)
    {
        if (!entity)
            throw Engine::ArgumentNullException("entity");
        CheckOwnership(*entity);
        // Adding twice is a no-op: no second list entry and no second round of notifications.
        if (entity->isAddedToContainer)
            return;
        // The size before push_back is the index the entity is about to get.
        entityPositions.emplace(entity.get(), entities.size());
        entities.push_back(entity);
        // Set before the notifications, so a handler already sees the entity as added and may
        // remove it again.
        entity->isAddedToContainer = true;
        NotifyEntityAdded(*entity);
    }

    std::shared_ptr<Entity> EntityContainer::RemoveEntity(Entity& entity, bool dispose)
    {
        CheckOwnership(entity);
        // Unlike shared_from_this, which throws for an entity no shared_ptr owns, lock gives null.
        if (!entity.isAddedToContainer)
            return entity.weak_from_this().lock();
        auto it = entityPositions.find(&entity);
        size_t position = it->second;
        // The container's reference goes to the caller, so the entity outlives this call.
        std::shared_ptr<Entity> keep = std::move(entities[position]);
        // Fills the gap with the last entity instead of shifting the rest: removing B from [A, B,
        // C, D] leaves [A, D, C], and D's position becomes 1. When the entity is itself the last,
        // its slot is already empty after the move, and this step would record a position for a
        // null key.
        if (position + 1 != entities.size())
        {
            entities[position] = std::move(entities.back());
            entityPositions[entities[position].get()] = position;
        }
        entities.pop_back();
        entityPositions.erase(it);
        entity.isAddedToContainer = false;
        // Handlers run when the entity has left the list but before it is disposed, so they can
        // still use its components.
        NotifyEntityRemoved(entity);
        if (dispose)
            entity.Dispose();
        return keep;
    }

    void EntityContainer::AddEntities(const std::vector<std::shared_ptr<Entity>>& list)
    {
        for (const auto& entity : list)
            AddEntity(entity);
    }

    std::vector<std::shared_ptr<Entity>> EntityContainer::RemoveEntities(const std::vector<Entity*>& list, bool dispose)
    {
        std::vector<std::shared_ptr<Entity>> removed;
        removed.reserve(list.size());
        for (Entity* entity : list)
        {
            // Checked entry by entry: those before a null one have already been removed when this
            // throws.
            if (!entity)
                throw Engine::ArgumentNullException("entity");
            removed.push_back(RemoveEntity(*entity, dispose));
        }
        return removed;
    }

    // The order is fixed: the entity's own components, the subsystems, listeners of the container,
    // then listeners of this entity. Removal uses the same order.
    void EntityContainer::NotifyEntityAdded(Entity& entity)
    {
        for (const auto& component : entity.components)
            component->OnEntityAdded();
        for (const auto& subsystem : subsystems)
            subsystem->OnEntityAdded(entity);
        if (!entityAdded.IsEmpty())
            entityAdded.Raise(*this, EntityEventArgs{&entity});
        entity.added.Raise(entity);
    }

    void EntityContainer::NotifyEntityRemoved(Entity& entity)
    {
        for (const auto& component : entity.components)
            component->OnEntityRemoved();
        for (const auto& subsystem : subsystems)
            subsystem->OnEntityRemoved(entity);
        if (!entityRemoved.IsEmpty())
            entityRemoved.Raise(*this, EntityEventArgs{&entity});
        entity.removed.Raise(entity);
    }

    // Returns the entities loaded but not added; the raw pointers in the index stay valid because
    // result owns the entities.
    std::vector<std::shared_ptr<Entity>> EntityContainer::LoadEntities(const EntityDataList& data)
    {
        std::vector<std::shared_ptr<Entity>> result;
        result.reserve(data.Records.size());
        IdEntityIndex index;
        index.map.reserve(data.Records.size());
        for (const EntityData& record : data.Records)
        {
            try
            {
                result.push_back(std::make_shared<Entity>(*this, record.Values));
            }
            catch (...)
            {
                std::throw_with_nested(Engine::Exception("Error creating entity from template "
                    + (record.Values ? TemplateName(*record.Values) : std::string("(none)"))));
            }
            // Id 0 stands for no entity in saved references, so such a record is created but
            // cannot be referred to. If an id repeats, the last record wins.
            if (record.Id != 0)
                index.map[record.Id] = result.back().get();
        }
        // Starts only when the index is complete, so a component in the first record can refer to
        // the last.
        for (const auto& entity : result)
            entity->LoadComponents(index);
        return result;
    }

    // Collects what the given entities own, follows ownership to the end, then filters the list.
    // With [A, B, C], where A owns B and B owns D, pending grows from [B] to [B, D] and the result
    // is [A, C].
    std::vector<Entity*> EntityContainer::ExcludeOwnedEntities(const std::vector<Entity*>& list)
    {
        std::vector<Entity*> pending;
        for (Entity* entity : list)
            if (auto owned = entity->CollectOwnedEntities())
                pending.insert(pending.end(), owned->begin(), owned->end());
        if (pending.empty())
        {
            // Nothing is owned: the given entities, each once.
            std::unordered_set<Entity*> seen;
            std::vector<Entity*> result;
            result.reserve(list.size());
            for (Entity* entity : list)
                if (seen.insert(entity).second)
                    result.push_back(entity);
            return result;
        }
        std::unordered_set<Entity*> excluded;
        // Walks by index because the insert below may reallocate pending and invalidate iterators.
        for (size_t i = 0; i < pending.size(); ++i)
        {
            // An ownership cycle would grow the list without end: each entity is expanded once.
            if (!excluded.insert(pending[i]).second)
                continue;
            if (auto owned = pending[i]->CollectOwnedEntities())
                pending.insert(pending.end(), owned->begin(), owned->end());
        }
        std::unordered_set<Entity*> seen;
        std::vector<Entity*> result;
        for (Entity* entity : list)
            if (!excluded.count(entity) && seen.insert(entity).second)
                result.push_back(entity);
        return result;
    }

    EntityDataList EntityContainer::SaveEntities(const std::vector<Entity*>& list)
    {
        std::vector<Entity*> set = ExcludeOwnedEntities(list);
        std::unordered_map<const Entity*, int> numbers;
        numbers.reserve(set.size());
        // All numbers are assigned before any component is saved, so references may point forward.
        // They must equal the record ids below. An owned entity left out of the set gets no
        // number, and a reference to it is saved as 0.
        for (size_t i = 0; i < set.size(); ++i)
            numbers.emplace(set[i], static_cast<int>(i + 1));
        EntityIdIndex ids(std::move(numbers));
        EntityDataList result;
        result.Records.reserve(set.size());
        for (size_t i = 0; i < set.size(); ++i)
        {
            EntityData record;
            record.Id = static_cast<int>(i + 1);
            record.Values = std::make_shared<ValueTree>();
            record.Values->SetTemplate(set[i]->Values().Template());
            set[i]->SaveComponents(*record.Values, ids);
            result.Records.push_back(std::move(record));
        }
        return result;
    }

    ContainerData EntityContainer::Save()
    {
        ContainerData data;
        data.Values = std::make_shared<ValueTree>();
        data.Values->SetTemplate(templateObject);
        for (const auto& subsystem : subsystems)
        {
            auto saved = std::make_shared<ValueTree>();
            subsystem->Save(*saved);
            // A subsystem that saved nothing gets no entry.
            if (saved->Count() > 0)
                data.Values->SetValue(subsystem->Values().Template()->Name(), std::move(saved));
        }
        std::vector<Entity*> list;
        list.reserve(entities.size());
        for (const auto& entity : entities)
            list.push_back(entity.get());
        data.EntityList = SaveEntities(list);
        return data;
    }

    // Entities go first, so their components can still reach undisposed subsystems. Nothing is
    // removed from the lists and no removal notifications are sent.
    void EntityContainer::Dispose()
    {
        for (const auto& entity : entities)
            entity->Dispose();
        for (const auto& subsystem : subsystems)
            subsystem->Dispose();
    }
}
