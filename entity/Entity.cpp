/*
 * Builds an entity's components from its value tree and passes loading, saving, disposal and
 * lookups on to them. The constructor creates and attaches all components, and LoadComponents is a
 * separate later step, so a component that loads can already find its siblings through
 * FindComponent. components and componentTypes run in parallel: one index stands for one component
 * and its concrete type in both, and their order is also the order of loading, saving and
 * disposal.
 */
#include "entity/Entity.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "entity/EntityNames.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"

#include <algorithm>
#include <exception>

namespace Entities
{
    Entity::Entity(EntityContainer& owner, std::shared_ptr<ValueTree> tree) : container(&owner)
    {
        if (!tree)
            throw Engine::ArgumentNullException("values");
        const TemplateTypeSet& typeSet = owner.TypeSet();
        if (!tree->Template() || tree->Template()->Type() != typeSet.EntityTemplateType())
            throw Engine::InvalidOperationException("The values do not come from an entity template");
        values = std::move(tree);

        // Keeps each component together with its type during the sort, so that the two parallel
        // vectors filled from it match.
        struct Created
        {
            std::int32_t Order;
            std::shared_ptr<Component> Item;
            Engine::Type ItemType;
        };
        std::vector<Created> created;
        created.reserve(values->Count());
        Engine::Type componentType = EntityTypes::ComponentType();
        for (const auto& entry : *values)
        {
            // Tree() is null for plain values, so these are passed over, as are nested trees that
            // do not come from a component template.
            ValueTree* entryValues = entry.Value.Tree();
            if (!entryValues || !entryValues->Template() || entryValues->Template()->Type() != typeSet.ComponentTemplateType())
                continue;
            bool optional = entryValues->GetValue<bool>(Names::OptionalKey);
            const std::string& typeName = entryValues->GetValue<std::string>(Names::TypeNameKey);
            std::int32_t order = entryValues->GetValue<std::int32_t>(Names::OrderKey);
            Engine::Type type = EntityTypes::FindType(typeName, !optional);
            // An optional component whose type is not found is left out of the entity.
            if (!type)
                continue;
            std::shared_ptr<void> instance = EntityTypes::CreateInstance(type);
            // The Component part may lie at another address than the object itself, so the
            // registered cast must supply the pointer before the static_cast from void.
            void* component = type->CastTo(instance.get(), componentType);
            if (!component)
                throw Engine::InvalidOperationException("Type " + typeName + " is not a component");
            // Points to the Component part but shares ownership with instance, so the object is
            // destroyed the way it was created.
            std::shared_ptr<Component> item(instance, static_cast<Component*>(component));
            // The component gets the very tree nested in the entity's values, not a copy. Attach
            // calls Container() on this entity, which the initializer list has already set.
            item->Attach(*this, entry.Value.TreePointer());
            created.push_back({order, std::move(item), type});
        }
        // Must be stable so that equal orders keep their order in the tree: A, B, C with orders 5,
        // 0, 5 become B, A, C.
        std::stable_sort(created.begin(), created.end(), [](const Created& a, const Created& b) { return a.Order < b.Order; });
        components.reserve(created.size());
        componentTypes.reserve(created.size());
        for (auto& c : created)
        {
            components.push_back(std::move(c.Item));
            componentTypes.push_back(c.ItemType);
        }
    }

    Entity::~Entity() = default;

    bool Entity::NameMatches(const Component& component, std::optional<std::string_view> name)
    {
        // No name and an empty name both match every component. Template() is not null here
        // because Attach refuses trees without one.
        return !name || name->empty() || component.Values().Template()->Name() == *name;
    }

    void Entity::ThrowNotFound(const std::string& typeName, std::optional<std::string_view> name) const
    {
        if (name && !name->empty())
            throw Engine::Exception("Required component " + typeName + " named \"" + std::string(*name) + "\" not found in entity \""
                + values->Template()->Name() + "\"");
        throw Engine::Exception("Required component " + typeName + " not found in entity \"" + values->Template()->Name() + "\"");
    }

    Component* Entity::FindComponent(Engine::Type type, std::optional<std::string_view> name, bool throwOnError) const
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        // The first match in component order wins, and a base type also finds components derived
        // from it.
        for (size_t i = 0; i < components.size(); ++i)
            if (componentTypes[i]->IsAssignableTo(type) && NameMatches(*components[i], name))
                return components[i].get();
        if (throwOnError)
            ThrowNotFound(type->FullName, name);
        return nullptr;
    }

    void Entity::Dispose()
    {
        for (const auto& component : components)
            component->Dispose();
    }

    std::optional<std::vector<Entity*>> Entity::CollectOwnedEntities() const
    {
        // No value means there are no components; an empty vector means there are some, but none
        // owns an entity.
        if (components.empty())
            return std::nullopt;
        std::vector<Entity*> result;
        for (const auto& component : components)
            for (Entity* owned : component->GetOwnedEntities())
                result.push_back(owned);
        return result;
    }

    void Entity::LoadComponents(IdEntityIndex& entities)
    {
        for (size_t i = 0; i < components.size(); ++i)
        {
            try
            {
                components[i]->Load(components[i]->Values(), entities);
            }
            catch (...)
            {
                // Names the failing component and keeps the original exception nested inside.
                // Loading stops here, so the components after it stay unloaded.
                std::throw_with_nested(Engine::InvalidOperationException("Error loading component " + componentTypes[i]->FullName));
            }
        }
    }

    void Entity::SaveComponents(ValueTree& target, EntityIdIndex& ids)
    {
        // An upper bound, as components that save nothing add no entry.
        target.Reserve(target.Count() + static_cast<int>(components.size()));
        for (const auto& component : components)
        {
            auto saved = std::make_shared<ValueTree>();
            // Most components save a few values.
            saved->Reserve(4);
            component->Save(*saved, ids);
            if (saved->Count() > 0)
                target.SetValue(component->Values().Template()->Name(), std::move(saved));
        }
    }
}
