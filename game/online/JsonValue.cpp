#include "game/online/JsonValue.h"

#include "engine/core/Exceptions.h"
#include "game/online/JsonLibrary.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace Game
{
    // Writes the units as digits and sets the point `Scale` places from the right, keeping
    // trailing zeros: 1500 units at scale 2 give 15.00, and -5 units give -0.05.
    std::string JsonDecimal::ToString() const
    {
        __int128 units = Units();
        bool negative = units < 0;
        // Adding 1 before the negation and again after it avoids overflow for the smallest 128-bit
        // integer, whose positive value the signed type cannot hold.
        unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-(units + 1)) + 1u
                                               : static_cast<unsigned __int128>(units);
        std::string digits;
        // The digits come out lowest first. The loop body runs at least once, so zero gives one
        // digit.
        do
        {
            digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10u)));
            magnitude /= 10u;
        } while (magnitude != 0u);
        // Pads until there is one digit more than the scale, so that one stands before the point:
        // for 5 at scale 2 the reversed digits grow from "5" to "500", which turns into "005" and
        // then "0.05".
        while (digits.size() <= Scale)
            digits.push_back('0');
        std::reverse(digits.begin(), digits.end());
        if (Scale > 0)
            digits.insert(digits.end() - Scale, '.');
        return negative ? "-" + digits : digits;
    }

    namespace
    {
        // Being [[noreturn]], it lets the As methods end with this call and no return value.
        [[noreturn]] void ThrowKind(const char* wanted)
        {
            throw Engine::InvalidCastException(std::string("The JSON value is not ") + wanted);
        }
    } // namespace

    bool JsonValue::IsNumber() const
    {
        switch (Kind())
        {
        case JsonKind::Integer:
        case JsonKind::Float:
        case JsonKind::SByte:
        case JsonKind::Byte:
        case JsonKind::Int16:
        case JsonKind::UInt16:
        case JsonKind::Int32:
        case JsonKind::UInt32:
        case JsonKind::UInt64:
        case JsonKind::Single:
        case JsonKind::Decimal:
            return true;
        default:
            return false;
        }
    }

    bool JsonValue::AsBoolean() const
    {
        if (auto value = TryGet<bool>())
            return *value;
        ThrowKind("a boolean");
    }

    // The result refers to the text inside this value, so it must not be used after the value is
    // changed or destroyed.
    const std::string& JsonValue::AsText() const
    {
        if (auto value = TryGet<std::string>())
            return *value;
        ThrowKind("a text");
    }

    std::int64_t JsonValue::AsInt64() const
    {
        if (auto value = TryGet<std::int64_t>())
            return *value;
        ThrowKind("a 64-bit integer");
    }

    double JsonValue::AsDouble() const
    {
        if (auto value = TryGet<double>())
            return *value;
        ThrowKind("a 64-bit float");
    }

    const std::shared_ptr<JsonObject>& JsonValue::AsObject() const
    {
        if (auto value = TryGet<std::shared_ptr<JsonObject>>())
            return *value;
        ThrowKind("an object");
    }

    const std::shared_ptr<JsonArray>& JsonValue::AsArray() const
    {
        if (auto value = TryGet<std::shared_ptr<JsonArray>>())
            return *value;
        ThrowKind("an array");
    }

    const JsonObjectRef& JsonValue::AsObjectRef() const
    {
        if (auto value = TryGet<JsonObjectRef>())
            return *value;
        ThrowKind("an object of a registered type");
    }

    // Converts any number kind. Integers beyond 2^53 may be rounded, as a double cannot hold them
    // all exactly.
    double JsonValue::ToDouble() const
    {
        return std::visit(
            [](const auto& value) -> double
            {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, JsonDecimal>)
                {
                    // Divides by ten once per decimal place: 12345 units at scale 2 become 1234.5
                    // and then 123.45.
                    double result = static_cast<double>(value.Units());
                    for (int i = 0; i < value.Scale; ++i)
                        result /= 10.0;
                    // bool is an arithmetic type in C++, so it has to be excluded by name to reach
                    // the throwing branch.
                    return result;
                }
                else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                    return static_cast<double>(value);
                else
                    ThrowKind("a number");
            },
            data);
    }

    // Compares contents, recursively for objects and arrays. The kinds must match, so the integer
    // 1 differs from the float 1.0.
    bool operator==(const JsonValue& a, const JsonValue& b)
    {
        if (a.data.index() != b.data.index())
            return false;
        if (auto objectA = a.TryGet<std::shared_ptr<JsonObject>>())
        {
            const auto& objectB = *b.TryGet<std::shared_ptr<JsonObject>>();
            // The same shared object is equal without a look at its members.
            if (*objectA == objectB)
                return true;
            if ((*objectA)->Count() != objectB->Count())
                return false;
            // Members are compared pairwise in insertion order, and names byte for byte whatever
            // key comparison the objects use: {"a":1,"b":2} differs from {"b":2,"a":1}. The equal
            // counts checked above keep itB within its object.
            auto itB = objectB->begin();
            for (const auto& member : **objectA)
            {
                if (member.first != itB->first || !(member.second == itB->second))
                    return false;
                ++itB;
            }
            return true;
        }
        if (auto arrayA = a.TryGet<std::shared_ptr<JsonArray>>())
        {
            const auto& arrayB = *b.TryGet<std::shared_ptr<JsonArray>>();
            return *arrayA == arrayB || (*arrayA)->Items() == arrayB->Items();
        }
        return a.data == b.data;
    }

    // Stricter than operator==: two objects or arrays are the same only if both values share one
    // instance, even when their contents match. Other kinds compare by content.
    bool JsonValue::IsSameAs(const JsonValue& other) const
    {
        if (data.index() != other.data.index())
            return false;
        if (auto object = TryGet<std::shared_ptr<JsonObject>>())
            return *object == *other.TryGet<std::shared_ptr<JsonObject>>();
        if (auto array = TryGet<std::shared_ptr<JsonArray>>())
            return *array == *other.TryGet<std::shared_ptr<JsonArray>>();
        return data == other.data;
    }

    // ---- JsonObject

    namespace
    {
        // Changes A to Z only. Bytes of non-ASCII characters pass unchanged, so such letters still
        // differ by case in a case-insensitive object.
        char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    } // namespace

    // A position past the end throws, but a negative one, such as the -1 that Find gives for a
    // missing key, yields a null value. The result is a copy.
    JsonValue JsonObject::At(int index) const
    {
        if (index >= Count())
            throw Engine::IndexOutOfRangeException("The member position is past the last member");
        if (index < 0)
            return JsonValue();
        return members[static_cast<std::size_t>(index)].second;
    }

    // Must agree with KeysEqual: keys that compare equal need equal hashes, or a lookup would
    // start at the wrong slot and miss the member. That is why the case-insensitive branch hashes
    // lower-cased bytes.
    std::size_t JsonObject::HashOf(std::string_view key) const
    {
        if (comparison == JsonKeyComparison::Ordinal)
            return std::hash<std::string_view>()(key);
        // FNV-1a over the lower-cased bytes.
        std::size_t hash = 1469598103934665603ull;
        for (char c : key)
        {
            hash ^= static_cast<unsigned char>(LowerAscii(c));
            hash *= 1099511628211ull;
        }
        return hash;
    }

    bool JsonObject::KeysEqual(std::string_view a, std::string_view b) const
    {
        if (comparison == JsonKeyComparison::Ordinal)
            return a == b;
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
    }

    // Fills a fresh table with a power-of-two size, so that a mask can replace the modulo, and at
    // least twice as many slots as members, so that each probe meets a free slot and ends. For 20
    // members the doubled count 40 is rounded up to 64.
    void JsonObject::BuildIndex() const
    {
        std::size_t size = std::bit_ceil(std::max<std::size_t>(members.size() * 2, 16));
        index.assign(size, 0);
        for (std::size_t i = 0; i < members.size(); ++i)
            IndexMember(i);
    }

    // Takes the first free slot from the key's hash onward, wrapping at the end of the table. A
    // slot stores the position plus one because 0 marks a free slot. The table must have a free
    // slot, or the loop would not end.
    void JsonObject::IndexMember(std::size_t position) const
    {
        std::size_t mask = index.size() - 1;
        std::size_t slot = HashOf(members[position].first) & mask;
        while (index[slot] != 0)
            slot = (slot + 1) & mask;
        index[slot] = static_cast<std::uint32_t>(position + 1);
    }

    // Gives the member's position or -1. Up to IndexThreshold members are scanned and the index is
    // not consulted.
    int JsonObject::Find(std::string_view key) const
    {
        if (members.size() <= IndexThreshold)
        {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (KeysEqual(members[i].first, key))
                    return static_cast<int>(i);
            return -1;
        }
        // The index is built on demand, so even this const lookup may write it.
        if (index.empty())
            BuildIndex();
        std::size_t mask = index.size() - 1;
        // Different keys can share a run of slots, so the key itself is compared at each step; a
        // free slot proves that the key is absent.
        for (std::size_t slot = HashOf(key) & mask; index[slot] != 0; slot = (slot + 1) & mask)
        {
            std::size_t position = index[slot] - 1;
            if (KeysEqual(members[position].first, key))
                return static_cast<int>(position);
        }
        return -1;
    }

    void JsonObject::Add(std::string key, JsonValue value)
    {
        if (Find(key) >= 0)
            throw Engine::ArgumentException("An object member with the same key has already been added");
        members.emplace_back(std::move(key), std::move(value));
        if (members.size() > IndexThreshold)
        {
            // Keeps the table at most half full: with 64 slots the 32nd member is just entered,
            // and the 33rd makes the rebuild choose 128 slots. An empty index is built in full, as
            // the earlier members are not in it yet.
            if (index.empty() || members.size() * 2 > index.size())
                BuildIndex();
            else
                IndexMember(members.size() - 1);
        }
    }

    // An existing member keeps its place and the spelling of its key; only the value changes, so
    // the index stays valid.
    void JsonObject::Set(std::string_view key, JsonValue value)
    {
        int position = Find(key);
        if (position >= 0)
            members[static_cast<std::size_t>(position)].second = std::move(value);
        else
            Add(std::string(key), std::move(value));
    }

    std::vector<std::string> JsonObject::Keys() const
    {
        std::vector<std::string> keys;
        keys.reserve(members.size());
        for (const auto& member : members)
            keys.push_back(member.first);
        return keys;
    }

    std::vector<JsonValue> JsonObject::Values() const
    {
        std::vector<JsonValue> values;
        values.reserve(members.size());
        for (const auto& member : members)
            values.push_back(member.second);
        return values;
    }

    // Keeps the order of the remaining members.
    bool JsonObject::Remove(std::string_view key)
    {
        int position = Find(key);
        if (position < 0)
            return false;
        members.erase(members.begin() + position);
        // Every later member has moved down by one, so the stored positions are wrong. The index
        // is cleared even if the object is now small: otherwise Add would later enter a new member
        // into the outdated table.
        index.clear();
        if (members.size() > IndexThreshold)
            BuildIndex();
        return true;
    }

    // For a missing key `value` becomes null; as a present member may also hold null, only the
    // result tells the two apart.
    bool JsonObject::TryGetValue(std::string_view key, JsonValue& value) const
    {
        int position = Find(key);
        if (position < 0)
        {
            value = JsonValue();
            return false;
        }
        value = members[static_cast<std::size_t>(position)].second;
        return true;
    }

    // The reference points into the member vector; adding or removing members can invalidate it.
    const JsonValue& JsonObject::Get(std::string_view key) const
    {
        int position = Find(key);
        if (position < 0)
            throw Engine::KeyNotFoundException("The object has no member of the given key");
        return members[static_cast<std::size_t>(position)].second;
    }

    void JsonObject::Clear()
    {
        members.clear();
        index.clear();
    }

    // The key follows the object's key comparison, and the value must satisfy IsSameAs, so an
    // equal but separate nested object does not count.
    bool JsonObject::Contains(const Member& member) const
    {
        int position = Find(member.first);
        return position >= 0 && members[static_cast<std::size_t>(position)].second.IsSameAs(member.second);
    }

    void JsonObject::CopyTo(Member* array, std::size_t arrayLength, int start) const
    {
        if (!array)
            throw Engine::ArgumentNullException("The target array is null");
        // The sign is tested before the cast, which would turn a negative start into a huge
        // number. A start equal to the length passes when there are no members to copy.
        if (start < 0 || static_cast<std::size_t>(start) + members.size() > arrayLength)
            throw Engine::IndexOutOfRangeException("The target array is too short for the members");
        std::copy(members.begin(), members.end(), array + start);
    }

    // Gives no text when a value inside cannot be written, such as a non-finite float.
    std::optional<std::string> JsonObject::ToString() const
    {
        // The writer takes values; this object is lent to it without a copy.
        std::shared_ptr<JsonObject> self(std::shared_ptr<JsonObject>(), const_cast<JsonObject*>(this));
        // `self` has no owner behind it, so its release does not delete this object; it must not
        // be kept beyond the call.
        return JsonLibrary::SerializeObject(JsonValue(self));
    }

    // ---- JsonArray

    const JsonValue& JsonArray::operator[](int index) const
    {
        if (index < 0 || index >= Count())
            throw Engine::ArgumentOutOfRangeException("The position is outside the array");
        return items[static_cast<std::size_t>(index)];
    }

    // Replaces existing items only; the position just past the end throws and does not extend the
    // array.
    JsonValue& JsonArray::operator[](int index)
    {
        if (index < 0 || index >= Count())
            throw Engine::ArgumentOutOfRangeException("The position is outside the array");
        return items[static_cast<std::size_t>(index)];
    }

    // Unlike JsonObject::ToString, an array that cannot be written gives an empty string, which no
    // written array can be, since even an empty one has its brackets.
    std::string JsonArray::ToString() const
    {
        std::shared_ptr<JsonArray> self(std::shared_ptr<JsonArray>(), const_cast<JsonArray*>(this));
        return JsonLibrary::SerializeObject(JsonValue(self)).value_or(std::string());
    }
} // namespace Game
