#pragma once

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace Entities
{
    class TemplateObject;
    class TemplateTypeSet;
    class ValueTree;

    // One saved entity: its value tree (from an entity template) and its id (1..n; 0: none).
    class EntityData
    {
    public:
        std::shared_ptr<ValueTree> Values;
        int Id = 0;

        // Reads the required id, finds the template (by identifier, else by name), fills the values
        // from it and overlays the element's own value-tree content.
        void Load(const TemplateTypeSet& typeSet, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    // The saved entities in saved order.
    class EntityDataList
    {
    public:
        std::vector<EntityData> Records;

        // Every child element is one entity, whatever its name. With skipInvalidEntities a record
        // that fails to load is logged and left out.
        void Load(const TemplateTypeSet& typeSet, pugi::xml_node element, bool skipInvalidEntities);
        void Save(pugi::xml_node element) const;
    };

    // The saved state of a container: its value tree (from a container template) and its entities.
    class ContainerData
    {
    public:
        ContainerData() = default;
        // A new container's data: the template's values, overridden by the given ones.
        ContainerData(const TemplateObject& containerTemplate, const ValueTree* overrides);

        std::shared_ptr<ValueTree> Values;
        std::optional<EntityDataList> EntityList;

        void Load(const TemplateTypeSet& typeSet, pugi::xml_node element, const ValueTree* overrides, bool skipInvalidEntities);
        void Save(pugi::xml_node element) const;
    };
}
