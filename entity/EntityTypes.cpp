/*
 * Links the entity library to the engine's type registry and keeps a small register of code
 * modules. Name lookups first pass through a once-only registration of the library's own types,
 * then consult a cache that belongs to the calling thread and so needs no lock. The module names
 * are shared between threads and are read and written only under their mutex.
 */
#include "entity/EntityTypes.h"

#include "engine/core/Exceptions.h"
#include "entity/Component.h"
#include "entity/EntityNames.h"
#include "entity/Subsystem.h"
#include "entity/TemplateReference.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

namespace Entities
{
    namespace
    {
        // The is_transparent tag, together with std::equal_to<>, lets the cache be searched with a
        // string_view without building a std::string for the lookup.
        struct StringHash
        {
            using is_transparent = void;
            size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
        };

        struct Modules
        {
            std::mutex lock;
            std::set<std::string, std::less<>> names{Names::EngineModule, Names::EntitiesModule};
        };

        Modules& GetModules()
        {
            // Built on first use, so a module can be registered while other static objects are
            // still being initialised.
            static Modules modules;
            return modules;
        }

        void RegisterOnce()
        {
            // The two base types get no factory: CreateInstance refuses a type without one.
            Engine::TypeRegistration<Component>("Entities::Component").Factory(nullptr).Commit();
            Engine::TypeRegistration<Subsystem>("Entities::Subsystem").Factory(nullptr).Commit();
            Engine::TypeRegistration<TemplateReference>("Entities::TemplateReference")
                .Alias("TemplateReference")
                .Text([](const TemplateReference& r) { return r.Text(); }, [](std::string_view text) { return TemplateReference(std::string(text)); })
                .Commit();
        }
    }

    void EntityTypes::EnsureRegistered()
    {
        // If the registration throws, the flag stays unset and the next call tries again.
        static std::once_flag once;
        std::call_once(once, RegisterOnce);
    }

    Engine::Type EntityTypes::FindType(std::string_view name, bool mustExist)
    {
        EnsureRegistered();
        // Types are never unregistered, so a found name stays valid.
        thread_local std::unordered_map<std::string, Engine::Type, StringHash, std::equal_to<>> found;
        auto it = found.find(name);
        if (it != found.end())
            return it->second;
        Engine::Type type = Engine::TypeCache::FindType(name, mustExist);
        // Misses are not cached, because a type registered later must still be found under the
        // same name.
        if (type)
            found.emplace(std::string(name), type);
        return type;
    }

    const std::string& EntityTypes::NameOf(Engine::Type type)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        // The returned reference points into this thread's map. It survives later insertions,
        // since unordered_map does not move its elements, but it ends with the thread.
        thread_local std::unordered_map<Engine::Type, std::string> names;
        auto it = names.find(type);
        if (it == names.end())
            it = names.emplace(type, Engine::TypeCache::ShortNameOf(type)).first;
        return it->second;
    }

    Engine::Type EntityTypes::ComponentType()
    {
        EnsureRegistered();
        return Engine::RequireType<Component>();
    }

    Engine::Type EntityTypes::SubsystemType()
    {
        EnsureRegistered();
        return Engine::RequireType<Subsystem>();
    }

    std::shared_ptr<void> EntityTypes::CreateInstance(Engine::Type type)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        if (!type->Factory)
            throw Engine::InvalidOperationException("Type " + type->FullName + " cannot be created");
        std::shared_ptr<void> instance = type->Factory();
        if (!instance)
            throw Engine::InvalidOperationException("Type " + type->FullName + " cannot be created");
        return instance;
    }

    std::string EntityTypes::ModuleOf(Engine::Type type)
    {
        if (!type)
            throw Engine::ArgumentNullException("type");
        // "Entities::Component" gives "Entities". In "List<Entities::Component>" the '<' at 4
        // comes before the "::" at 13, so the qualifier belongs to an argument and the engine
        // module is returned.
        const std::string& name = type->FullName;
        size_t separator = name.find("::");
        size_t generic = name.find('<');
        if (separator == std::string::npos || (generic != std::string::npos && generic < separator))
            return Names::EngineModule;
        std::string module = name.substr(0, separator);
        return module == "std" ? std::string(Names::EngineModule) : module;
    }

    void EntityTypes::RegisterModule(std::string_view name)
    {
        auto& modules = GetModules();
        std::lock_guard guard(modules.lock);
        modules.names.emplace(name);
    }

    bool EntityTypes::IsModuleKnown(std::string_view name)
    {
        auto& modules = GetModules();
        std::lock_guard guard(modules.lock);
        return modules.names.find(name) != modules.names.end();
    }
}
