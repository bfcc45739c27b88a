/*
 * Turns a tree of JsonValue into JSON text, and holds the parts of reading that choose a target
 * type and decode escapes. Writing goes from SerializeObject through SerializeValue to a Writer,
 * which calls itself for nested values and appends to one shared string. Objects it has no form
 * for are converted by a strategy, and the result is written in their place. A value that cannot
 * be written makes the call return false, and that false travels up through all the levels. The
 * process-wide strategy is used by the calls that are given none.
 */
#include "game/online/JsonLibrary.h"

#include "game/online/MemberMappingStrategy.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>

namespace Game
{
    namespace
    {
        // The letter written after a reverse solidus for the characters below 93 that need one; zero
        // for the others.
        constexpr std::array<char, 93> BuildEscapeTable()
        {
            // The reverse solidus has code 92, the highest here, which is why 93 entries are
            // enough.
            std::array<char, 93> table{};
            table['"'] = '"';
            table['\\'] = '\\';
            table['\b'] = 'b';
            table['\f'] = 'f';
            table['\n'] = 'n';
            table['\r'] = 'r';
            table['\t'] = 't';
            return table;
        }

        constexpr std::array<char, 93> EscapeTable = BuildEscapeTable();
        // The same seven characters as in the table, used for a quick search in String. The two
        // must be kept in step: a character found only in the table would be written bare whenever
        // the text held none of the others.
        constexpr std::string_view EscapeCharacters("\"\\\b\f\n\r\t", 7);

        // Null stands for the default strategy. The pointer owns nothing, so a strategy set here
        // has to outlive its use.
        std::atomic<JsonSerializerStrategy*> currentStrategy{nullptr};

        // Writes one value and everything below it to the end of the builder. It keeps references
        // to the strategy and the builder, so both must outlive it. After a false result the
        // builder holds unfinished text, such as an opening brace with no closing one.
        class Writer
        {
        public:
            explicit Writer(JsonSerializerStrategy& strategy, std::string& builder) : strategy(strategy), builder(builder) {}

            // The gate for every nested value, container items and converted objects included, so
            // that the depth count holds for all of them. In [[1]] the outer array is entered at
            // depth 0, the inner one at 1 and the number at 2. The limit also ends values that
            // contain themselves and strategies that keep returning another object: they fail
            // instead of exhausting the stack.
            bool Value(const JsonValue& value)
            {
                if (depth >= JsonLibrary::MaxDepth)
                    return false;
                ++depth;
                bool result = ValueAtDepth(value);
                --depth;
                return result;
            }

        private:
            bool ValueAtDepth(const JsonValue& value)
            {
                // There is no default case, so a kind outside the listed ones falls through to the
                // false at the end.
                switch (value.Kind())
                {
                case JsonKind::Text:
                    String(*value.TryGet<std::string>());
                    return true;
                case JsonKind::Object:
                    return Object(**value.TryGet<std::shared_ptr<JsonObject>>());
                case JsonKind::Array:
                    return Array(**value.TryGet<std::shared_ptr<JsonArray>>());
                case JsonKind::Integer:
                    return Integer(*value.TryGet<std::int64_t>());
                case JsonKind::UInt64:
                    return Integer(*value.TryGet<std::uint64_t>());
                case JsonKind::Int32:
                    return Integer(*value.TryGet<std::int32_t>());
                case JsonKind::UInt32:
                    return Integer(*value.TryGet<std::uint32_t>());
                case JsonKind::Decimal:
                    builder += value.TryGet<JsonDecimal>()->ToString();
                    return true;
                // Kept apart from the double so that the shortest digits are chosen for a float:
                // 0.1f is written as 0.1, whereas widened to double it would become
                // 0.10000000149011612.
                case JsonKind::Single:
                    return Float(*value.TryGet<float>());
                case JsonKind::Float:
                // The small integers fit a double exactly and come out without a decimal point, so
                // a byte of 5 is written as 5.
                case JsonKind::SByte:
                case JsonKind::Byte:
                case JsonKind::Int16:
                case JsonKind::UInt16:
                    return Float(value.ToDouble());
                case JsonKind::Boolean:
                    builder += *value.TryGet<bool>() ? "true" : "false";
                    return true;
                case JsonKind::Null:
                    builder += "null";
                    return true;
                case JsonKind::Other:
                    return Other(*value.TryGet<JsonObjectRef>());
                }
                return false;
            }

