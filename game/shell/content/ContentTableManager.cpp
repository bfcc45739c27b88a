#include "game/shell/content/ContentTableManager.h"

#include <unordered_map>

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"

namespace Game
{
    namespace
    {
        struct Statics
        {
            std::shared_ptr<Entities::TemplateTypeSet> Database;
            std::vector<std::shared_ptr<Entities::ValueTree>> Trees;
            std::unordered_map<std::string, std::size_t> Index;
        };

        Statics& TableStatics()
        {
            static Statics statics;
            return statics;
        }

        std::shared_ptr<Entities::ValueTree> FreshTree(std::string_view name, bool throwIfNotFound)
        {
            std::shared_ptr<Entities::ValueTree> source = ContentTableManager::FindTemplate(name, throwIfNotFound);
            if (!source)
                return nullptr;
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->FillFrom(*source->Template());
            return tree;
        }
    } // namespace

    void ContentTableManager::Initialize()
    {
        if (TableStatics().Database)
            throw Engine::InvalidOperationException("The template database is already loaded.");
        std::shared_ptr<Entities::TemplateDatabase> database;
        {
            pugi::xml_node element = Engine::ContentCache::GetXml(DatabaseContent);
            database = Entities::TemplateDatabaseXml::Load(element);
        }
        // The XML is needed only once.
        Engine::ContentCache::Unload(DatabaseContent);
        Initialize(std::move(database));
    }

    void ContentTableManager::Initialize(std::shared_ptr<Entities::TemplateDatabase> database)
    {
        Statics& state = TableStatics();
        if (state.Database)
            throw Engine::InvalidOperationException("The template database is already loaded.");
        auto types = std::make_shared<Entities::TemplateTypeSet>(std::move(database));
        Statics built;
        built.Database = types;
        for (Entities::TemplateObject* object :
             types->Database()->Root()->EnumerateNested(types->EntityTemplateType(), false))
        {
            auto tree = std::make_shared<Entities::ValueTree>();
            tree->FillFrom(*object);
            // A later template of the same name takes the place of the earlier one.
            auto [it, added] = built.Index.emplace(object->Name(), built.Trees.size());
            if (added)
                built.Trees.push_back(std::move(tree));
            else
                built.Trees[it->second] = std::move(tree);
        }
        state = std::move(built);
    }

    void ContentTableManager::Reset()
    {
        TableStatics() = Statics();
    }

    const std::shared_ptr<Entities::TemplateTypeSet>& ContentTableManager::Database()
    {
        if (!TableStatics().Database)
            throw Engine::InvalidOperationException("The template database is not loaded.");
        return TableStatics().Database;
    }

    bool ContentTableManager::IsLoaded()
    {
        return TableStatics().Database != nullptr;
    }

    const std::vector<std::shared_ptr<Entities::ValueTree>>& ContentTableManager::TemplateValueTrees()
    {
        return TableStatics().Trees;
    }

    std::shared_ptr<Entities::ValueTree> ContentTableManager::FindTemplate(std::string_view name, bool throwIfNotFound)
    {
        Statics& state = TableStatics();
        auto it = state.Index.find(std::string(name));
        if (it != state.Index.end())
            return state.Trees[it->second];
        if (throwIfNotFound)
            throw Engine::InvalidOperationException("Entity template not found: " + std::string(name));
        return nullptr;
    }

    Entities::ValueTree* ContentTableManager::FindComponentValues(const Entities::ValueTree& entityValues,
                                                                  Engine::Type componentType)
    {
        const Entities::TemplateType* componentTemplateType = Database()->ComponentTemplateType();
        for (const auto& entry : entityValues)
        {
            Entities::ValueTree* tree = entry.Value.Tree();
            if (!tree || !tree->Template() || tree->Template()->Type() != componentTemplateType)
                continue;
            const std::string* className =
                tree->Find(ClassNameKey) ? tree->Find(ClassNameKey)->TryGet<std::string>() : nullptr;
            if (!className)
                continue;
            Engine::Type named = Entities::EntityTypes::FindType(*className, true);
            if (componentType->IsAssignableTo(named))
                return tree;
        }
        return nullptr;
    }

    std::shared_ptr<Entities::Entity> ContentTableManager::CreateEntity(Entities::EntityContainer& container,
                                                                        std::string_view name, bool throwIfNotFound)
    {
        std::shared_ptr<Entities::ValueTree> tree = FreshTree(name, throwIfNotFound);
        if (!tree)
            return nullptr;
        return Entities::EntityContainer::CreateEntity(container, std::move(tree));
    }

    std::shared_ptr<Entities::Entity> ContentTableManager::CreateEntity(Entities::EntityContainer& container,
                                                                        std::string_view name,
                                                                        const Entities::ValueTree& savedValues,
                                                                        bool throwIfNotFound)
    {
        std::shared_ptr<Entities::ValueTree> tree = FreshTree(name, throwIfNotFound);
        if (!tree)
            return nullptr;
        tree->MergeFrom(savedValues);
        return Entities::EntityContainer::CreateEntity(container, std::move(tree));
    }

    std::shared_ptr<Entities::Entity> ContentTableManager::CreateContainerEntity(Entities::EntityContainer& container,
                                                                                 std::string_view name)
    {
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*container.TypeSet().Database()->FindObjectByName(
            std::string(name), container.TypeSet().EntityTemplateType(), true));
        return Entities::EntityContainer::CreateEntity(container, values);
    }
} // namespace Game
