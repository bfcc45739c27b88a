/*
 * Links template types to their nesting and inheritance parents. Types are constructed unlinked,
 * since they point at each other; SetTypeLists then runs once per type and also enters it in its
 * parents' reverse lists. The two queries read the forward lists.
 */
#include "entity/TemplateType.h"

#include "engine/core/Exceptions.h"

#include <algorithm>

namespace Entities
{
    TemplateType::TemplateType(std::string name, std::string extraText1, std::string extraText2, std::int32_t saveOrder,
        bool canHoldValue, bool extraFlag, std::int32_t maxNameLength, bool saveSeparately)
        : name(std::move(name)), extraText1(std::move(extraText1)), extraText2(std::move(extraText2)), saveOrder(saveOrder),
          canHoldValue(canHoldValue), extraFlag(extraFlag), maxNameLength(maxNameLength), saveSeparately(saveSeparately)
    {
    }

    void TemplateType::SetTypeLists(const std::vector<TemplateType*>* nestingParents, const std::vector<TemplateType*>* inheritanceParents,
        TemplateType* valueObject)
    {
        // A second run would enter this type twice in its parents' reverse lists.
        if (hasTypeLists)
            throw Engine::InvalidOperationException("The type lists of template type " + name + " are already set");
        // A null list leaves the type without parents of that kind.
        if (nestingParents)
            nestingParentTypes = *nestingParents;
        if (inheritanceParents)
            inheritanceParentTypes = *inheritanceParents;
        valueObjectType = valueObject;
        hasTypeLists = true;
        // The parents' own lists may still be unset: SetTypeLists does not clear reverse lists, so
        // entries made earlier survive.
        for (TemplateType* parent : nestingParentTypes)
            parent->nestableTypes.push_back(this);
        for (TemplateType* parent : inheritanceParentTypes)
            parent->inheritingTypes.push_back(this);
    }

    bool TemplateType::IsNestingParentType(const TemplateType* type) const
    {
        // Compares pointers among the direct parents; a parent's parent counts only if it is
        // listed itself.
        return std::find(nestingParentTypes.begin(), nestingParentTypes.end(), type) != nestingParentTypes.end();
    }

    bool TemplateType::IsInheritanceParentType(const TemplateType* type) const
    {
        return std::find(inheritanceParentTypes.begin(), inheritanceParentTypes.end(), type) != inheritanceParentTypes.end();
    }
}
