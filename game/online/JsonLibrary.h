#pragma once

#include "engine/core/Exceptions.h"
#include "game/online/JsonValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Game
{
    class JsonSerializerStrategy;

    // A JSON text that could not be read.
    class JsonSerializationException : public Engine::Exception
    {
    public:
        explicit JsonSerializationException(const std::string& message) : Engine::Exception(message) {}
    };

    // The game's JSON reader and writer.
    //
    // The writer makes compact text (no white space outside strings). Texts escape only the quotation
    // mark, the reverse solidus, backspace, form feed, line feed, carriage return and tab; every
    // other character, control characters and non-ASCII ones included, is written as it is.
    // Non-finite floats cannot be written: the writer fails on them rather than make text that no
    // reader takes back.
    //
    // The reader is lenient: commas may be missing, doubled, leading or trailing in objects and
    // arrays; a repeated member keeps its last value; the characters after the first complete value
    // are ignored. Numbers without point or exponent become 64-bit integers (one outside that range
    // fails), the others 64-bit floats. Documents nested deeper than MaxDepth fail instead of
    // exhausting the stack.
    class JsonLibrary
    {
    public:
        // The deepest nesting of objects and arrays that the reader and the writer accept.
        static constexpr int MaxDepth = 512;

        // The compact text of the value, or none when some value in it cannot be written (a type the
        // strategy cannot map, a non-finite float, nesting deeper than MaxDepth).
        static std::optional<std::string> SerializeObject(const JsonValue& value, JsonSerializerStrategy& strategy);
        static std::optional<std::string> SerializeObject(const JsonValue& value);
        // Appends the value's text to the builder; false when it cannot be written (the builder then
        // holds a partial text).
        static bool SerializeValue(JsonSerializerStrategy& strategy, const JsonValue& value, std::string& builder);

        // The strategy used when a caller gives none: MemberMappingStrategy's shared default until
        // another is set (the setter does not take ownership; null restores the default).
        static JsonSerializerStrategy& CurrentStrategy();
        static void CurrentStrategy(JsonSerializerStrategy* strategy);

        // Reads the first JSON value of the text. False (and a null value) when the text holds none;
        // `error` then gets a description with the byte position.
        static bool TryDeserializeObject(std::string_view text, JsonValue& value, std::string* error = nullptr);
        // A null text succeeds with a null value.
        static bool TryDeserializeObject(const std::string* text, JsonValue& value, std::string* error = nullptr);
        // As TryDeserializeObject; a text that does not read is a JsonSerializationException.
        static JsonValue DeserializeObject(std::string_view text);

        // Reads the text and converts the value to the target type through the strategy (the current
        // one when none is given). A target of the parsed value's own kind (JsonObject, JsonArray,
        // text, 64-bit integer or float, boolean) or JsonValue takes the value as it came.
        static JsonValue DeserializeObject(std::string_view text, Engine::Type targetType, JsonSerializerStrategy* strategy = nullptr);

        // Turns the escapes \" \\ \t \b \n \r into their characters and drops the reverse solidus of
        // any other escape. An escape in the last two characters of the text is not decoded: its
        // reverse solidus is dropped.
        static std::string DecodeEscapes(std::string_view text);
        // The character that the reader's escape letter stands for (\" \\ \/ \b \f \n \r \t), or 0 for
        // any other letter.
        static char UnescapeLetter(char letter);
    };
} // namespace Game
