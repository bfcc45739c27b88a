#pragma once

#include "engine/serialization/TypeCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Game
{
    class JsonObject;
    class JsonArray;

    // A 128-bit decimal number: an integer of units and the count of those units' digits that lie
    // after the point (0 to 28). 1.50 is {150, 2}.
    struct JsonDecimal
    {
        JsonDecimal() = default;
        JsonDecimal(__int128 units, std::uint8_t scale)
            : low(static_cast<std::uint64_t>(units)), high(static_cast<std::int64_t>(units >> 64)), Scale(scale)
        {
        }

        __int128 Units() const { return static_cast<__int128>(static_cast<unsigned __int128>(high) << 64 | low); }
        // Digits, a point and the fraction digits the value carries ("-1.50"); no exponent.
        std::string ToString() const;
        bool operator==(const JsonDecimal&) const = default;

    private:
        // Two halves rather than one 128-bit integer, so that a JSON value needs no 16-byte alignment.
        std::uint64_t low = 0;
        std::int64_t high = 0;

    public:
        std::uint8_t Scale = 0;
    };

    // An object of a registered type that the writer does not know by itself (a record, a
    // container, an enumeration value, a date): the writer hands it to the mapping strategy.
    struct JsonObjectRef
    {
        std::shared_ptr<void> Object;
        Engine::Type ObjectType = nullptr;

        bool operator==(const JsonObjectRef& other) const { return Object == other.Object && ObjectType == other.ObjectType; }
    };

    enum class JsonKind
    {
        Null,
        Boolean,
        Text,
        Integer, // 64-bit signed, what the reader makes of numbers without point or exponent
        Float,   // 64-bit float, what the reader makes of the other numbers
        Object,
        Array,
        SByte,
        Byte,
        Int16,
        UInt16,
        Int32,
        UInt32,
        UInt64,
        Single,
        Decimal,
        Other,
    };

    // One JSON value. The reader makes only null, booleans, texts (UTF-8), 64-bit integers, 64-bit
    // floats, objects and arrays; the writer also takes the other numeric kinds and objects of
    // registered types. Objects and arrays are shared: copying a value copies the pointer.
    class JsonValue
    {
    public:
        using Variant = std::variant<std::nullptr_t, bool, std::string, std::int64_t, double, std::shared_ptr<JsonObject>,
                                     std::shared_ptr<JsonArray>, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                                     std::int32_t, std::uint32_t, std::uint64_t, float, JsonDecimal, JsonObjectRef>;

        JsonValue() : data(nullptr) {}
        JsonValue(std::nullptr_t) : data(nullptr) {}
        JsonValue(bool value) : data(value) {}
        JsonValue(std::string value) : data(std::move(value)) {}
        JsonValue(std::string_view value) : data(std::string(value)) {}
        JsonValue(const char* value) : data(std::string(value)) {}
        // Each integer type keeps its own kind (by size and sign).
        template <typename T>
            requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                     !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>)
        JsonValue(T value) : data(FixedInteger(value))
        {
        }
        JsonValue(double value) : data(value) {}
        JsonValue(float value) : data(value) {}
        JsonValue(JsonDecimal value) : data(value) {}
        JsonValue(std::shared_ptr<JsonObject> value);
        JsonValue(std::shared_ptr<JsonArray> value);
        JsonValue(JsonObjectRef value);

        JsonKind Kind() const { return static_cast<JsonKind>(data.index()); }
        bool IsNull() const { return Kind() == JsonKind::Null; }
        // One of the eleven numeric kinds.
        bool IsNumber() const;

        template <typename T> const T* TryGet() const { return std::get_if<T>(&data); }
        template <typename T> T* TryGet() { return std::get_if<T>(&data); }

        // The value of that kind; any other kind is an invalid-cast error.
        bool AsBoolean() const;
        const std::string& AsText() const;
        std::int64_t AsInt64() const;
        double AsDouble() const;
        const std::shared_ptr<JsonObject>& AsObject() const;
        const std::shared_ptr<JsonArray>& AsArray() const;
        const JsonObjectRef& AsObjectRef() const;
        // Any numeric kind as a 64-bit float; any other kind is an invalid-cast error.
        double ToDouble() const;

        const Variant& Data() const { return data; }

        // Kind and value; objects and arrays by their contents, object references by identity.
        friend bool operator==(const JsonValue& a, const JsonValue& b);
        // The very same value: objects, arrays and references by pointer, other kinds by value.
        bool IsSameAs(const JsonValue& other) const;

    private:
        template <typename T> static auto FixedInteger(T value)
        {
            if constexpr (std::is_signed_v<T>)
            {
                if constexpr (sizeof(T) == 1)
                    return static_cast<std::int8_t>(value);
                else if constexpr (sizeof(T) == 2)
                    return static_cast<std::int16_t>(value);
                else if constexpr (sizeof(T) == 4)
                    return static_cast<std::int32_t>(value);
                else
                    return static_cast<std::int64_t>(value);
            }
            else
            {
                if constexpr (sizeof(T) == 1)
                    return static_cast<std::uint8_t>(value);
                else if constexpr (sizeof(T) == 2)
                    return static_cast<std::uint16_t>(value);
                else if constexpr (sizeof(T) == 4)
                    return static_cast<std::uint32_t>(value);
                else
                    return static_cast<std::uint64_t>(value);
            }
        }

        Variant data;
    };

    // How JsonObject compares its keys.
    enum class JsonKeyComparison
    {
        Ordinal,
        OrdinalIgnoreCase, // ASCII letters only
    };

    struct JsonObjectBuilder;

    // A JSON object: members by text key, enumerated in the order in which they were added. Keys
    // are looked up through a hash index once an object has more than a few members.
    class JsonObject
    {
    public:
        using Member = std::pair<std::string, JsonValue>;
        using const_iterator = std::vector<Member>::const_iterator;

        JsonObject() = default;
        explicit JsonObject(JsonKeyComparison comparison) : comparison(comparison) {}

        // The value of the member at that position: null for a negative position; a position not
        // below Count is an index-out-of-range error.
        JsonValue At(int index) const;

        // A key already present is an argument error.
        void Add(std::string key, JsonValue value);
        void Add(Member member) { Add(std::move(member.first), std::move(member.second)); }
        bool ContainsKey(std::string_view key) const { return Find(key) >= 0; }
        std::vector<std::string> Keys() const;
        std::vector<JsonValue> Values() const;
        // True when the member was there.
        bool Remove(std::string_view key);
        // By the member's key alone; the value is not compared.
        bool Remove(const Member& member) { return Remove(member.first); }
        bool TryGetValue(std::string_view key, JsonValue& value) const;
        // A missing key is a key-not-found error.
        const JsonValue& Get(std::string_view key) const;
        const JsonValue& operator[](std::string_view key) const { return Get(key); }
        // Adds, or replaces the value of the member of that key (which keeps its position).
        void Set(std::string_view key, JsonValue value);
        void Clear();
        // True when the key is present and its value is the very same value as the member's.
        bool Contains(const Member& member) const;
        // Writes the Count members in order into the array from `start` on; a null array is an
        // argument-null error, a negative start or one that leaves too little room an
        // index-out-of-range error.
        void CopyTo(Member* array, std::size_t arrayLength, int start) const;
        int Count() const { return static_cast<int>(members.size()); }
        bool IsReadOnly() const { return false; }

        const_iterator begin() const { return members.begin(); }
        const_iterator end() const { return members.end(); }
        const std::vector<Member>& Members() const { return members; }
        void Reserve(std::size_t count) { members.reserve(count); }

        // The compact JSON text of the object; none when a value cannot be written.
        std::optional<std::string> ToString() const;

    private:
        friend struct JsonObjectBuilder;
        static constexpr std::size_t IndexThreshold = 16;

        int Find(std::string_view key) const;
        std::size_t HashOf(std::string_view key) const;
        bool KeysEqual(std::string_view a, std::string_view b) const;
        void BuildIndex() const;
        void IndexMember(std::size_t position) const;

        std::vector<Member> members;
        JsonKeyComparison comparison = JsonKeyComparison::Ordinal;
        // Open-addressed table of member positions + 1 (0 = empty slot), built once the object passes
        // IndexThreshold members; its size is a power of two at least twice the member count.
        mutable std::vector<std::uint32_t> index;
    };

    // A JSON array: a growable list of values.
    class JsonArray
    {
    public:
        using const_iterator = std::vector<JsonValue>::const_iterator;
        using iterator = std::vector<JsonValue>::iterator;

        JsonArray() = default;
        explicit JsonArray(std::size_t capacity) { items.reserve(capacity); }
        JsonArray(std::initializer_list<JsonValue> values) : items(values) {}

        void Add(JsonValue value) { items.push_back(std::move(value)); }
        int Count() const { return static_cast<int>(items.size()); }
        // A position outside the list is an argument-out-of-range error.
        const JsonValue& operator[](int index) const;
        JsonValue& operator[](int index);
        void Clear() { items.clear(); }

        const_iterator begin() const { return items.begin(); }
        const_iterator end() const { return items.end(); }
        iterator begin() { return items.begin(); }
        iterator end() { return items.end(); }
        const std::vector<JsonValue>& Items() const { return items; }

        // The compact JSON text of the array; the empty text when a value cannot be written.
        std::string ToString() const;

    private:
        std::vector<JsonValue> items;
    };

    inline JsonValue::JsonValue(std::shared_ptr<JsonObject> value)
    {
        if (value)
            data = std::move(value);
        else
            data = nullptr;
    }

    inline JsonValue::JsonValue(std::shared_ptr<JsonArray> value)
    {
        if (value)
            data = std::move(value);
        else
            data = nullptr;
    }

    inline JsonValue::JsonValue(JsonObjectRef value)
    {
        if (value.Object)
            data = std::move(value);
        else
            data = nullptr;
    }
} // namespace Game