            bool Object(const JsonObject& object)
            {
                builder += '{';
                bool first = true;
                for (const auto& [key, member] : object)
                {
                    if (!first)
                        builder += ',';
                    first = false;
                    String(key);
                    builder += ':';
                    // Stops at the first member that cannot be written and leaves the brace open;
                    // the caller has to discard the text.
                    if (!Value(member))
                        return false;
                }
                builder += '}';
                return true;
            }

            bool Array(const JsonArray& array)
            {
                builder += '[';
                bool first = true;
                for (const auto& item : array)
                {
                    if (!first)
                        builder += ',';
                    first = false;
                    if (!Value(item))
                        return false;
                }
                builder += ']';
                return true;
            }

            // Registered containers are written like objects (text-keyed dictionaries) and arrays
            // (sequences); every other object goes to the strategy.
            bool Other(const JsonObjectRef& ref)
            {
                // The type stored with the reference decides the form, so a registered container
                // does not reach the strategy.
                if (const JsonContainerInfo* container = JsonReflection::ContainerOf(ref.ObjectType))
                {
                    bool ok = true;
                    bool first = true;
                    switch (container->Kind)
                    {
                    case JsonContainerKind::Dictionary:
                        // JSON names must be text, so a dictionary with other keys fails before
                        // anything of it is written.
                        if (!container->TextKeys)
                            return false;
                        builder += '{';
                        // The outcome is kept in ok as well as returned to the walk, because the
                        // closing brace and the result of this case depend on it after the walk is
                        // over.
                        container->ForEachMember(ref.Object.get(),
                                                 [&](const std::string& key, const JsonValue& member)
                                                 {
                                                     if (!first)
                                                         builder += ',';
                                                     first = false;
                                                     String(key);
                                                     builder += ':';
                                                     ok = Value(member);
                                                     return ok;
                                                 });
                        if (ok)
                            builder += '}';
                        return ok;
                    case JsonContainerKind::Array:
                        builder += '[';
                        container->ForEach(ref.Object.get(),
                                           [&](const JsonValue& item)
                                           {
                                               if (!first)
                                                   builder += ',';
                                               first = false;
                                               ok = Value(item);
                                               return ok;
                                           });
                        if (ok)
                            builder += ']';
                        return ok;
                    case JsonContainerKind::Nullable:
                        // Adds no brackets of its own: what is inside is written in its place,
                        // though it takes one more level of depth.
                        return Value(container->Unwrap(ref.Object.get()));
                    }
                }
                JsonValue converted;
                // The converted value goes back through Value, so the strategy may return an
                // object, an array or a plain value, and even another object that needs converting
                // in turn.
                if (!strategy.TrySerializeNonPrimitiveObject(JsonValue(ref), converted))
                    return false;
                return Value(converted);
            }

            template <typename T> bool Integer(T value)
            {
                // The longest 64-bit integers take 20 characters, sign included, so the conversion
                // cannot run out of room. It writes no terminating zero, hence the append up to
                // result.ptr.
                char buffer[24];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
                builder.append(buffer, result.ptr);
                return true;
            }

            // The shortest text that reads back to the same value ("1500", "0.1", "1e+22"). A whole
            // value beyond the 64-bit integers keeps an exponent: as bare digits it would read back as
            // an integer, which the reader refuses there.
            template <typename T> bool Float(T value)
            {
                // JSON has no form for infinity or NaN, so one such number makes the whole
                // serialization fail.
                if (!std::isfinite(value))
                    return false;
                char buffer[32];
                auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
                // The bound is 2 to the power 63. That value is first written as
                // 9223372036854775808, with neither point nor exponent, and so is redone as
                // 9.223372036854776e+18. A text that already has a point or an exponent, such as
                // 1e+22, is left alone. The absolute value is tested, so negative numbers follow
                // the same rule.
                if (std::fabs(static_cast<double>(value)) >= 9223372036854775808.0 &&
                    std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)).find_first_of(".eE") ==
                        std::string_view::npos)
                    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
                builder.append(buffer, result.ptr);
                return true;
            }

