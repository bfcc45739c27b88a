/*
 * Binds a subsystem to its container and value tree, and gives the overridable hooks empty
 * defaults. Values() dereferences the stored tree, so Attach must run before it.
 */
#include "entity/Subsystem.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"

namespace Entities
{
    void Subsystem::Attach(EntityContainer& owner, std::shared_ptr<ValueTree> tree)
    {
        if (!tree)
            throw Engine::ArgumentNullException("values");
        const TemplateObject* source = tree->Template();
        if (!source || source->Type() != owner.TypeSet().SubsystemTemplateType())
            throw Engine::InvalidOperationException("The values do not come from a subsystem template");
        // Assigned only after the checks, so a failed call keeps the earlier binding. The
        // container is not owned.
        container = &owner;
        values = std::move(tree);
    }

    void Subsystem::Save(ValueTree&) {}
    void Subsystem::Load(ValueTree&) {}
    void Subsystem::OnEntityRemoved(Entity&) {}
    void Subsystem::OnEntityAdded(Entity&) {}
}
