#pragma once

// Entity templates of the shipped template database, as XML to add to a test world's own templates
// (BuildWorld's entityTemplates): creatures exactly as the game ships them, in a world of the test's
// subsystems.

#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"

namespace GameTests
{
    // The shipped content must be registered.
    inline std::string ShippedEntityTemplates(const std::vector<std::string>& names)
    {
        pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
        std::ostringstream xml;
        for (const std::string& name : names)
        {
            pugi::xml_node found = root.find_node(
                [&name](pugi::xml_node node)
                { return std::string(node.name()) == "EntityTemplate" && name == node.attribute("Name").value(); });
            if (!found)
                throw Engine::ArgumentException("No shipped entity template of that name.");
            found.print(xml, "", pugi::format_raw);
        }
        return xml.str();
    }
} // namespace GameTests
