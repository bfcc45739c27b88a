#pragma once

#include "entity/TemplateObject.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Entities
{
    // The typed object store: a fixed list of types and a tree of objects under one root, with an
    // index from identifier to object. Objects are registered by nesting them (directly or through
    // an ancestor) in an object of the database.
    class TemplateDatabase
    {
    public:
        // The root's type must be one of the types and the root must have no nesting parent.
        TemplateDatabase(std::shared_ptr<TemplateObject> root, std::vector<std::shared_ptr<TemplateType>> types);
        TemplateDatabase(const TemplateDatabase&) = delete;
        TemplateDatabase& operator=(const TemplateDatabase&) = delete;
        ~TemplateDatabase();

        TemplateObject* Root() const { return root.get(); }
        Engine::ReadOnlyListView<TemplateType*> Types() const { return typeList; }

        // Linear search by name; not found: a general error with throwIfNotFound, else null.
        TemplateType* FindType(std::string_view name, bool throwIfNotFound) const;
        // Index lookup. A found object of another type than the one asked for is always an
        // invalid-operation error; not found: an invalid-operation error with throwIfNotFound.
        TemplateObject* FindObject(const TemplateId& id, const TemplateType* type, bool throwIfNotFound) const;
        // The first object of that name anywhere below the root, in pre-order.
        TemplateObject* FindObjectByName(std::string_view name, const TemplateType* type, bool throwIfNotFound) const;
        // The registered types of all values below the root, each once, in pre-order of first use.
        void CollectValueTypes(std::vector<Engine::Type>& types) const;
        // Throws when the effective inheritance chain of any object does not end.
        void CheckInheritanceChains() const;

        bool ContainsType(const TemplateType* type) const;

        // The code modules the database's file named, as read. Nothing is loaded for them.
        const std::vector<std::string>& Modules() const { return modules; }
        void SetModules(std::vector<std::string> value) { modules = std::move(value); }

    private:
        friend class TemplateObject;

        // Fails (changing nothing) when the subtree of object cannot be registered here: it belongs
        // to another database, has a foreign type, or carries an identifier that is registered for
        // another object or that repeats inside the subtree. While moving, the subtree's current
        // membership does not count: it leaves its database first.
        void CheckAdd(const TemplateObject& object, bool moving) const;
        void AddObject(TemplateObject& object);
        void RemoveObject(TemplateObject& object);

        std::shared_ptr<TemplateObject> root;
        std::vector<std::shared_ptr<TemplateType>> types;
        std::vector<TemplateType*> typeList;
        std::unordered_map<TemplateId, TemplateObject*, TemplateIdHash> index;
        std::vector<std::string> modules;
    };
}
