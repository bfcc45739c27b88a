#pragma once

#include "entity/TemplateDatabase.h"

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace Entities
{
    // Reads a whole template database from one XML element (types, code modules, objects) and
    // writes it back.
    class TemplateDatabaseXml
    {
    public:
        static std::shared_ptr<TemplateDatabase> Load(pugi::xml_node element);
        static void Save(pugi::xml_node element, const TemplateDatabase& database);

        // Parses the object elements of an objects section and resolves their references; returns
        // the parsed top-level objects that end up without a nesting parent. With fresh identifiers
        // every object gets a new identifier and references inside the section follow.
        static std::vector<std::shared_ptr<TemplateObject>> ParseObjects(pugi::xml_node section, TemplateDatabase& database, bool freshIds);
        // Parses one object element with its nested elements; inheritance references are resolved
        // in the database, nesting references ignored. The object comes back detached.
        static std::shared_ptr<TemplateObject> ParseObject(pugi::xml_node element, TemplateDatabase& database);
        // Writes the object's attributes and nested objects into an element named by the caller.
        static void WriteObject(pugi::xml_node element, const TemplateObject& object);
    };
}
