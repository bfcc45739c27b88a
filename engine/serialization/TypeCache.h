#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine
{
    class ReadArchive;
    class WriteArchive;
    struct TypeInfo;

    // A type that data may name. Every such type is registered once, at start-up, in the type cache;
    // a text or file naming a type can only ever pick one of the registered types.
    using Type = const TypeInfo*;

    struct EnumMember
    {
        std::string Name;
        std::int64_t Value;
    };

    // How the archives carry the values of one type (filled by the registration or resolved by
    // SerializerCache from the base type's).
    struct SerializerInfo
    {
        Type OfType = nullptr;
        // Reads into / writes an object of exactly `OfType` (for a derived type served by its base's
        // serializer, the pointer is cast to the base first).
        std::function<void(ReadArchive&, void*)> Read;
        std::function<void(WriteArchive&, const void*)> Write;
        bool IsValueType = false;
        bool IsTextConvertible = false;
        // Changed only by SerializerCache::SetOptions; read by any thread.
        std::atomic<bool> TracksReferences{false};

        bool HasSerializer() const { return static_cast<bool>(Read); }
        // Fails with an invalid-operation error naming the type when the type has no serializer.
        void EnsureReady() const;
        // A new instance of `OfType` through its registered factory (the object itself, not a base).
        std::shared_ptr<void> CreateInstance() const;
    };

    // A member that layouts, settings and property tables set by name.
    struct PropertyInfo
    {
        std::string Name;
        Type PropertyType = nullptr;
        // Both take a pointer to an object of the declaring type and one to a value of PropertyType.
        std::function<void(void* object, const void* value)> Set;
        std::function<void(const void* object, void* value)> Get;
    };

    // Options a type declares about how the archives treat its values.
    struct SerializeOptions
    {
        bool TracksReferences = true;
    };

    // The registration of one type: its names, how to make one, what it derives from, how it is
    // written as text and how it is serialized.
    struct TypeInfo
    {
        std::string FullName;
        std::vector<std::string> Aliases;
        std::type_index CppType = typeid(void);
        Type BaseType = nullptr;
        void* (*ToBase)(void*) = nullptr;
        struct InterfaceEntry
        {
            Type Interface;
            void* (*Cast)(void*);
        };
        std::vector<InterfaceEntry> Interfaces;
        bool IsValueType = false;
        bool IsPolymorphic = false;

        // Enumerations: member names and values, whether they combine as flags, the underlying size.
        bool IsEnum = false;
        bool IsFlags = false;
        int EnumSize = 0;
        bool EnumSigned = false;
        std::vector<EnumMember> EnumMembers;

        // Creates a new, value-initialised instance (null for abstract types and interfaces).
        std::function<std::shared_ptr<void>()> Factory;

        // Text form (empty when the type has none).
        std::function<std::string(const void*)> ToText;
        std::function<void(std::string_view, void*)> FromText;

        // Members settable by name (the base types' are found through FindProperty too).
        std::vector<PropertyInfo> Properties;

        // The serializer as registered (possibly none: then the base type's serves, when it has one).
        SerializerInfo Serializer;
        std::atomic<bool> SerializerResolved{false};

        // Strict base-class test (interfaces do not count).
        bool IsSubclassOf(Type other) const;
        // The type itself, a base type or an implemented interface.
        bool IsAssignableTo(Type other) const;
        // Casts a pointer to an object of this type to a pointer to `target` (null when it is not one).
        void* CastTo(void* object, Type target) const;
        // The property of that name, declared by this type or the nearest base that has it, with its
        // declaring type; null when there is none.
        const PropertyInfo* FindProperty(std::string_view name, Type* declaringType = nullptr) const;
    };

    // Finds registered types by name, by C++ type and by short alias.
    class TypeCache
    {
    public:
        // Registers a type; an already registered name or C++ type is an invalid-operation error.
        static void Register(std::unique_ptr<TypeInfo> info);
        // The type of that name (a short alias or a full name); null, or with throwIfMissing an
        // invalid-operation error naming the full name, when no registered type has it.
        static Type FindType(std::string_view name, bool throwIfMissing = true);
        static Type FindType(std::type_index cppType);
        static std::string ToShortName(std::string_view fullName);
        static std::string ToFullName(std::string_view name);
        // Enters an alias; an alias or full name that is already taken is an invalid-operation error.
        static void RegisterAlias(std::string_view alias, std::string_view fullName);
        // Every registered type, in registration order.
        static std::vector<Type> GetTypes();

        // The type's name as the archives store it: its alias when it has one, else its full name.
        static std::string ShortNameOf(Type type) { return ToShortName(type->FullName); }
    };

    // Registrations that are made on first use for generic containers of registered types.
    template <typename T>
    struct AutoTypeRegistration
    {
        static constexpr bool Enabled = false;
        static void Register() {}
    };

    namespace Detail
    {
        void EnsureBuiltinTypes();
        [[noreturn]] void ThrowUnregistered(const std::type_info& type);
        // Held while a generic container type is registered on first use.
        void LockAutoRegistration();
        void UnlockAutoRegistration();

        template <typename T>
        std::atomic<Type>& TypeSlot()
        {
            static std::atomic<Type> slot{nullptr};
            return slot;
        }
    }

    // The registered type of T, or null when T is not registered.
    template <typename T>
    Type TypeOf()
    {
        using U = std::remove_cv_t<T>;
        auto& slot = Detail::TypeSlot<U>();
        Type type = slot.load(std::memory_order_acquire);
        if (type)
            return type;
        Detail::EnsureBuiltinTypes();
        type = TypeCache::FindType(std::type_index(typeid(U)));
        if (!type && AutoTypeRegistration<U>::Enabled)
        {
            Detail::LockAutoRegistration();
            try
            {
                type = TypeCache::FindType(std::type_index(typeid(U)));
                if (!type)
                {
                    AutoTypeRegistration<U>::Register();
                    type = TypeCache::FindType(std::type_index(typeid(U)));
                }
            }
            catch (...)
            {
                Detail::UnlockAutoRegistration();
                throw;
            }
            Detail::UnlockAutoRegistration();
        }
        if (type)
            slot.store(type, std::memory_order_release);
        return type;
    }

    // Like TypeOf, but an unregistered type is an invalid-operation error naming the C++ type.
    template <typename T>
    Type RequireType()
    {
        Type type = TypeOf<T>();
        if (!type)
            Detail::ThrowUnregistered(typeid(T));
        return type;
    }
}