            void String(std::string_view text)
            {
                builder += '"';
                // Text with nothing to escape, names included, is copied in one go.
                if (text.find_first_of(EscapeCharacters) == std::string_view::npos)
                    builder += text;
                else
                {
                    // Copies the stretches between escapes whole. For a"bc the quote at index 1
                    // first sends out "a", then the escape, and runStart becomes 2; the append
                    // after the loop adds "bc". Without that last append the text after the final
                    // escape would be lost.
                    std::size_t runStart = 0;
                    for (std::size_t i = 0; i < text.size(); ++i)
                    {
                        auto code = static_cast<unsigned char>(text[i]);
                        // The size test comes first because it guards the table: codes from 93 up,
                        // all UTF-8 bytes of multi-byte characters among them, have no entry and
                        // stay in the run.
                        if (code < EscapeTable.size() && EscapeTable[code] != 0)
                        {
                            builder.append(text, runStart, i - runStart);
                            builder += '\\';
                            builder += EscapeTable[code];
                            runStart = i + 1;
                        }
                    }
                    builder.append(text, runStart, text.size() - runStart);
                }
                builder += '"';
            }

            JsonSerializerStrategy& strategy;
            std::string& builder;
            int depth = 0;
        };
    } // namespace

    // Appends to what the builder already holds and does not take anything back on failure, so a
    // caller that goes on using the builder must remember its earlier length.
    bool JsonLibrary::SerializeValue(JsonSerializerStrategy& strategy, const JsonValue& value, std::string& builder)
    {
        Writer writer(strategy, builder);
        return writer.Value(value);
    }

    std::optional<std::string> JsonLibrary::SerializeObject(const JsonValue& value, JsonSerializerStrategy& strategy)
    {
        std::string builder;
        // Room for a typical small document, to spare repeated growth; longer text still fits, as
        // the string grows.
        builder.reserve(2000);
        // The unfinished text is dropped with the local string, so a caller gets complete JSON or
        // nothing.
        if (!SerializeValue(strategy, value, builder))
            return std::nullopt;
        return builder;
    }

    std::optional<std::string> JsonLibrary::SerializeObject(const JsonValue& value)
    {
        return SerializeObject(value, CurrentStrategy());
    }

    JsonSerializerStrategy& JsonLibrary::CurrentStrategy()
    {
        // The acquire here pairs with the release in the setter: a thread that sees the new
        // pointer also sees the strategy as it was built before being set.
        if (JsonSerializerStrategy* strategy = currentStrategy.load(std::memory_order_acquire))
            return *strategy;
        return MemberMappingStrategy::Default();
    }

    // Passing null brings the default strategy back. The strategy replaced is not deleted, and
    // calls already holding a reference to it go on using it.
    void JsonLibrary::CurrentStrategy(JsonSerializerStrategy* strategy)
    {
        currentStrategy.store(strategy, std::memory_order_release);
    }

    JsonValue JsonLibrary::DeserializeObject(std::string_view text, Engine::Type targetType, JsonSerializerStrategy* strategy)
    {
        // Parsing comes first whatever the target is; with no target type the parsed tree is the
        // result.
        JsonValue parsed = DeserializeObject(text);
        if (!targetType)
            return parsed;
        // A parsed value that already fits the target is returned without conversion, for example
        // text when the target is the text type. A parsed null skips this test, even for the any
        // type, so the strategy decides what null means for the target.
        if (!parsed.IsNull())
        {
            Engine::Type own = JsonReflection::TypeOfValue(parsed);
            if (targetType == JsonReflection::AnyType() || (own && own->IsAssignableTo(targetType)))
                return parsed;
        }
        // A strategy passed in goes before the process-wide one, which is looked up only when none
        // was given.
        return (strategy ? *strategy : CurrentStrategy()).DeserializeObject(parsed, targetType);
    }

    // Zero means that the letter has no single-character meaning, as with 'u'. It cannot be
    // mistaken for a result, since none of the listed escapes stands for the zero character.
    char JsonLibrary::UnescapeLetter(char letter)
    {
        switch (letter)
        {
        case '"':
        case '\\':
        case '/':
            return letter;
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return 0;
        }
    }

    std::string JsonLibrary::DecodeEscapes(std::string_view text)
    {
        std::string result;
        // An escape never yields more characters than it takes, so the length of the input is
        // enough.
        result.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            char c = text[i];
            if (c != '\\')
            {
                result += c;
                continue;
            }
            if (i + 2 < text.size())
            {
                // The form feed and solidus escapes are not decoded here: the letter is kept.
                char next = text[++i];
                char decoded = next == 'f' || next == '/' ? 0 : UnescapeLetter(next);
                result += decoded ? decoded : next;
            }
            else if (i + 1 < text.size())
                result += text[++i];
        }
        return result;
    }
} // namespace Game
