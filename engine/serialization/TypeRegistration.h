#pragma once

#include "engine/serialization/TypeCache.h"

#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{
    // A type that writes and reads itself: `void Serialize(ReadArchive&)` and
    // `void Serialize(WriteArchive&) const`.
    template <typename T>
    concept SelfSerializable = requires(T& target, const T& source, ReadArchive& reader, WriteArchive& writer) {
        target.Serialize(reader);
        source.Serialize(writer);
    };

    // A serializer class for T: two mirror-image `Serialize` operations that visit the same members in
    // the same order under the same names.
    template <typename S, typename T>
    concept SerializerFor = std::is_default_constructible_v<S>
        && requires(const S& serializer, T& target, const T& source, ReadArchive& reader, WriteArchive& writer) {
               serializer.Serialize(reader, target);
               serializer.Serialize(writer, source);
           };

    namespace Detail
    {
        std::string EnumToText(const TypeInfo& type, std::int64_t value);
        std::int64_t EnumFromText(const TypeInfo& type, std::string_view text);
        void EnumRead(ReadArchive& archive, int size, void* value);
        void EnumWrite(WriteArchive& archive, int size, const void* value);
    }

    // Registers T under a full name, committed when the (usually temporary) registration object ends:
    //
    //   TypeRegistration<Player>("Game::Player").Base<Actor>().With<PlayerSerializer>();
    //
    // Defaults: a factory when T is default-constructible and not abstract; a self-serializable T
    // serializes itself. Every non-polymorphic type is a value type: held by value it is written
    // without an object header. Class types other than strings and trivially copyable records are
    // tracked: held by shared pointer they get an object header and id, so that a shared object is
    // written once. The standard containers are the exception: they are not value types and carry a
    // header wherever they are held.
    template <typename T>
    class TypeRegistration
    {
    public:
        explicit TypeRegistration(std::string_view fullName) : info(std::make_unique<TypeInfo>())
        {
            info->FullName = fullName;
            info->CppType = typeid(T);
            info->IsPolymorphic = std::is_polymorphic_v<T>;
            info->IsValueType = !std::is_polymorphic_v<T>;
            // The captureless lambdas go in as plain function pointers (the unary +), so that the
            // std::function holding them shares one handler with every other type's instead of
            // compiling a handler of its own for each of the hundreds of registered types.
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                info->Factory = +[]() -> std::shared_ptr<void> { return std::make_shared<T>(); };
            if constexpr (SelfSerializable<T>)
                Serialize(+[](ReadArchive& a, T& v) { v.Serialize(a); }, +[](WriteArchive& a, const T& v) { v.Serialize(a); });
            if constexpr (std::is_enum_v<T>)
            {
                info->IsEnum = true;
                info->EnumSize = sizeof(T);
                info->EnumSigned = std::is_signed_v<std::underlying_type_t<T>>;
            }
        }

        TypeRegistration(const TypeRegistration&) = delete;
        TypeRegistration& operator=(const TypeRegistration&) = delete;

        ~TypeRegistration() noexcept(false)
        {
            if (info)
                Commit();
        }

        TypeRegistration& Alias(std::string_view shortName)
        {
            info->Aliases.emplace_back(shortName);
            return *this;
        }

        TypeRegistration& ValueType(bool isValueType)
        {
            info->IsValueType = isValueType;
            return *this;
        }

        template <typename B>
        TypeRegistration& Base()
        {
            static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
            info->BaseType = RequireType<B>();
            info->ToBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
            return *this;
        }

        template <typename I>
        TypeRegistration& Implements()
        {
            static_assert(std::is_base_of_v<I, T>);
            info->Interfaces.push_back({RequireType<I>(), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); }});
            return *this;
        }

        TypeRegistration& Factory(std::function<std::shared_ptr<T>()> factory)
        {
            if (factory)
                info->Factory = [factory] { return std::static_pointer_cast<void>(factory()); };
            else
                info->Factory = nullptr;
            return *this;
        }

        // Serialized by a serializer class S.
        template <typename S>
        TypeRegistration& With()
        {
            static_assert(SerializerFor<S, T>, "a serializer class needs Serialize(ReadArchive&, T&) and Serialize(WriteArchive&, const T&) const");
            auto serializer = std::make_shared<S>();
            info->Serializer.Read = [serializer](ReadArchive& a, void* v) { serializer->Serialize(a, *static_cast<T*>(v)); };
            info->Serializer.Write = [serializer](WriteArchive& a, const void* v) { serializer->Serialize(a, *static_cast<const T*>(v)); };
            return *this;
        }

        TypeRegistration& Serialize(std::function<void(ReadArchive&, T&)> read, std::function<void(WriteArchive&, const T&)> write)
        {
            info->Serializer.Read = [read](ReadArchive& a, void* v) { read(a, *static_cast<T*>(v)); };
            info->Serializer.Write = [write](WriteArchive& a, const void* v) { write(a, *static_cast<const T*>(v)); };
            return *this;
        }

        TypeRegistration& Text(std::function<std::string(const T&)> toText, std::function<T(std::string_view)> fromText)
        {
            info->ToText = [toText](const void* v) { return toText(*static_cast<const T*>(v)); };
            info->FromText = [fromText](std::string_view text, void* v) { *static_cast<T*>(v) = fromText(text); };
            return *this;
        }

        // A data member settable by name.
        template <typename M, typename C>
            requires std::is_base_of_v<C, T>
        TypeRegistration& Property(std::string_view name, M C::*member)
        {
            PropertyInfo property;
            property.Name = name;
            property.PropertyType = RequireType<M>();
            property.Set = [member](void* object, const void* value) { static_cast<C&>(*static_cast<T*>(object)).*member = *static_cast<const M*>(value); };
            property.Get = [member](const void* object, void* value) { *static_cast<M*>(value) = static_cast<const C&>(*static_cast<const T*>(object)).*member; };
            info->Properties.push_back(std::move(property));
            return *this;
        }

        // A property through a getter and a setter (a null setter makes it read-only).
        template <typename M>
        TypeRegistration& Property(std::string_view name, std::function<M(const T&)> get, std::function<void(T&, const M&)> set)
        {
            PropertyInfo property;
            property.Name = name;
            property.PropertyType = RequireType<M>();
            if (set)
                property.Set = [set](void* object, const void* value) { set(*static_cast<T*>(object), *static_cast<const M*>(value)); };
            property.Get = [get](const void* object, void* value) { *static_cast<M*>(value) = get(*static_cast<const T*>(object)); };
            info->Properties.push_back(std::move(property));
            return *this;
        }

        TypeRegistration& Options(SerializeOptions options)
        {
            tracksReferences = options.TracksReferences;
            return *this;
        }

        // Enumerations: the members with their names (case-sensitive in text), and whether they combine.
        TypeRegistration& Members(std::initializer_list<std::pair<std::string_view, T>> members, bool flags = false)
            requires std::is_enum_v<T>
        {
            for (const auto& [name, value] : members)
                info->EnumMembers.push_back({std::string(name), static_cast<std::int64_t>(value)});
            info->IsFlags = flags;
            return *this;
        }

        Type Commit()
        {
            if constexpr (std::is_enum_v<T>)
            {
                const TypeInfo* self = info.get();
                info->ToText = [self](const void* v) { return Detail::EnumToText(*self, static_cast<std::int64_t>(*static_cast<const T*>(v))); };
                info->FromText = [self](std::string_view text, void* v) { *static_cast<T*>(v) = static_cast<T>(Detail::EnumFromText(*self, text)); };
                if (sizeof(T) == 4 || sizeof(T) == 8)
                {
                    info->Serializer.Read = +[](ReadArchive& a, void* v) { Detail::EnumRead(a, sizeof(T), v); };
                    info->Serializer.Write = +[](WriteArchive& a, const void* v) { Detail::EnumWrite(a, sizeof(T), v); };
                }
            }
            constexpr bool plain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_trivially_copyable_v<T>
                || std::is_same_v<T, std::string>;
            info->Serializer.TracksReferences = tracksReferences.value_or(!plain);
            Type type = info.get();
            TypeCache::Register(std::move(info));
            return type;
        }

    private:
        std::unique_ptr<TypeInfo> info;
        std::optional<bool> tracksReferences;
    };
}

#define CW_TYPE_REGISTRATION_CONCAT2(a, b) a##b
#define CW_TYPE_REGISTRATION_CONCAT(a, b) CW_TYPE_REGISTRATION_CONCAT2(a, b)

// Registers a type at start-up from a source file of the module that defines it; the file must be
// linked in (put it in a .cpp that the type's users need anyway):
//   CW_REGISTER_TYPE(Engine::TypeRegistration<Player>("Game::Player").With<PlayerSerializer>())
#define CW_REGISTER_TYPE(...)                                                                             \
    namespace                                                                                           \
    {                                                                                                   \
        [[maybe_unused]] const bool CW_TYPE_REGISTRATION_CONCAT(cwTypeRegistered, __LINE__) = ((void)(__VA_ARGS__), true); \
    }
