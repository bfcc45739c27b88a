#pragma once

#include "engine/platform/ReadOnlyListView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Entities
{
    // One kind of template object: its name, how objects of it nest and inherit, whether they hold
    // values and how they are written. The type lists are set once, after every type exists.
    class TemplateType
    {
    public:
        TemplateType(std::string name, std::string extraText1, std::string extraText2, std::int32_t saveOrder, bool canHoldValue,
            bool extraFlag, std::int32_t maxNameLength, bool saveSeparately);
        TemplateType(const TemplateType&) = delete;
        TemplateType& operator=(const TemplateType&) = delete;

        // Sets the nesting-parent and inheritance-parent types and the value-object type, and enters
        // this type in the reverse lists of those types. A second call is an invalid-operation error.
        void SetTypeLists(const std::vector<TemplateType*>* nestingParentTypes, const std::vector<TemplateType*>* inheritanceParentTypes,
            TemplateType* valueObjectType);

        const std::string& Name() const { return name; }
        const std::string& ExtraText1() const { return extraText1; }
        const std::string& ExtraText2() const { return extraText2; }
        std::int32_t SaveOrder() const { return saveOrder; }
        bool CanHoldValue() const { return canHoldValue; }
        bool ExtraFlag() const { return extraFlag; }
        std::int32_t MaxNameLength() const { return maxNameLength; }
        bool SaveSeparately() const { return saveSeparately; }
        bool HasTypeLists() const { return hasTypeLists; }
        // Empty until the type lists are set.
        Engine::ReadOnlyListView<TemplateType*> NestingParentTypes() const { return nestingParentTypes; }
        Engine::ReadOnlyListView<TemplateType*> InheritanceParentTypes() const { return inheritanceParentTypes; }
        Engine::ReadOnlyListView<TemplateType*> NestableTypes() const { return nestableTypes; }
        Engine::ReadOnlyListView<TemplateType*> InheritingTypes() const { return inheritingTypes; }
        TemplateType* ValueObjectType() const { return valueObjectType; }

        bool IsNestingParentType(const TemplateType* type) const;
        bool IsInheritanceParentType(const TemplateType* type) const;

        std::string ToString() const { return name; }

    private:
        std::string name;
        std::string extraText1;
        std::string extraText2;
        std::vector<TemplateType*> nestingParentTypes;
        std::vector<TemplateType*> inheritanceParentTypes;
        std::vector<TemplateType*> nestableTypes;
        std::vector<TemplateType*> inheritingTypes;
        TemplateType* valueObjectType = nullptr;
        std::int32_t saveOrder;
        bool canHoldValue;
        bool extraFlag;
        std::int32_t maxNameLength;
        bool saveSeparately;
        bool hasTypeLists = false;
    };
}
