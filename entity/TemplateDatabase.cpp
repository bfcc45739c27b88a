/*
 * Keeps a tree of template objects and an identifier index in step. The tree owns the objects,
 * while the index and each object's database field are plain pointers that have to be set and
 * cleared together. Adding and removing therefore work on whole subtrees in two passes: the first
 * only checks and may throw, the second changes the state.
 */
#include "entity/TemplateDatabase.h"

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <unordered_set>

namespace Entities
{
    using Engine::InvalidOperationException;

    TemplateDatabase::TemplateDatabase(std::shared_ptr<TemplateObject> rootObject, std::vector<std::shared_ptr<TemplateType>> allTypes)
    {
        // The checks come before any assignment, so a rejected root is left without a database
        // pointer and can still be used elsewhere.
        if (!rootObject)
            throw Engine::ArgumentNullException("root");
        for (const auto& type : allTypes)
            if (!type)
                throw Engine::ArgumentNullException("types");
        if (std::none_of(allTypes.begin(), allTypes.end(), [&](const auto& t) { return t.get() == rootObject->Type(); }))
            throw Engine::Exception("The root's type " + rootObject->Type()->Name() + " is not a type of the database");
        if (rootObject->NestingParent())
            throw Engine::Exception("The root of a template database cannot have a nesting parent");
        if (rootObject->Database())
            throw Engine::Exception("The root already belongs to a template database");
        types = std::move(allTypes);
        // Plain pointers in the same order as the owning list, which is what Types() hands out.
        // They stay valid because the owning list is never changed afterwards.
        for (const auto& type : types)
            typeList.push_back(type.get());
        root = std::move(rootObject);
        // Only the back pointer is set here. The root is not entered in the index, so FindObject
        // does not find it by its identifier.
        root->database = this;
    }

    TemplateDatabase::~TemplateDatabase()
    {
        // Objects that outlive the database (held elsewhere) must not point at it.
        root->database = nullptr;
        root->ForEachNested(nullptr, false, [](TemplateObject& o)
            {
                o.database = nullptr;
                return true;
            });
    }

    bool TemplateDatabase::ContainsType(const TemplateType* type) const
    {
        // Compares addresses, not names: a type of the same name that belongs to another database
        // does not count.
        return std::find(typeList.begin(), typeList.end(), type) != typeList.end();
    }

    TemplateType* TemplateDatabase::FindType(std::string_view name, bool throwIfNotFound) const
    {
        for (TemplateType* type : typeList)
            if (type->Name() == name)
                return type;
        if (throwIfNotFound)
            throw Engine::Exception("Template type \"" + std::string(name) + "\" not found");
        return nullptr;
    }

    TemplateObject* TemplateDatabase::FindObject(const TemplateId& id, const TemplateType* type, bool throwIfNotFound) const
    {
        auto it = index.find(id);
        if (it != index.end())
        {
            // A null type accepts an object of whatever type is found.
            if (type && it->second->Type() != type)
                throw InvalidOperationException("Template " + id.ToString() + " is of type " + it->second->Type()->Name() + ", not of type "
                    + type->Name());
            return it->second;
        }
        if (throwIfNotFound)
            throw InvalidOperationException("Template " + id.ToString() + " not found");
        return nullptr;
    }

    TemplateObject* TemplateDatabase::FindObjectByName(std::string_view name, const TemplateType* type, bool throwIfNotFound) const
    {
        return root->FindNested(name, type, false, throwIfNotFound);
    }

    void TemplateDatabase::CollectValueTypes(std::vector<Engine::Type>& result) const
    {
        root->ForEachNested(nullptr, false, [&](TemplateObject& o)
            {
                if (o.Value().HasValue())
                {
                    // Types already in the caller's list count as seen, and the list is not
                    // cleared first.
                    Engine::Type type = o.Value().GetType();
                    if (type && std::find(result.begin(), result.end(), type) == result.end())
                        result.push_back(type);
                }
                return true;
            });
    }

    void TemplateDatabase::CheckInheritanceChains() const
    {
        root->CheckInheritanceChains();
    }

    void TemplateDatabase::CheckAdd(const TemplateObject& object, bool moving) const
    {
        // The index reveals clashes with registered objects, this set reveals repeats inside the
        // subtree itself. Two new objects sharing one identifier would both pass the index test,
        // but the second insertion here fails.
        std::unordered_set<TemplateId, TemplateIdHash> seen;
        auto check = [&](const TemplateObject& o)
        {
            if (!moving && o.database && o.database != this)
                throw InvalidOperationException("Template \"" + o.Name() + "\" already belongs to another database");
            if (!ContainsType(o.Type()))
                throw InvalidOperationException("Template type " + o.Type()->Name() + " is not a type of the database");
            // Objects without an identifier are not indexed, so several of them can coexist.
            if (o.Id().IsEmpty())
                return true;
            // Finding the object itself in the index is no clash, which lets a subtree move within
            // its own database.
            auto it = index.find(o.Id());
            if ((it != index.end() && it->second != &o) || !seen.insert(o.Id()).second)
                throw InvalidOperationException("Template identifier " + o.Id().ToString() + " is already in use");
            return true;
        };
        // ForEachNested leaves out the object it starts from, so that object is checked
        // separately. The adding and removing passes do the same.
        check(object);
        object.ForEachNested(nullptr, false, check);
    }

    void TemplateDatabase::AddObject(TemplateObject& object)
    {
        // Everything is checked first, so that a failure leaves nothing half registered.
        CheckAdd(object, false);
        auto add = [&](TemplateObject& o)
        {
            o.database = this;
            if (!o.Id().IsEmpty())
                index[o.Id()] = &o;
            return true;
        };
        add(object);
        object.ForEachNested(nullptr, false, add);
    }

    void TemplateDatabase::RemoveObject(TemplateObject& object)
    {
        // The whole subtree is checked before the first entry is erased, so an error leaves every
        // object registered. The index entry must point at this very object, since the later erase
        // goes by identifier alone and would otherwise drop another object's entry.
        auto check = [&](TemplateObject& o)
        {
            if (o.database != this)
                throw InvalidOperationException("Template \"" + o.Name() + "\" does not belong to this database");
            if (!o.Id().IsEmpty())
            {
                auto it = index.find(o.Id());
                if (it == index.end() || it->second != &o)
                    throw InvalidOperationException("Template identifier " + o.Id().ToString() + " is missing from the index");
            }
            return true;
        };
        check(object);
        object.ForEachNested(nullptr, false, check);
        auto remove = [&](TemplateObject& o)
        {
            o.database = nullptr;
            if (!o.Id().IsEmpty())
                index.erase(o.Id());
            return true;
        };
        remove(object);
        object.ForEachNested(nullptr, false, remove);
    }
}
