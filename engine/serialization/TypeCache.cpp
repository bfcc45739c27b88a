/*
 * Holds the process-wide registry of types and answers questions about their hierarchy. Register
 * takes ownership of each TypeInfo and indexes it by full name, C++ type and alias, and the
 * FindType overloads hand out plain pointers into that store. The registry's maps are read and
 * changed under its lock, while the TypeInfo methods walk base and interface links without taking
 * it.
 */
#include "engine/serialization/TypeCache.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeNames.h"

#include <cxxabi.h>
#include <mutex>
#include <unordered_map>

namespace Engine
{
    namespace
    {
        struct Registry
        {
            std::recursive_mutex lock;
            // Owns the types. The maps hold raw pointers, which stay valid as the vector grows
            // because each TypeInfo has its own allocation.
            std::vector<std::unique_ptr<TypeInfo>> types;
            std::unordered_map<std::string, Type> byFullName;
            std::unordered_map<std::type_index, Type> byCppType;
            // Filled once before any lookup and only read afterwards (aliases added later take the lock).
            std::unordered_map<std::string, std::string> shortToFull;
            // Keeps one short name per full name, although several aliases may lead to the same
            // type through shortToFull.
            std::unordered_map<std::string, std::string> fullToShort;

            Registry()
            {
                for (const auto& alias : TypeNames::BuiltinAliases)
                {
                    shortToFull.emplace(alias.ShortName, alias.FullName);
                    fullToShort.emplace(alias.FullName, alias.ShortName);
                }
            }
        };

        Registry& GetRegistry()
        {
            // Built on first use, so registration also works from static initializers that run
            // before this file's own.
            static Registry registry;
            return registry;
        }

        std::string Demangle(const std::type_info& type)
        {
            int status = 0;
            char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
            std::string result = status == 0 && name ? name : type.name();
            // __cxa_demangle allocates with malloc, so the name is released with free, after the
            // copy. When demangling fails, the raw name is used.
            std::free(name);
            return result;
        }
    }

    namespace
    {
        std::recursive_mutex& AutoLock()
        {
            static std::recursive_mutex lock;
            return lock;
        }
    }

    // Each call must be matched by UnlockAutoRegistration on the same thread. The mutex is
    // recursive, so a thread may nest such pairs.
    void Detail::LockAutoRegistration() { AutoLock().lock(); }
    void Detail::UnlockAutoRegistration() { AutoLock().unlock(); }

    void Detail::ThrowUnregistered(const std::type_info& type)
    {
        throw InvalidOperationException("Type is not registered: " + Demangle(type));
    }

    // Starts at the base, so a type is not a subclass of itself, and interfaces do not count.
    bool TypeInfo::IsSubclassOf(Type other) const
    {
        for (Type t = BaseType; t; t = t->BaseType)
            if (t == other)
                return true;
        return false;
    }

    // Compares by address, which works because Register refuses a second TypeInfo for the same
    // name.
    bool TypeInfo::IsAssignableTo(Type other) const
    {
        if (this == other)
            return true;
        for (const auto& entry : Interfaces)
            if (entry.Interface->IsAssignableTo(other))
                return true;
        return BaseType && BaseType->IsAssignableTo(other);
    }

    // Follows the same path as IsAssignableTo but converts the pointer at every step, since a base
    // or interface part may lie at another address than the whole object. If an interface belongs
    // to the base class, the object goes through ToBase first and then through that entry's Cast.
    // Null means a null object or an unrelated target.
    void* TypeInfo::CastTo(void* object, Type target) const
    {
        if (!object)
            return nullptr;
        if (this == target)
            return object;
        for (const auto& entry : Interfaces)
            if (void* result = entry.Interface->CastTo(entry.Cast(object), target))
                return result;
        if (BaseType)
            return BaseType->CastTo(ToBase(object), target);
        return nullptr;
    }

    // Searches from the most derived type upwards, so a property hides one of the same name in a
    // base. declaringType is written only when a property is found.
    const PropertyInfo* TypeInfo::FindProperty(std::string_view name, Type* declaringType) const
    {
        for (Type t = this; t; t = t->BaseType)
            for (const auto& property : t->Properties)
                if (property.Name == name)
                {
                    if (declaringType)
                        *declaringType = t;
                    return &property;
                }
        return nullptr;
    }

