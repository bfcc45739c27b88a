#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/TypeCache.h"

namespace Entities
{
    class Entity;
    class EntityContainer;
    class TemplateDatabase;
    class TemplateTypeSet;
    class ValueTree;
} // namespace Entities

namespace Game
{
    // The game's entity template database, loaded once at start-up: the world's container template
    // and the entity templates of creatures, items and players. Gives an entity template's parameter
    // tree by name and makes entities of a template.
    class ContentTableManager
    {
    public:
        // The content item of the database.
        static constexpr const char* DatabaseContent = "Templates/Database";
        // The key of a component's class name in its parameters.
        static constexpr const char* ClassNameKey = "TypeName";

        // Loads the database from the content (released again from the content cache afterwards).
        // A second initialisation is an invalid-operation error.
        static void Initialize();
        // The same from a database already loaded (tools and tests).
        static void Initialize(std::shared_ptr<Entities::TemplateDatabase> database);
        // Forgets the database (tests).
        static void Reset();

        // The database with its template types; invalid-operation error before Initialize.
        static const std::shared_ptr<Entities::TemplateTypeSet>& Database();
        // Whether a database is loaded.
        static bool IsLoaded();
        // Every entity template's parameter tree, in database order.
        static const std::vector<std::shared_ptr<Entities::ValueTree>>& TemplateValueTrees();

        // The tree of the entity template of that name; null for an unknown name unless asked to
        // throw (invalid-operation error naming it).
        static std::shared_ptr<Entities::ValueTree> FindTemplate(std::string_view name, bool throwIfNotFound);
        // The first component tree of the entity tree whose class the given component type can be
        // used as; null when none.
        static Entities::ValueTree* FindComponentValues(const Entities::ValueTree& entityValues,
                                                        Engine::Type componentType);
        // A new entity of the container with loaded components, from its own copy of the named
        // template's parameters (with the saved values laid over them); null for an unknown name
        // unless asked to throw.
        static std::shared_ptr<Entities::Entity> CreateEntity(Entities::EntityContainer& container,
                                                              std::string_view name, bool throwIfNotFound);
        static std::shared_ptr<Entities::Entity> CreateEntity(Entities::EntityContainer& container,
                                                              std::string_view name,
                                                              const Entities::ValueTree& savedValues,
                                                              bool throwIfNotFound);
        // A new entity from the named entity template of the container's own database, loaded but
        // not added; a missing template is the entity library's error.
        static std::shared_ptr<Entities::Entity> CreateContainerEntity(Entities::EntityContainer& container,
                                                                       std::string_view name);
    };
} // namespace Game
