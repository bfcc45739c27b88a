#pragma once

#include "entity/TemplateDatabase.h"

#include <memory>

namespace Entities
{
    // The template database together with the nine template types the runtime tells apart, each
    // found once by its fixed name.
    class TemplateTypeSet
    {
    public:
        // A database that lacks one of the nine types fails with the error of FindType.
        explicit TemplateTypeSet(std::shared_ptr<TemplateDatabase> database);

        const std::shared_ptr<TemplateDatabase>& Database() const { return database; }
        void SetDatabase(std::shared_ptr<TemplateDatabase> value) { database = std::move(value); }

#define CW_TYPE_SET_FIELD(Name)                                                                                                  \
    TemplateType* Name() const { return Name##Field; }                                                                          \
    void Set##Name(TemplateType* value) { Name##Field = value; }

        CW_TYPE_SET_FIELD(ExtraType1)
        CW_TYPE_SET_FIELD(ContainerTemplateType)
        CW_TYPE_SET_FIELD(SubsystemTemplateType)
        CW_TYPE_SET_FIELD(ExtraType2)
        CW_TYPE_SET_FIELD(EntityTemplateType)
        CW_TYPE_SET_FIELD(ComponentTemplateType)
        CW_TYPE_SET_FIELD(ExtraType3)
        CW_TYPE_SET_FIELD(ExtraType4)
        CW_TYPE_SET_FIELD(ExtraType5)
#undef CW_TYPE_SET_FIELD

    private:
        std::shared_ptr<TemplateDatabase> database;
        TemplateType* ExtraType1Field;
        TemplateType* ContainerTemplateTypeField;
        TemplateType* SubsystemTemplateTypeField;
        TemplateType* ExtraType2Field;
        TemplateType* EntityTemplateTypeField;
        TemplateType* ComponentTemplateTypeField;
        TemplateType* ExtraType3Field;
        TemplateType* ExtraType4Field;
        TemplateType* ExtraType5Field;
    };
}