    void TypeCache::Register(std::unique_ptr<TypeInfo> info)
    {
        if (!info || info->FullName.empty())
            throw ArgumentException("A registered type needs a full name");
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        // All checks come before the first insertion, so a refused registration leaves the maps as
        // they were.
        if (r.byFullName.count(info->FullName))
            throw InvalidOperationException("Type is already registered: " + info->FullName);
        // typeid(void) stands for having no C++ type: many types may carry it, and they can be
        // found by name only.
        if (info->CppType != std::type_index(typeid(void)) && r.byCppType.count(info->CppType))
            throw InvalidOperationException("Type is already registered under another name: " + info->FullName);
        for (const auto& alias : info->Aliases)
        {
            // An alias that already leads to this same full name is fine, so RegisterAlias may run
            // before the type is registered.
            auto it = r.shortToFull.find(alias);
            if (it != r.shortToFull.end() && it->second != info->FullName)
                throw InvalidOperationException("Type alias is already taken: " + alias);
        }
        Type type = info.get();
        r.byFullName.emplace(info->FullName, type);
        if (info->CppType != std::type_index(typeid(void)))
            r.byCppType.emplace(info->CppType, type);
        for (const auto& alias : info->Aliases)
        {
            r.shortToFull.emplace(alias, info->FullName);
            // emplace keeps an existing entry, so the first alias becomes the short name and later
            // ones only serve lookup.
            r.fullToShort.emplace(info->FullName, alias);
        }
        r.types.push_back(std::move(info));
    }

    Type TypeCache::FindType(std::string_view name, bool throwIfMissing)
    {
        Detail::EnsureBuiltinTypes();
        auto& r = GetRegistry();
        // A name that is not an alias comes back unchanged, so short and full names both work.
        std::string fullName = ToFullName(name);
        {
            std::lock_guard guard(r.lock);
            auto it = r.byFullName.find(fullName);
            if (it != r.byFullName.end())
                return it->second;
        }
        if (throwIfMissing)
            throw InvalidOperationException("Cannot find type " + fullName);
        return nullptr;
    }

    // Matches the exact C++ type and returns null if it is not registered; Detail::ToRef turns
    // that null into an error.
    Type TypeCache::FindType(std::type_index cppType)
    {
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        auto it = r.byCppType.find(cppType);
        return it == r.byCppType.end() ? nullptr : it->second;
    }

    std::string TypeCache::ToShortName(std::string_view fullName)
    {
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        auto it = r.fullToShort.find(std::string(fullName));
        return it == r.fullToShort.end() ? std::string(fullName) : it->second;
    }

    std::string TypeCache::ToFullName(std::string_view name)
    {
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        auto it = r.shortToFull.find(std::string(name));
        return it == r.shortToFull.end() ? std::string(name) : it->second;
    }

    // Repeating the same pair does nothing. Unlike Register, this refuses a second alias for a
    // full name. The full name itself need not be registered yet.
    void TypeCache::RegisterAlias(std::string_view alias, std::string_view fullName)
    {
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        std::string a(alias), f(fullName);
        auto s = r.shortToFull.find(a);
        if (s != r.shortToFull.end())
        {
            if (s->second == f)
                return;
            throw InvalidOperationException("Type alias is already taken: " + a);
        }
        if (r.fullToShort.count(f))
            throw InvalidOperationException("Type already has an alias: " + f);
        r.shortToFull.emplace(a, f);
        r.fullToShort.emplace(f, a);
    }

    // Returns a snapshot in registration order; types registered later do not appear in it.
    std::vector<Type> TypeCache::GetTypes()
    {
        Detail::EnsureBuiltinTypes();
        auto& r = GetRegistry();
        std::lock_guard guard(r.lock);
        std::vector<Type> result;
        result.reserve(r.types.size());
        for (const auto& t : r.types)
            result.push_back(t.get());
        return result;
    }
}
