/*
 * Moves containers and their entities between XML elements and value trees. Loading works in
 * layers: the template named by the element fills a new tree, the saved values go over it, and for
 * a container the caller's overrides come last. Saving writes the template's id and name next to
 * the values, which is what FindTemplate looks for when the data is loaded again. ContainerData
 * hands its entity records to EntityDataList, which loads and saves them one by one through
 * EntityData.
 */
#include "entity/ContainerData.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "engine/serialization/Guid.h"
#include "entity/EntityNames.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"

namespace Entities
{
    namespace
    {
        TemplateId ReadTemplateId(pugi::xml_node element)
        {
            // A missing attribute gives the empty id, which sends FindTemplate on to the name.
            return TemplateId{XmlHelpers::GetAttributeValue<Engine::Guid>(element, Names::IdAttribute, TemplateId::Empty)};
        }

        // The template an element names: by identifier when it has one, else by name.
        const TemplateObject& FindTemplate(const TemplateTypeSet& typeSet, pugi::xml_node element, const TemplateType* type)
        {
            TemplateId id = ReadTemplateId(element);
            const TemplateDatabase& database = *typeSet.Database();
            // The id wins: when there is one, the name is not read, so a template renamed since
            // saving is still found, and an unknown id does not fall back to the name.
            if (!id.IsEmpty())
                return *database.FindObject(id, type, true);
            std::string name = XmlHelpers::GetAttributeValue<std::string>(element, Names::NameAttribute, std::string());
            if (name.empty())
                throw Engine::InvalidOperationException("Element \"" + std::string(element.name()) + "\" names no template");
            return *database.FindObjectByName(name, type, true);
        }

        void WriteTemplate(pugi::xml_node element, const ValueTree& values)
        {
            const TemplateObject* source = values.Template();
            if (!source)
                throw Engine::InvalidOperationException("Saved values have no template");
            XmlHelpers::SetAttributeValue<Engine::Guid>(element, Names::IdAttribute, source->Id());
            XmlHelpers::SetAttributeText(element, Names::NameAttribute, source->Name());
        }
    }

    void EntityData::Load(const TemplateTypeSet& typeSet, pugi::xml_node element)
    {
        Id = XmlHelpers::GetAttributeValue<std::int32_t>(element, Names::EntityIdAttribute);
        const TemplateObject& source = FindTemplate(typeSet, element, typeSet.EntityTemplateType());
        Values = std::make_shared<ValueTree>();
        // The template goes in first, so values the element does not mention keep the template's
        // setting.
        Values->FillFrom(source);
        Values->Load(element);
    }

    void EntityData::Save(pugi::xml_node element) const
    {
        if (!Values)
            throw Engine::InvalidOperationException("An entity record without values cannot be saved");
        XmlHelpers::SetAttributeValue<std::int32_t>(element, Names::EntityIdAttribute, Id);
        WriteTemplate(element, *Values);
        Values->Save(element);
    }

    void EntityDataList::Load(const TemplateTypeSet& typeSet, pugi::xml_node element, bool skipInvalidEntities)
    {
        // Text and comments are child nodes too, so only elements are counted: two entities with a
        // comment between them reserve room for 2.
        size_t count = 0;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                ++count;
        Records.clear();
        Records.reserve(count);
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        {
            if (child.type() != pugi::node_element)
                continue;
            // A new record for each element, so one that fails halfway is dropped whole and leaves
            // nothing behind for the next.
            EntityData record;
            try
            {
                record.Load(typeSet, child);
            }
            catch (const std::exception& error)
            {
                // With three records of which the second is bad, skipping keeps the first and
                // third in that order; without skipping, the exception leaves only the first in
                // Records.
                if (!skipInvalidEntities)
                    throw;
                Engine::Log::Warning("Skipping a saved entity that cannot be loaded: {0}", std::string(error.what()));
                continue;
            }
            Records.push_back(std::move(record));
        }
    }

    void EntityDataList::Save(pugi::xml_node element) const
    {
        for (const EntityData& record : Records)
            record.Save(XmlHelpers::AddElement(element, Names::EntityRecordElement));
    }

    ContainerData::ContainerData(const TemplateObject& containerTemplate, const ValueTree* overrides)
    {
        Values = std::make_shared<ValueTree>();
        Values->FillFrom(containerTemplate);
        if (overrides)
            Values->MergeFrom(*overrides);
    }

    void ContainerData::Load(const TemplateTypeSet& typeSet, pugi::xml_node element, const ValueTree* overrides, bool skipInvalidEntities)
    {
        const TemplateObject& source = FindTemplate(typeSet, element, typeSet.ContainerTemplateType());
        Values = std::make_shared<ValueTree>();
        Values->FillFrom(source);
        if (pugi::xml_node saved = XmlHelpers::GetChildElement(element, Names::ContainerValuesElement, false))
            Values->Load(saved);
        // Merged after the saved values so that it beats them: a plain value that is 1 in the
        // template, 2 in the saved data and 3 in the overrides ends as 3.
        if (overrides)
            Values->MergeFrom(*overrides);
        // Clears the list of an earlier Load. Without a records element it stays unset, which
        // differs from an empty list: Save writes an element for the empty list and none for the
        // unset one.
        EntityList.reset();
        if (pugi::xml_node records = XmlHelpers::GetChildElement(element, Names::EntityRecordsElement, false))
        {
            EntityList.emplace();
            EntityList->Load(typeSet, records, skipInvalidEntities);
        }
    }

    void ContainerData::Save(pugi::xml_node element) const
    {
        if (!Values)
            throw Engine::InvalidOperationException("Container data without values cannot be saved");
        WriteTemplate(element, *Values);
        // The values get an element of their own, apart from the entity records under the same
        // parent; an entity record instead holds its values directly.
        Values->Save(XmlHelpers::AddElement(element, Names::ContainerValuesElement));
        if (EntityList)
            EntityList->Save(XmlHelpers::AddElement(element, Names::EntityRecordsElement));
    }
}
