/*
 * Ties a component to its entity and value tree, and gives the defaults for components that save,
 * load or own nothing. Attach must come before Values(), which dereferences the stored tree;
 * Container() and IsAddedToContainer() answer null and false without an entity.
 */
#include "entity/Component.h"

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"

namespace Entities
{
    void Component::Attach(Entities::Entity& owner, std::shared_ptr<ValueTree> tree)
    {
        if (!tree)
            throw Engine::ArgumentNullException("values");
        const TemplateObject* source = tree->Template();
        if (!source || source->Type() != owner.Container()->TypeSet().ComponentTemplateType())
            throw Engine::InvalidOperationException("The values do not come from a component template");
        // Set only after all checks, so a refused tree leaves the component unchanged.
        entity = &owner;
        values = std::move(tree);
    }

    void Component::Save(ValueTree&, EntityIdIndex&) {}
    void Component::Load(ValueTree&, IdEntityIndex&) {}

    Engine::ReadOnlyListView<Entities::Entity*> Component::GetOwnedEntities()
    {
        return Engine::ReadOnlyListView<Entities::Entity*>::Empty();
    }

    EntityContainer* Component::Container() const
    {
        return entity ? entity->Container() : nullptr;
    }

    bool Component::IsAddedToContainer() const
    {
        return entity && entity->IsAddedToContainer();
    }
}
