#pragma once

#include "engine/serialization/TypeCache.h"
#include "engine/serialization/TypeRegistration.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace Entities
{
    class Component;
    class Subsystem;

    // The entity library's link to the type registry: its own types, fast name lookups, the code
    // modules that value types belong to, and the registration of components and subsystems.
    class EntityTypes
    {
    public:
        // Registers the library's own types (Component, Subsystem, TemplateReference) once.
        static void EnsureRegistered();

        // The registered type of that name (short alias or full name); null, or an error with
        // mustExist, when none is registered. Found names are remembered per thread.
        static Engine::Type FindType(std::string_view name, bool mustExist);
        // The name under which values of the type are written.
        static const std::string& NameOf(Engine::Type type);

        static Engine::Type ComponentType();
        static Engine::Type SubsystemType();

        // A new instance of the type through its factory; an error naming the type when it has none.
        static std::shared_ptr<void> CreateInstance(Engine::Type type);

        // The simple name of the code module a type belongs to: the first part of its qualified
        // name; built-in and standard types belong to the engine.
        static std::string ModuleOf(Engine::Type type);
        // Modules are known only by registration; nothing is ever loaded because data names one.
        static void RegisterModule(std::string_view name);
        static bool IsModuleKnown(std::string_view name);

        template <typename T>
        static Engine::Type RegisterComponent(std::string_view fullName)
        {
            static_assert(std::is_base_of_v<Component, T>);
            EnsureRegistered();
            return Engine::TypeRegistration<T>(fullName).template Base<Component>().Commit();
        }

        template <typename T>
        static Engine::Type RegisterSubsystem(std::string_view fullName)
        {
            static_assert(std::is_base_of_v<Subsystem, T>);
            EnsureRegistered();
            return Engine::TypeRegistration<T>(fullName).template Base<Subsystem>().Commit();
        }
    };
}
