/*
 * Converts between JSON values and objects of registered types, using the types' property lists
 * and a table of container descriptions. For writing, TrySerializeNonPrimitiveObject turns an
 * object reference into a text, a number or a JsonObject whose members come from the getters. For
 * reading, DeserializeObject converts a value towards a target type, calling itself for members
 * and items, and the setters or the container's functions store the results. JsonReflection
 * bridges the two forms: Box makes a JsonValue out of raw storage, and ValuePointer gives a raw
 * pointer for a converted value. The constructor, getter and setter functions of a type are
 * fetched through three caches filled by the factories here.
 */
#include "game/online/MemberMappingStrategy.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/DateTime.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/TypeRegistration.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <shared_mutex>

namespace Game
{
    namespace
    {
        std::shared_mutex containersMutex;
        // Made on the first call. The callers hold containersMutex, shared for a lookup and
        // exclusive for a change.
        std::unordered_map<Engine::Type, JsonContainerInfo>& Containers()
        {
            static std::unordered_map<Engine::Type, JsonContainerInfo> containers;
            return containers;
        }

        // The registered types that JsonValue holds by kind, by JsonKind number (Other has none).
        struct KindTypes
        {
            // Null, Decimal and Other keep a null entry, as no type is set for them below.
            std::array<Engine::Type, 17> Types{};

            JsonKind KindOf(Engine::Type type) const
            {
                // The test for a null entry makes a null type come out as Other instead of
                // matching the first empty slot.
                for (std::size_t i = 0; i < Types.size(); ++i)
                    if (Types[i] && Types[i] == type)
                        return static_cast<JsonKind>(i);
                return JsonKind::Other;
            }
        };

        const KindTypes& Kinds()
        {
            static const KindTypes kinds = []
            {
                // Registers JsonObject and JsonArray before RequireType asks for them below.
                JsonReflection::EnsureTypes();
                KindTypes result;
                auto set = [&](JsonKind kind, Engine::Type type) { result.Types[static_cast<std::size_t>(kind)] = type; };
                set(JsonKind::Boolean, Engine::RequireType<bool>());
                set(JsonKind::Text, Engine::RequireType<std::string>());
                set(JsonKind::Integer, Engine::RequireType<std::int64_t>());
                set(JsonKind::Float, Engine::RequireType<double>());
                set(JsonKind::Object, Engine::RequireType<JsonObject>());
                set(JsonKind::Array, Engine::RequireType<JsonArray>());
                set(JsonKind::SByte, Engine::RequireType<std::int8_t>());
                set(JsonKind::Byte, Engine::RequireType<std::uint8_t>());
                set(JsonKind::Int16, Engine::RequireType<std::int16_t>());
                set(JsonKind::UInt16, Engine::RequireType<std::uint16_t>());
                set(JsonKind::Int32, Engine::RequireType<std::int32_t>());
                set(JsonKind::UInt32, Engine::RequireType<std::uint32_t>());
                set(JsonKind::UInt64, Engine::RequireType<std::uint64_t>());
                set(JsonKind::Single, Engine::RequireType<float>());
                return result;
            }();
            return kinds;
        }

        [[noreturn]] void ThrowCannotStore(Engine::Type type)
        {
            throw Engine::InvalidCastException("A JSON value of another kind cannot be stored as " + type->FullName);
        }

        // Days from 1 January of year 1 to the date (proleptic Gregorian calendar).
        std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
        {
            // January and February count as the end of the year before, so that a leap day is the
            // last day of its year and needs no special case.
            year -= month <= 2;
            // An era is 400 years, or 146097 days. Taking 399 off a negative year makes the
            // division round down instead of towards zero.
            std::int64_t era = (year >= 0 ? year : year - 399) / 400;
            auto yearOfEra = static_cast<unsigned>(year - era * 400);
            // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0 for March,
            // 31 for April, 61 for May.
            unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
            unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
            // Taking off 719468 counts from 1 January 1970, and adding 719162 moves the start to 1
            // January of year 1. For 1970-01-01 the era part is 584388 and the day of the era
            // 135080, together 719468, so the result is 719162.
            return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468 + 719162;
        }

