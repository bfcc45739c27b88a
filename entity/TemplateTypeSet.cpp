/*
 * Looks up nine template types by fixed name during construction, so that later reads need no
 * search.
 */
#include "entity/TemplateTypeSet.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityNames.h"

namespace Entities
{
    TemplateTypeSet::TemplateTypeSet(std::shared_ptr<TemplateDatabase> db) : database(std::move(db))
    {
        // Tests the member because the move has emptied db, and does so before the first lookup
        // dereferences it.
        if (!database)
            throw Engine::ArgumentNullException("database");
        // The type fields have no default initializers, so each one has to be assigned here.
        ExtraType1Field = database->FindType(Names::ExtraType1Name, true);
        ContainerTemplateTypeField = database->FindType(Names::ContainerTemplateTypeName, true);
        SubsystemTemplateTypeField = database->FindType(Names::SubsystemTemplateTypeName, true);
        ExtraType2Field = database->FindType(Names::ExtraType2Name, true);
        EntityTemplateTypeField = database->FindType(Names::EntityTemplateTypeName, true);
        ComponentTemplateTypeField = database->FindType(Names::ComponentTemplateTypeName, true);
        ExtraType3Field = database->FindType(Names::ExtraType3Name, true);
        ExtraType4Field = database->FindType(Names::ExtraType4Name, true);
        ExtraType5Field = database->FindType(Names::ExtraType5Name, true);
    }
}
