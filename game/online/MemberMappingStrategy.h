#pragma once

#include "engine/serialization/ContainerTypes.h"
#include "engine/serialization/TypeCache.h"
#include "game/common/ThreadSafeCache.h"
#include "game/online/JsonLibrary.h"
#include "game/online/JsonValue.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Game
{
    // Turns objects of the game's own types into values the JSON writer knows, and parsed values into
    // objects of a target type.
    class JsonSerializerStrategy
    {
    public:
        virtual ~JsonSerializerStrategy() = default;
        // A value the writer knows for `value` (an object of a registered type); false when there is
        // none.
        virtual bool TrySerializeNonPrimitiveObject(const JsonValue& value, JsonValue& output) = 0;
        // The parsed value as a value of the target type (see MemberMappingStrategy); null for a
        // null value, or where the value has no form of that type.
        virtual JsonValue DeserializeObject(const JsonValue& value, Engine::Type type) = 0;
    };

    enum class JsonContainerKind
    {
        Array,      // std::vector<T>: made with its length, items set by position
        Dictionary, // std::map / std::unordered_map<K, V>: members added by key
        Nullable,   // std::optional<T>
    };

    // What the mapping needs of a container type: its items as JSON values, and how to make one
    // and fill it with converted values (pointers to values of ElementType).
    struct JsonContainerInfo
    {
        JsonContainerKind Kind = JsonContainerKind::Array;
        // The item type, a dictionary's value type, or the type inside a nullable.
        Engine::Type ElementType = nullptr;
        // Dictionaries: whether the keys are texts (only those are read from and written as objects).
        bool TextKeys = false;
        std::function<std::shared_ptr<void>(int length)> Create;
        std::function<void(const void* container, const std::function<bool(const JsonValue&)>& visit)> ForEach;
        std::function<void(const void* container, const std::function<bool(const std::string&, const JsonValue&)>& visit)> ForEachMember;
        std::function<void(void* container, int index, const void* item)> SetItem;
        std::function<void(void* container, const std::string& key, const void* item)> AddMember;
        std::function<JsonValue(const void* nullable)> Unwrap;
        // A nullable holding a copy of the inner value, or none for null.
        std::function<std::shared_ptr<void>(const void* inner)> Wrap;
    };

    // The type descriptions the mapping works from: the engine's type registry (factories, members
    // with their getters and setters, enumeration members, text forms) and, for the containers a
    // mapped type holds, the container descriptions registered here.
    class JsonReflection
    {
    public:
        // Registers the JSON types themselves with the engine's registry (done by every entry point
        // below; safe to call again).
        static void EnsureTypes();
        // The type that takes any JSON value as it is (JsonValue).
        static Engine::Type AnyType();

        // Describes a container type (std::vector, std::map, std::unordered_map, std::optional) and,
        // through it, the containers it holds.
        template <typename C> static void RegisterContainer();
        static const JsonContainerInfo* ContainerOf(Engine::Type type);

        // The registered type of a value's own kind (null for null).
        static Engine::Type TypeOfValue(const JsonValue& value);

        // A value of a registered type as a JSON value: numbers, booleans and texts as themselves,
        // nullables as their content or null, other objects by reference (the storage is shared).
        static JsonValue Box(Engine::Type type, std::shared_ptr<void> storage);
        template <typename T> static JsonValue BoxTyped(const T& value);

        // A pointer to a value of exactly `type` held in a converted value (one that DeserializeObject
        // made for that type). `keep` holds storage the pointer may need. A value of another kind is
        // an invalid-cast error; null gives a fresh default value.
        static const void* ValuePointer(const JsonValue& converted, Engine::Type type, std::shared_ptr<void>& keep);

        // What RegisterContainer knows of a C++ container type.
        template <typename T> struct ContainerTraits
        {
            static constexpr bool IsContainer = false;
        };

    private:
        static void AddContainer(Engine::Type type, JsonContainerInfo info);
    };

    // The shipped strategy: an object maps to a JsonObject of its registered members by name (the
    // declared names, case-sensitive), dates to ISO 8601 texts in universal time, GUIDs to their
    // hyphenated text, enumeration values to their numbers. Reading fills members, dictionaries,
    // arrays and nullables; a member missing from the JSON keeps its constructed value and a JSON
    // member with no settable member is ignored. Descriptions are cached per type for the
    // strategy's life; the caches may be read from any thread.
    class MemberMappingStrategy : public JsonSerializerStrategy
    {
    public:
        // Makes a new instance; the list is empty, or holds the length of an array to make.
        using ConstructFunction = std::function<std::shared_ptr<void>(const std::vector<std::int32_t>& arguments)>;
        using MemberGetter = std::function<JsonValue(const void* instance)>;
        // Takes a value converted for the member's type.
        using MemberSetter = std::function<void(void* instance, const JsonValue& converted)>;
        using GetterMap = std::vector<std::pair<std::string, MemberGetter>>;
        using SetterMap = std::vector<std::pair<std::string, std::pair<Engine::Type, MemberSetter>>>;

        // Writing uses the first; reading takes any of the three (a point and up to seven fraction
        // digits may follow the seconds in each).
        static constexpr std::array<std::string_view, 3> Iso8601Formats = {
            "yyyy-MM-ddTHH:mm:ss.FFFFFFFZ", "yyyy-MM-ddTHH:mm:ss.FFFFFFFzzz", "yyyy-MM-ddTHH:mm:ss.FFFFFFF"};

        MemberMappingStrategy();
        ~MemberMappingStrategy() override = default;

        // The shared instance that JsonLibrary uses when nothing else is set.
        static MemberMappingStrategy& Default();

        bool TrySerializeNonPrimitiveObject(const JsonValue& value, JsonValue& output) override;
        // See the class comment; errors (a text or number that does not convert, a type that cannot be
        // made, a dictionary target whose keys are not texts) are raised.
        JsonValue DeserializeObject(const JsonValue& value, Engine::Type type) override;

        virtual bool TrySerializeUnknownTypes(const JsonValue& value, JsonValue& output);
        virtual bool TrySerializeKnownTypes(const JsonValue& value, JsonValue& output);
        virtual JsonValue SerializeEnum(const JsonObjectRef& value);
        virtual std::string MapMemberName(std::string_view name) const { return std::string(name); }

        static std::string FormatDate(std::int64_t utcTicks);
        // Ticks in universal time; a text in none of the formats is a format error.
        static std::int64_t ParseDate(std::string_view text);

    protected:
        virtual std::shared_ptr<const SetterMap> SetterValueFactory(Engine::Type type);
        virtual std::shared_ptr<const GetterMap> GetterValueFactory(Engine::Type type);
        virtual std::shared_ptr<const ConstructFunction> ContructorValueFactory(Engine::Type type);

        ThreadSafeCache<Engine::Type, std::shared_ptr<const ConstructFunction>> ConstructorCache;
        ThreadSafeCache<Engine::Type, std::shared_ptr<const GetterMap>> GetCache;
        ThreadSafeCache<Engine::Type, std::shared_ptr<const SetterMap>> SetCache;

    private:
        JsonValue ConvertNumber(const JsonValue& value, Engine::Type type);
        JsonValue ConvertText(const std::string& text, Engine::Type type);
    };

    // ---- templates

    template <typename T, typename A> struct JsonReflection::ContainerTraits<std::vector<T, A>>
    {
        static constexpr bool IsContainer = true;
        static JsonContainerInfo Describe()
        {
            using C = std::vector<T, A>;
            JsonContainerInfo info;
            info.Kind = JsonContainerKind::Array;
            info.ElementType = Engine::RequireType<T>();
            info.Create = [](int length) { return std::static_pointer_cast<void>(std::make_shared<C>(static_cast<std::size_t>(length))); };
            info.ForEach = [](const void* container, const std::function<bool(const JsonValue&)>& visit)
            {
                for (const auto& item : *static_cast<const C*>(container))
                    if (!visit(BoxTyped(item)))
                        return;
            };
            info.SetItem = [](void* container, int index, const void* item)
            { (*static_cast<C*>(container))[static_cast<std::size_t>(index)] = *static_cast<const T*>(item); };
            return info;
        }
    };

    template <typename M> struct JsonMapTraits
    {
        static constexpr bool IsContainer = true;
        static JsonContainerInfo Describe()
        {
            using K = typename M::key_type;
            using V = typename M::mapped_type;
            JsonContainerInfo info;
            info.Kind = JsonContainerKind::Dictionary;
            info.ElementType = Engine::RequireType<V>();
            info.TextKeys = std::is_same_v<K, std::string>;
            info.Create = [](int) { return std::static_pointer_cast<void>(std::make_shared<M>()); };
            if constexpr (std::is_same_v<K, std::string>)
            {
                info.ForEachMember = [](const void* container, const std::function<bool(const std::string&, const JsonValue&)>& visit)
                {
                    for (const auto& [key, value] : *static_cast<const M*>(container))
                        if (!visit(key, JsonReflection::BoxTyped(value)))
                            return;
                };
                info.AddMember = [](void* container, const std::string& key, const void* item)
                { static_cast<M*>(container)->insert_or_assign(key, *static_cast<const V*>(item)); };
            }
            return info;
        }
    };

    template <typename K, typename V, typename C, typename A>
    struct JsonReflection::ContainerTraits<std::map<K, V, C, A>> : JsonMapTraits<std::map<K, V, C, A>>
    {
    };

    template <typename K, typename V, typename H, typename E, typename A>
    struct JsonReflection::ContainerTraits<std::unordered_map<K, V, H, E, A>> : JsonMapTraits<std::unordered_map<K, V, H, E, A>>
    {
    };

    template <typename T> struct JsonReflection::ContainerTraits<std::optional<T>>
    {
        static constexpr bool IsContainer = true;
        static JsonContainerInfo Describe()
        {
            JsonContainerInfo info;
            info.Kind = JsonContainerKind::Nullable;
            info.ElementType = Engine::RequireType<T>();
            info.Create = [](int) { return std::static_pointer_cast<void>(std::make_shared<std::optional<T>>()); };
            info.Unwrap = [](const void* nullable)
            {
                const auto& held = *static_cast<const std::optional<T>*>(nullable);
                return held ? BoxTyped(*held) : JsonValue();
            };
            info.Wrap = [](const void* inner)
            {
                auto result = std::make_shared<std::optional<T>>();
                if (inner)
                    *result = *static_cast<const T*>(inner);
                return std::static_pointer_cast<void>(result);
            };
            return info;
        }
    };

    template <typename C> void JsonReflection::RegisterContainer()
    {
        static_assert(ContainerTraits<C>::IsContainer, "only std::vector, std::map, std::unordered_map and std::optional are described");
        EnsureTypes();
        if constexpr (requires { typename C::mapped_type; })
        {
            if constexpr (ContainerTraits<typename C::mapped_type>::IsContainer)
                RegisterContainer<typename C::mapped_type>();
        }
        else if constexpr (ContainerTraits<typename C::value_type>::IsContainer)
            RegisterContainer<typename C::value_type>();
        AddContainer(Engine::RequireType<C>(), ContainerTraits<C>::Describe());
    }

    template <typename T> JsonValue JsonReflection::BoxTyped(const T& value)
    {
        if constexpr (std::is_same_v<T, JsonValue>)
            return value;
        else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                           std::is_same_v<T, float> || std::is_same_v<T, JsonDecimal> ||
                           (std::is_integral_v<T> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char>))
            return JsonValue(value);
        else if constexpr (requires { typename T::value_type; value.has_value(); })
            return value ? BoxTyped(*value) : JsonValue();
        else
            return Box(Engine::RequireType<T>(), std::make_shared<T>(value));
    }

    // The typed reader: the text's value converted to T (see JsonLibrary::DeserializeObject).
    template <typename T> T DeserializeJson(std::string_view text, JsonSerializerStrategy* strategy = nullptr)
    {
        JsonReflection::EnsureTypes();
        JsonValue converted = JsonLibrary::DeserializeObject(text, Engine::RequireType<T>(), strategy);
        if constexpr (std::is_same_v<T, JsonValue>)
            return converted;
        else
        {
            std::shared_ptr<void> keep;
            return *static_cast<const T*>(JsonReflection::ValuePointer(converted, Engine::RequireType<T>(), keep));
        }
    }
} // namespace Game