        // The inverse of DaysFromCivil: 719162 gives 1970, 1, 1. The two must keep the same
        // origin, since ParseDate uses one and FormatDate the other.
        void CivilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
        {
            // Moves the origin back 306 days to 1 March of year 0, where the eras start.
            days += 719468 - 719162;
            std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
            auto dayOfEra = static_cast<unsigned>(days - era * 146097);
            // Takes the leap days out before dividing by 365. The last term matters only on an
            // era's last day, 146096, which would otherwise fall in year 400 of the era instead of
            // 399.
            unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
            year = static_cast<std::int64_t>(yearOfEra) + era * 400;
            unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
            // The month counted from March, 0 to 11; day 306 of such a year gives 10, which is
            // January.
            unsigned mp = (5 * dayOfYear + 2) / 153;
            day = dayOfYear - (153 * mp + 2) / 5 + 1;
            month = mp < 10 ? mp + 3 : mp - 9;
            // January and February go back to the calendar year that DaysFromCivil took them out
            // of.
            year += month <= 2;
        }

        // Reads exactly count digits, with no sign or blank. The position moves only on success,
        // while value may hold a partial number after a failure. The callers ask for 2 or 4
        // digits, which fit an int.
        bool ReadDigits(std::string_view text, std::size_t& position, std::size_t count, int& value)
        {
            if (position + count > text.size())
                return false;
            value = 0;
            for (std::size_t i = 0; i < count; ++i)
            {
                char c = text[position + i];
                if (c < '0' || c > '9')
                    return false;
                value = value * 10 + (c - '0');
            }
            position += count;
            return true;
        }

        bool Expect(std::string_view text, std::size_t& position, char c)
        {
            if (position >= text.size() || text[position] != c)
                return false;
            ++position;
            return true;
        }

        std::int64_t ToUniversalTicks(const Engine::DateTime& time)
        {
            // Times of any other kind are taken as they stand, with no shift.
            if (time.Kind() != Engine::DateTimeKind::Local)
                return time.Ticks();
            std::time_t seconds = static_cast<std::time_t>((time.Ticks() - Engine::DateTime::UnixEpochTicks) / Engine::DateTime::TicksPerSecond);
            std::tm local{};
            localtime_r(&seconds, &local);
            // tm_gmtoff is in seconds east of UTC, so it is subtracted: with an offset of 7200,
            // 14:00 local becomes 12:00.
            return time.Ticks() - static_cast<std::int64_t>(local.tm_gmtoff) * Engine::DateTime::TicksPerSecond;
        }

