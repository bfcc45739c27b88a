#pragma once

// Entity templates of the shipped template database, as XML to add to a test world's own templates
// (BuildWorld's entityTemplates): creatures exactly as the game ships them, in a world of the test's
// subsystems. And the shipped database itself while the blocks initialise.

#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "entity/TemplateDatabaseXml.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/GameTypes.h"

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

    // While it lives, the game's template database is the shipped one, unless one was loaded before
    // (which it leaves alone): the eggs read their kinds from it as the blocks initialise, as they do
    // in the game, which loads the templates first. The shipped content must be registered. The
    // shipped database is read once per process: the blocks only read it.
    class ShippedTemplatesForBlocks
    {
    public:
        ShippedTemplatesForBlocks() : loaded(!Game::ContentTableManager::IsLoaded())
        {
            if (!loaded)
                return;
            Game::RegisterGameTypes();
            static const std::shared_ptr<Entities::TemplateDatabase> shipped = Entities::TemplateDatabaseXml::Load(
                Engine::ContentCache::GetXml(Game::ContentTableManager::DatabaseContent));
            Game::ContentTableManager::Initialize(shipped);
        }
        ~ShippedTemplatesForBlocks()
        {
            if (loaded)
                Game::ContentTableManager::Reset();
        }
        ShippedTemplatesForBlocks(const ShippedTemplatesForBlocks&) = delete;
        ShippedTemplatesForBlocks& operator=(const ShippedTemplatesForBlocks&) = delete;

    private:
        bool loaded;
    };
} // namespace GameTests