        // Takes Integer and Float values; any other kind ends in the invalid-cast error of
        // AsDouble. The result has T's own kind, which ValuePointer later insists on: Integer 200
        // becomes Byte 200 for an 8-bit unsigned type and an overflow error for a signed one.
        template <typename T> JsonValue CheckedInteger(const JsonValue& value, Engine::Type type)
        {
            if (auto integer = value.TryGet<std::int64_t>())
            {
                if constexpr (std::is_unsigned_v<T>)
                {
                    // The sign is tested first, because the cast would turn a negative number into
                    // a large unsigned one.
                    if (*integer < 0 || static_cast<std::uint64_t>(*integer) > std::numeric_limits<T>::max())
                        throw Engine::OverflowException("The number is too large or too small for " + type->FullName);
                }
                else if (*integer < std::numeric_limits<T>::min() || *integer > std::numeric_limits<T>::max())
                    throw Engine::OverflowException("The number is too large or too small for " + type->FullName);
                return JsonValue(static_cast<T>(*integer));
            }
            // Halves round to even.
            double rounded = std::nearbyint(value.AsDouble());
            // The upper bound is the first power of two past the range, 128 for a signed byte, and
            // is itself excluded. The largest 64-bit integers have no exact double, so comparing
            // with max() would let 2^63 through. Written as negated comparisons, the tests also
            // refuse NaN.
            if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min())) ||
                !(rounded < std::ldexp(1.0, std::numeric_limits<T>::digits)))
                throw Engine::OverflowException("The number is too large or too small for " + type->FullName);
            return JsonValue(static_cast<T>(rounded));
        }
    } // namespace

    // ---- JsonReflection

    void JsonReflection::EnsureTypes()
    {
        // Safe to call from several threads and as often as needed; a type that is already
        // registered is left as it is.
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           if (!Engine::TypeOf<JsonValue>())
                               Engine::TypeRegistration<JsonValue>("Game::JsonValue");
                           if (!Engine::TypeOf<JsonObject>())
                               Engine::TypeRegistration<JsonObject>("Game::JsonObject");
                           if (!Engine::TypeOf<JsonArray>())
                               Engine::TypeRegistration<JsonArray>("Game::JsonArray");
                       });
    }

    Engine::Type JsonReflection::AnyType()
    {
        EnsureTypes();
        return Engine::RequireType<JsonValue>();
    }

    void JsonReflection::AddContainer(Engine::Type type, JsonContainerInfo info)
    {
        std::unique_lock lock(containersMutex);
        // A second description for the same type replaces the first in place, and pointers given
        // out by ContainerOf then show the new one. Callers read through those pointers without
        // the lock, so a container belongs here before its type is converted.
        Containers().insert_or_assign(type, std::move(info));
    }

    const JsonContainerInfo* JsonReflection::ContainerOf(Engine::Type type)
    {
        // The lock covers just the lookup; the pointer returned is used after it is released. Null
        // means that the type is not a container.
        std::shared_lock lock(containersMutex);
        auto it = Containers().find(type);
        // Entries are never removed, and the map's nodes do not move.
        return it == Containers().end() ? nullptr : &it->second;
    }

    Engine::Type JsonReflection::TypeOfValue(const JsonValue& value)
    {
        if (value.IsNull())
            return nullptr;
        if (auto ref = value.TryGet<JsonObjectRef>())
            return ref->ObjectType;
        // A decimal has no entry in the kinds table, so it gives null just as a null value does,
        // and the result alone does not tell them apart.
        if (value.Kind() == JsonKind::Decimal)
            return nullptr;
        return Kinds().Types[static_cast<std::size_t>(value.Kind())];
    }

    // The storage must hold a live object of exactly this type, because it is cast without a
    // check. Numbers, booleans and texts are copied out of it; objects, arrays and references
    // share its ownership.
    JsonValue JsonReflection::Box(Engine::Type type, std::shared_ptr<void> storage)
    {
        const void* p = storage.get();
        switch (Kinds().KindOf(type))
        {
        case JsonKind::Boolean:
            return JsonValue(*static_cast<const bool*>(p));
        case JsonKind::Text:
            return JsonValue(*static_cast<const std::string*>(p));
        case JsonKind::Integer:
            return JsonValue(*static_cast<const std::int64_t*>(p));
        case JsonKind::Float:
            return JsonValue(*static_cast<const double*>(p));
        case JsonKind::Object:
            // The new pointer shares the storage's ownership count, so the object stays alive as
            // long as the JSON value does.
            return JsonValue(std::shared_ptr<JsonObject>(storage, static_cast<JsonObject*>(storage.get())));
        case JsonKind::Array:
            return JsonValue(std::shared_ptr<JsonArray>(storage, static_cast<JsonArray*>(storage.get())));
        case JsonKind::SByte:
            return JsonValue(*static_cast<const std::int8_t*>(p));
        case JsonKind::Byte:
            return JsonValue(*static_cast<const std::uint8_t*>(p));
        case JsonKind::Int16:
            return JsonValue(*static_cast<const std::int16_t*>(p));
        case JsonKind::UInt16:
            return JsonValue(*static_cast<const std::uint16_t*>(p));
        case JsonKind::Int32:
            return JsonValue(*static_cast<const std::int32_t*>(p));
        case JsonKind::UInt32:
            return JsonValue(*static_cast<const std::uint32_t*>(p));
        case JsonKind::UInt64:
            return JsonValue(*static_cast<const std::uint64_t*>(p));
        case JsonKind::Single:
            return JsonValue(*static_cast<const float*>(p));
        default:
            break;
        }
        // The storage already holds a JsonValue, so that value is returned itself rather than a
        // reference to it.
        if (type == AnyType())
            return *static_cast<const JsonValue*>(p);
        // A nullable is represented by what its Unwrap returns, not by a reference to the nullable
        // object.
        if (const JsonContainerInfo* container = ContainerOf(type); container && container->Kind == JsonContainerKind::Nullable)
            return container->Unwrap(p);
        // Dates, enumeration values, records and the remaining containers end up here and keep
        // their type beside the pointer.
        return JsonValue(JsonObjectRef{std::move(storage), type});
    }

    // Gives a pointer to an object of the given type for a setter or container function to read.
    // The pointer leads into keep or straight into converted, so both must stay alive until it has
    // been used. It does not convert numbers or texts; DeserializeObject has to have done that.
    const void* JsonReflection::ValuePointer(const JsonValue& converted, Engine::Type type, std::shared_ptr<void>& keep)
    {
        if (type == AnyType())
        {
            keep = std::make_shared<JsonValue>(converted);
            return keep.get();
        }
        if (const JsonContainerInfo* container = ContainerOf(type); container && container->Kind == JsonContainerKind::Nullable)
        {
            // A null becomes the nullable that Wrap makes of a null pointer, not one that holds a
            // default value.
            if (converted.IsNull())
                keep = container->Wrap(nullptr);
            else
            {
                // innerKeep ends with this block, so Wrap has to take what it needs from the
                // pointer during the call.
                std::shared_ptr<void> innerKeep;
                keep = container->Wrap(ValuePointer(converted, container->ElementType, innerKeep));
            }
            return keep.get();
        }
        if (converted.IsNull())
        {
            // For a type that is not nullable, null stands for whatever its factory makes, so a
            // null number member gets the factory's initial value and no error.
            if (!type->Factory)
                ThrowCannotStore(type);
            keep = type->Factory();
            return keep.get();
        }
        JsonKind kind = Kinds().KindOf(type);
        if (kind != JsonKind::Other)
        {
            // The kinds must match exactly: an Int32 value is refused for a 64-bit member,
            // although it would fit.
            if (converted.Kind() != kind)
                ThrowCannotStore(type);
            return std::visit(
                [](const auto& held) -> const void*
                {
                    using T = std::decay_t<decltype(held)>;
                    // The registered type is JsonObject or JsonArray itself, so the shared pointer
                    // has to be unwrapped; the address of the pointer would be wrong.
                    if constexpr (std::is_same_v<T, std::shared_ptr<JsonObject>> || std::is_same_v<T, std::shared_ptr<JsonArray>>)
                        return held.get();
                    else
                        return &held;
                },
                converted.Data());
        }
        if (auto ref = converted.TryGet<JsonObjectRef>())
        {
            // The object may be of another registered type than the target, as long as CastTo
            // finds a way from one to the other; null means that there is none.
            if (void* cast = ref->ObjectType->CastTo(ref->Object.get(), type))
            {
                // Shares the object, so that the pointer stays good even after converted is gone.
                keep = ref->Object;
                return cast;
            }
        }
        ThrowCannotStore(type);
    }

    // ---- MemberMappingStrategy

    MemberMappingStrategy::MemberMappingStrategy()
        : ConstructorCache([this](const Engine::Type& type) { return ContructorValueFactory(type); }),
          GetCache([this](const Engine::Type& type) { return GetterValueFactory(type); }),
          SetCache([this](const Engine::Type& type) { return SetterValueFactory(type); })
    {
        // The caches' lambdas hold this object's address, so they are valid only while the
        // strategy stays where it was built.
        JsonReflection::EnsureTypes();
    }

    MemberMappingStrategy& MemberMappingStrategy::Default()
    {
        // One strategy for the whole process, made on the first call; its caches are therefore
        // shared by all who use it.
        static MemberMappingStrategy strategy;
        return strategy;
    }

    std::shared_ptr<const MemberMappingStrategy::ConstructFunction> MemberMappingStrategy::ContructorValueFactory(Engine::Type type)
    {
        if (const JsonContainerInfo* container = JsonReflection::ContainerOf(type))
        {
            // Copied out of the description, so the cached function does not look into the
            // container table again.
            auto create = container->Create;
            // The first argument is the length to create; without arguments, as for dictionaries,
            // it is 0.
            return std::make_shared<ConstructFunction>([create](const std::vector<std::int32_t>& arguments)
                                                       { return create(arguments.empty() ? 0 : arguments[0]); });
        }
        // A null function is the sign that the type cannot be made; DeserializeObject turns it
        // into an error for records.
        if (!type->Factory)
            return nullptr;
        auto factory = type->Factory;
        return std::make_shared<ConstructFunction>([factory](const std::vector<std::int32_t>&) { return factory(); });
    }

    namespace
    {
        // The type and its bases, the most basic first, so that a member declared again further down
        // replaces the inherited one.
        std::vector<Engine::Type> TypeChain(Engine::Type type)
        {
            std::vector<Engine::Type> chain;
            // Inserting at the front reverses the walk: for C derived from B derived from A the
            // chain is A, B, C.
            for (Engine::Type t = type; t; t = t->BaseType)
                chain.insert(chain.begin(), t);
            return chain;
        }

        template <typename Map, typename Entry> void PutEntry(Map& map, std::string name, Entry entry)
        {
            // Replacing in place keeps the position of the inherited member, so an overriding
            // member is written where the base's member stood.
            for (auto& existing : map)
                if (existing.first == name)
                {
                    existing.second = std::move(entry);
                    return;
                }
            map.emplace_back(std::move(name), std::move(entry));
        }
    } // namespace

    std::shared_ptr<const MemberMappingStrategy::GetterMap> MemberMappingStrategy::GetterValueFactory(Engine::Type type)
    {
        auto map = std::make_shared<GetterMap>();
        for (Engine::Type declaring : TypeChain(type))
            for (const Engine::PropertyInfo& property : declaring->Properties)
            {
                // The getter needs storage of the property's type to read into, so a property
                // whose type has no factory is left out as well.
                if (!property.Get || !property.PropertyType->Factory)
                    continue;
                MemberGetter getter = [type, declaring, property](const void* instance)
                {
                    // Fresh storage for each call: the boxed value owns its copy and does not
                    // point into the instance.
                    std::shared_ptr<void> storage = property.PropertyType->Factory();
                    // The property's function expects a pointer to the type that declares it,
                    // which may lie at another address than the derived object.
                    property.Get(type->CastTo(const_cast<void*>(instance), declaring), storage.get());
                    return JsonReflection::Box(property.PropertyType, std::move(storage));
                };
                PutEntry(*map, MapMemberName(property.Name), std::move(getter));
            }
        return map;
    }

    std::shared_ptr<const MemberMappingStrategy::SetterMap> MemberMappingStrategy::SetterValueFactory(Engine::Type type)
    {
        auto map = std::make_shared<SetterMap>();
        for (Engine::Type declaring : TypeChain(type))
            for (const Engine::PropertyInfo& property : declaring->Properties)
            {
                // A member that can only be read is still written to JSON, but ignored when
                // reading.
                if (!property.Set)
                    continue;
                MemberSetter setter = [type, declaring, property](void* instance, const JsonValue& converted)
                {
                    // Has to live until Set returns, since value may point into it.
                    std::shared_ptr<void> keep;
                    const void* value = JsonReflection::ValuePointer(converted, property.PropertyType, keep);
                    property.Set(type->CastTo(instance, declaring), value);
                };
                // The property's type is stored beside the setter, because DeserializeObject must
                // convert the JSON member to it before calling the setter.
                PutEntry(*map, MapMemberName(property.Name), std::make_pair(property.PropertyType, std::move(setter)));
            }
        return map;
    }

    bool MemberMappingStrategy::TrySerializeNonPrimitiveObject(const JsonValue& value, JsonValue& output)
    {
        // Known types go first: dates, GUIDs and enumeration values must become a single text or
        // number before the general mapping could make objects of them.
        return TrySerializeKnownTypes(value, output) || TrySerializeUnknownTypes(value, output);
    }

    bool MemberMappingStrategy::TrySerializeKnownTypes(const JsonValue& value, JsonValue& output)
    {
        // Cleared first, so that a false result leaves null in output.
        output = JsonValue();
        auto ref = value.TryGet<JsonObjectRef>();
        if (!ref)
            return false;
        Engine::Type type = ref->ObjectType;
        if (type == Engine::RequireType<Engine::DateTime>())
        {
            // Local times are shifted to UTC first, because FormatDate ends the text with "Z" in
            // every case.
            output = JsonValue(FormatDate(ToUniversalTicks(*static_cast<const Engine::DateTime*>(ref->Object.get()))));
            return true;
        }
        if (type == Engine::RequireType<Engine::Guid>())
        {
            output = JsonValue(static_cast<const Engine::Guid*>(ref->Object.get())->ToString());
            return true;
        }
        if (type->IsEnum)
        {
            output = SerializeEnum(*ref);
            return true;
        }
        return false;
    }

    JsonValue MemberMappingStrategy::SerializeEnum(const JsonObjectRef& value)
    {
        const Engine::TypeInfo& type = *value.ObjectType;
        std::int64_t number = 0;
        const void* p = value.Object.get();
        switch (type.EnumSize)
        {
        case 1:
            // Read with the enumeration's own sign: the byte 255 gives -1 when it is signed and
            // 255 when it is not.
            number = type.EnumSigned ? *static_cast<const std::int8_t*>(p) : *static_cast<const std::uint8_t*>(p);
            break;
        case 2:
            number = type.EnumSigned ? *static_cast<const std::int16_t*>(p) : *static_cast<const std::uint16_t*>(p);
            break;
        case 4:
            number = type.EnumSigned ? *static_cast<const std::int32_t*>(p) : *static_cast<const std::uint32_t*>(p);
            break;
        default:
            std::memcpy(&number, p, sizeof number);
            break;
        }
        // Comes out as a Float value. ConvertNumber accepts Float as well as Integer, so it can be
        // read back either way.
        return JsonValue(static_cast<double>(number));
    }

    bool MemberMappingStrategy::TrySerializeUnknownTypes(const JsonValue& value, JsonValue& output)
    {
        output = JsonValue();
        // Null is an error here, not a false result. TrySerializeKnownTypes lets null pass, so it
        // reaches this line through TrySerializeNonPrimitiveObject too.
        if (value.IsNull())
            throw Engine::ArgumentNullException("There is no value to map");
        auto ref = value.TryGet<JsonObjectRef>();
        if (!ref || ref->ObjectType->FullName.empty())
            return false;
        auto object = std::make_shared<JsonObject>();
        // Maps one level only: a member that is itself a record stays a JsonObjectRef in the new
        // object and has to be mapped in its turn.
        for (const auto& [name, getter] : *GetCache[ref->ObjectType])
            object->Add(MapMemberName(name), getter(ref->Object.get()));
        output = JsonValue(std::move(object));
        return true;
    }

    JsonValue MemberMappingStrategy::ConvertText(const std::string& text, Engine::Type type)
    {
        // ParseDate has already applied the offset, so the date is marked as UTC.
        if (type == Engine::RequireType<Engine::DateTime>())
            return JsonReflection::BoxTyped(Engine::DateTime(ParseDate(text), Engine::DateTimeKind::Utc));
        if (type == Engine::RequireType<Engine::Guid>())
            return JsonReflection::BoxTyped(Engine::Guid::Parse(text));
        if (type == Engine::RequireType<std::string>() || type == JsonReflection::AnyType())
            return JsonValue(text);
        // Both are needed: the factory makes the object and FromText fills it.
        if (!type->FromText || !type->Factory)
            throw Engine::InvalidCastException("A text cannot be converted to " + type->FullName);
        std::shared_ptr<void> storage = type->Factory();
        type->FromText(text, storage.get());
        return JsonReflection::Box(type, std::move(storage));
    }

    JsonValue MemberMappingStrategy::ConvertNumber(const JsonValue& value, Engine::Type type)
    {
        // A value that already has the target's kind is passed through without a range check or
        // rounding.
        if ((value.Kind() == JsonKind::Integer && type == Engine::RequireType<std::int64_t>()) ||
            (value.Kind() == JsonKind::Float && type == Engine::RequireType<double>()))
            return value;
        switch (Kinds().KindOf(type))
        {
        case JsonKind::Integer:
            return CheckedInteger<std::int64_t>(value, type);
        case JsonKind::UInt64:
            return CheckedInteger<std::uint64_t>(value, type);
        case JsonKind::Int32:
            return CheckedInteger<std::int32_t>(value, type);
        case JsonKind::UInt32:
            return CheckedInteger<std::uint32_t>(value, type);
        case JsonKind::Int16:
            return CheckedInteger<std::int16_t>(value, type);
        case JsonKind::UInt16:
            return CheckedInteger<std::uint16_t>(value, type);
        case JsonKind::SByte:
            return CheckedInteger<std::int8_t>(value, type);
        case JsonKind::Byte:
            return CheckedInteger<std::uint8_t>(value, type);
        case JsonKind::Float:
            return JsonValue(value.ToDouble());
        case JsonKind::Single:
            return JsonValue(static_cast<float>(value.ToDouble()));
        default:
            break;
        }
        if (type->IsEnum && type->Factory)
        {
            // Enumeration values are written as their numbers, so they read back from numbers.
            std::int64_t number = CheckedInteger<std::int64_t>(value, type).AsInt64();
            std::shared_ptr<void> storage = type->Factory();
            // Copies the number's low bytes, which come first on a little-endian machine: 3 for a
            // one-byte enumeration stores the single byte 3.
            std::memcpy(storage.get(), &number, static_cast<std::size_t>(type->EnumSize));
            return JsonValue(JsonObjectRef{std::move(storage), type});
        }
        // There is no conversion to this type, so the number is returned as it is. Storing it in a
        // member of, say, text type then fails in ValuePointer.
        return value;
    }

    // Converts by the target type first and by the kind of the value after that, and the order of
    // the tests matters. The result may still be null or of an unsuitable kind; that shows only
    // when ValuePointer stores it. Nested members and items are converted by recursion, so the
    // depth follows that of the JSON.
    JsonValue MemberMappingStrategy::DeserializeObject(const JsonValue& value, Engine::Type type)
    {
        if (!type)
            throw Engine::ArgumentNullException("There is no target type");
        const std::string* text = value.TryGet<std::string>();
        Engine::Type guidType = Engine::RequireType<Engine::Guid>();
        // Has to precede the general null rule, which would return null instead of a default GUID.
        if (type == guidType && (value.IsNull() || (text && text->empty())))
            return JsonReflection::BoxTyped(Engine::Guid());
        // Null stays null for the remaining types; ValuePointer then makes an empty nullable or a
        // default object of it.
        if (value.IsNull())
            return JsonValue();
        if (type == JsonReflection::AnyType())
            return value;
        const JsonContainerInfo* container = JsonReflection::ContainerOf(type);
        if (container && container->Kind == JsonContainerKind::Nullable)
        {
            // Has to precede the recursion, where the GUID rule above would give a default GUID
            // instead of null.
            if (text && text->empty() && container->ElementType == guidType)
                return JsonValue();
            // The result is the plain inner value; ValuePointer wraps it into the nullable when it
            // is stored.
            return DeserializeObject(value, container->ElementType);
        }
        // An empty text is not parsed, whatever the target, so it does not raise the format error
        // that ParseDate would give.
        if (text)
            return text->empty() ? JsonValue(std::string()) : ConvertText(*text, type);
        // Not checked against the target here; a boolean meant for another type is refused by
        // ValuePointer.
        if (value.Kind() == JsonKind::Boolean)
            return value;
        if (value.Kind() == JsonKind::Integer || value.Kind() == JsonKind::Float)
            return ConvertNumber(value, type);
        if (auto object = value.TryGet<std::shared_ptr<JsonObject>>())
        {
            // The same object is shared with the source, not copied, so a change to one shows in
            // the other.
            if (type == Engine::RequireType<JsonObject>())
                return value;
            if (container && container->Kind == JsonContainerKind::Dictionary)
            {
                if (!container->TextKeys)
                    throw Engine::InvalidCastException("A JSON object cannot fill a dictionary whose keys are not texts: " + type->FullName);
                std::shared_ptr<const ConstructFunction> construct = ConstructorCache[type];
                std::shared_ptr<void> dictionary = (*construct)({});
                for (const auto& [name, member] : **object)
                {
                    JsonValue converted = DeserializeObject(member, container->ElementType);
                    // One per member, alive through AddMember, because the pointer passed may lead
                    // into it.
                    std::shared_ptr<void> keep;
                    container->AddMember(dictionary.get(), name, JsonReflection::ValuePointer(converted, container->ElementType, keep));
                }
                return JsonValue(JsonObjectRef{std::move(dictionary), type});
            }
            // Nullables and dictionaries have been dealt with, so this is an array type, which has
            // no member names to fill.
            if (container)
                throw Engine::InvalidCastException("A JSON object cannot fill " + type->FullName);
            std::shared_ptr<const ConstructFunction> construct = ConstructorCache[type];
            if (!construct)
                throw Engine::InvalidOperationException("There is no way to make an object of " + type->FullName);
            std::shared_ptr<void> instance = (*construct)({});
            // Goes through the type's members, not the JSON's: unknown names in the JSON are
            // ignored, and a member without a counterpart keeps what the constructor gave it.
            for (const auto& [name, entry] : *SetCache[type])
            {
                JsonValue member;
                // A member that is present but null does reach the setter, and so resets to a
                // default or empty value, unlike a missing one.
                if ((*object)->TryGetValue(name, member))
                    entry.second(instance.get(), DeserializeObject(member, entry.first));
            }
            return JsonValue(JsonObjectRef{std::move(instance), type});
        }
        if (auto array = value.TryGet<std::shared_ptr<JsonArray>>())
        {
            if (type == Engine::RequireType<JsonArray>())
                return value;
            // An array for a target that is not an array gives null, whereas an object for an
            // unsuitable container is an error.
            if (!container || container->Kind != JsonContainerKind::Array)
                return JsonValue();
            const JsonArray& items = **array;
            // Created at its full length at once, because SetItem below stores by position.
            std::shared_ptr<void> list = (*ConstructorCache[type])({items.Count()});
            for (int i = 0; i < items.Count(); ++i)
            {
                JsonValue converted = DeserializeObject(items[i], container->ElementType);
                std::shared_ptr<void> keep;
                container->SetItem(list.get(), i, JsonReflection::ValuePointer(converted, container->ElementType, keep));
            }
            return JsonValue(JsonObjectRef{std::move(list), type});
        }
        // References and the numeric kinds that the reader does not make end here as null.
        return JsonValue();
    }

    std::string MemberMappingStrategy::FormatDate(std::int64_t utcTicks)
    {
        constexpr std::int64_t ticksPerDay = 864000000000;
        // Division and remainder round towards zero, so the ticks must not be negative for days
        // and rest to fit together.
        std::int64_t days = utcTicks / ticksPerDay;
        std::int64_t rest = utcTicks % ticksPerDay;
        std::int64_t year = 0;
        unsigned month = 0;
        unsigned day = 0;
        CivilFromDays(days, year, month, day);
        std::int64_t seconds = rest / Engine::DateTime::TicksPerSecond;
        std::int64_t fraction = rest % Engine::DateTime::TicksPerSecond;
        char buffer[48];
        int length = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(year), month, day,
                                   static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                                   static_cast<long long>(seconds % 60));
        std::string result(buffer, static_cast<std::size_t>(length));
        // The seven digits are ticks within the second: 5000000 prints as ".5000000" and is cut to
        // ".5". As the fraction is not 0, the loop stops at a digit before it reaches the point.
        if (fraction != 0)
        {
            std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
            std::string digits(buffer);
            while (digits.back() == '0')
                digits.pop_back();
            result += digits;
        }
        return result + "Z";
    }

    std::int64_t MemberMappingStrategy::ParseDate(std::string_view text)
    {
        std::size_t position = 0;
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        // The chain stops at the first mismatch; the fields after it stay 0 and ok is false, so
        // the later steps are skipped.
        bool ok = ReadDigits(text, position, 4, year) && Expect(text, position, '-') && ReadDigits(text, position, 2, month) &&
                  Expect(text, position, '-') && ReadDigits(text, position, 2, day) && Expect(text, position, 'T') &&
                  ReadDigits(text, position, 2, hour) && Expect(text, position, ':') && ReadDigits(text, position, 2, minute) &&
                  Expect(text, position, ':') && ReadDigits(text, position, 2, second);
        std::int64_t fraction = 0;
        if (ok && position < text.size() && text[position] == '.')
        {
            ++position;
            int digits = 0;
            // Takes at most seven digits, the resolution of a tick. An eighth is left unread and
            // then fails the test of the suffix.
            while (position < text.size() && text[position] >= '0' && text[position] <= '9' && digits < 7)
            {
                fraction = fraction * 10 + (text[position++] - '0');
                ++digits;
            }
            ok = digits > 0;
            // Fills up to seven places: ".5" is read as 5 and becomes 5000000 ticks.
            for (; digits < 7; ++digits)
                fraction *= 10;
        }
        std::int64_t offsetMinutes = 0;
        // Without a suffix the offset stays 0, so the text is read as UTC.
        if (ok && position < text.size())
        {
            if (text[position] == 'Z')
                ++position;
            else if (text[position] == '+' || text[position] == '-')
            {
                int sign = text[position++] == '-' ? -1 : 1;
                int offsetHours = 0, offsetRest = 0;
                ok = ReadDigits(text, position, 2, offsetHours) && Expect(text, position, ':') && ReadDigits(text, position, 2, offsetRest) &&
                     offsetHours <= 14 && offsetRest < 60;
                // The sign applies to hours and minutes together: "-05:30" gives -330.
                offsetMinutes = sign * (offsetHours * 60 + offsetRest);
            }
            else
                ok = false;
        }
        static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // The month's range is tested before it indexes monthDays. Comparing position with the
        // size refuses trailing text. Hour 24 and second 60 are refused too.
        ok = ok && position == text.size() && year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1] &&
             hour < 24 && minute < 60 && second < 60;
        // The table allows 29 days in February for every year; this line narrows that to leap
        // years, so 2000 passes and 1900 does not.
        if (ok && month == 2 && day == 29)
            ok = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (!ok)
            throw Engine::FormatException("The text is not a date and time of the ISO 8601 forms");
        // The offset is subtracted to reach UTC: 10:00+02:00 becomes 08:00. The first product is
        // 64-bit, since DaysFromCivil returns 64 bits.
        std::int64_t ticks = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 864000000000 +
                             (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * Engine::DateTime::TicksPerSecond + fraction -
                             offsetMinutes * 60 * Engine::DateTime::TicksPerSecond;
        // Valid fields can still leave the range through the offset: 0001-01-01T00:00:00+01:00
        // lies an hour before the first tick.
        if (ticks < 0 || ticks > Engine::DateTime::MaxTicks)
            throw Engine::FormatException("The date and time is outside the range of dates");
        return ticks;
    }
} // namespace Game
