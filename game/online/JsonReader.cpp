// The reader of JsonLibrary: a tokenizer and a recursive-descent parser over the text's bytes (UTF-8).

#include "game/online/JsonLibrary.h"

#include "engine/serialization/TextForms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Game
{
    // Hands the reader's gathered members to an object: the names are known to be distinct.
    struct JsonObjectBuilder
    {
        // Moves the entries of `members` from index `from` onward to the end of the object and
        // cuts the shared vector back to `from`, so the entries of enclosing objects below that
        // index stay untouched. It skips the duplicate check that JsonObject::Add makes, so the
        // caller must have ruled out repeated names.
        static void Adopt(JsonObject& object, std::vector<JsonObject::Member>& members, std::size_t from)
        {
            object.members.reserve(object.members.size() + members.size() - from);
            for (std::size_t i = from; i < members.size(); ++i)
                object.members.push_back(std::move(members[i]));
            // The moved-out entries are empty leftovers; cutting them off returns the shared stack
            // to the level of the enclosing object.
            members.resize(from);
            // Pushing straight into the vector bypasses the index upkeep in Add, so a big object
            // gets its index built here in one go.
            if (object.members.size() > JsonObject::IndexThreshold)
                object.BuildIndex();
        }
    };

    namespace
    {
        // None stands for two cases: the end of the text, and a character that starts no token.
        // String and Number say only that the first character fits; the matching Parse method
        // reads the rest and may still fail.
        enum class JsonToken
        {
            None = 0,
            CurlyOpen = 1,
            CurlyClose = 2,
            SquareOpen = 3,
            SquareClose = 4,
            Colon = 5,
            Comma = 6,
            String = 7,
            Number = 8,
            True = 9,
            False = 10,
            Null = 11,
        };

        bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        // Accepts more than a valid number holds, so that ParseNumber takes a whole run and judges
        // it as one. As commas may be missing, [1 2] has two items, but [1-2] is one run that
        // fails instead of reading as 1 and -2.
        bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'; }

        // White space that a \u escape may carry around its hexadecimal digits.
        bool IsPaddingSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

        // Reads one value from one text and is then finished. The methods share `position` and the
        // two gathering stacks, and call each other recursively through ParseValue. A failure is
        // kept in `success`: the failing method returns a null value, and the callers must test
        // Success() or `success`, because a JSON null looks the same.
        class Parser
        {
        public:
            explicit Parser(std::string_view text) : text(text) {}

            // Looks ahead without consuming, because ParseString, ParseObject and ParseArray take
            // their own opening character and ParseNumber needs its first digit or sign. The words
            // true, false and null are complete tokens, so NextToken consumes them whole. Commas
            // are skipped between items and members but not here: {"a":,1} fails at the comma.
            JsonValue ParseValue()
            {
                switch (LookAhead())
                {
                case JsonToken::String:
                    return ParseString();
                case JsonToken::Number:
                    return ParseNumber();
                case JsonToken::CurlyOpen:
                    return ParseObject();
                case JsonToken::SquareOpen:
                    return ParseArray();
                case JsonToken::True:
                    NextToken();
                    return JsonValue(true);
                case JsonToken::False:
                    NextToken();
                    return JsonValue(false);
                case JsonToken::Null:
                    NextToken();
                    return JsonValue();
                default:
                    return Fail(position < text.size() ? "no value starts here" : "the text ends where a value should start");
                }
            }

            bool Success() const { return success; }
            const char* Error() const { return error; }
            std::size_t ErrorPosition() const { return errorPosition; }

        private:
            // Records the first failure only, so a later one cannot overwrite the message and
            // position of the real cause. The null result lets a parsing method end with `return
            // Fail(...)`.
            JsonValue Fail(const char* message)
            {
                if (success)
                {
                    success = false;
                    error = message;
                    errorPosition = position;
                }
                return JsonValue();
            }

            void SkipWhiteSpace()
            {
                while (position < text.size() && IsWhiteSpace(text[position]))
                    ++position;
            }

            // Consumes white space and one token. For a string that is just the opening quotation
            // mark and for a number just its first character, so those two kinds are looked at
            // with LookAhead and then read from their start by ParseString and ParseNumber.
            JsonToken NextToken()
            {
                SkipWhiteSpace();
                if (position == text.size())
                    return JsonToken::None;
                char c = text[position++];
                switch (c)
                {
                case '{':
                    return JsonToken::CurlyOpen;
                case '}':
                    return JsonToken::CurlyClose;
                case '[':
                    return JsonToken::SquareOpen;
                case ']':
                    return JsonToken::SquareClose;
                case ',':
                    return JsonToken::Comma;
                case '"':
                    return JsonToken::String;
                case ':':
                    return JsonToken::Colon;
                case '-':
                    return JsonToken::Number;
                default:
                    if (c >= '0' && c <= '9')
                        return JsonToken::Number;
                    break;
                }
                // The character is no token by itself; stepping back lets the word comparison
                // start with it, and leaves the position on it when no word matches.
                --position;
                std::string_view rest = text.substr(position);
                // The words are matched as prefixes, with no check of what follows. In [nullx] the
                // null is taken and the x then fails as the next item.
                if (rest.starts_with("false"))
                {
                    position += 5;
                    return JsonToken::False;
                }
                if (rest.starts_with("true"))
                {
                    position += 4;
                    return JsonToken::True;
                }
                if (rest.starts_with("null"))
                {
                    position += 4;
                    return JsonToken::Null;
                }
                return JsonToken::None;
            }

            // Restores the position from before the white space, not just from before the token. A
            // failure reported after a look-ahead therefore points there: [1, x] fails at byte 3,
            // the space, and not at byte 4.
            JsonToken LookAhead()
            {
                std::size_t saved = position;
                JsonToken token = NextToken();
                position = saved;
                return token;
            }

            // Counts one more open container. The outermost one has depth 1, so 512 nested
            // containers pass and the 513th fails before any of its content is read. The closing
            // branches of ParseObject and ParseArray take the level back.
            bool Enter()
            {
                if (++depth > JsonLibrary::MaxDepth)
                {
                    Fail("objects and arrays are nested too deeply");
                    return false;
                }
                return true;
            }

            // Members and items are gathered on one stack shared by all levels, and each container
            // is made at its final size once it is complete.
            JsonValue ParseObject()
            {
                if (!Enter())
                    return JsonValue();
                NextToken();
                // The members of this object are those from `base` upward; the ones below belong
                // to enclosing objects. An index is kept rather than an iterator because nested
                // objects push to the same vector and may make it reallocate.
                std::size_t base = members.size();
                // Stays null for small objects. Once set, it holds all members of this object, and
                // the shared stack has none above `base`.
                std::shared_ptr<JsonObject> large;
                while (true)
                {
                    switch (LookAhead())
                    {
                    case JsonToken::None:
                        members.resize(base);
                        return Fail(position < text.size() ? "an object member cannot start here" : "the text ends inside an object");
                    case JsonToken::Comma:
                        NextToken();
                        continue;
                    case JsonToken::CurlyClose:
                    {
                        NextToken();
                        --depth;
                        auto object = large ? std::move(large) : std::make_shared<JsonObject>();
                        // With `large` in use nothing lies above `base` and no member moves;
                        // otherwise this hands over all of the object's members.
                        JsonObjectBuilder::Adopt(*object, members, base);
                        return JsonValue(std::move(object));
                    }
                    default:
                        break;
                    }
                    std::string name;
                    if (!ParseString(name))
                    {
                        members.resize(base);
                        return JsonValue();
                    }
                    if (NextToken() != JsonToken::Colon)
                    {
                        members.resize(base);
                        return Fail("a colon must follow the member name");
                    }
                    // The value is read before its member is pushed. Nested objects thus use the
                    // stack above this object's finished members and leave it at the same height,
                    // which keeps the members of one object next to each other.
                    JsonValue value = ParseValue();
                    if (!success)
                    {
                        members.resize(base);
                        return JsonValue();
                    }
                    // Set replaces the value of a repeated name or adds a new member, so the
                    // search below is not needed any more.
                    if (large)
                    {
                        large->Set(name, std::move(value));
                        continue;
                    }
                    // A repeated name keeps its last value.
                    bool replaced = false;
                    // Compares with this object's own members only, as an enclosing object may
                    // hold the same name. The replaced member keeps its first place:
                    // {"a":1,"b":2,"a":3} gives a=3, then b=2.
                    for (std::size_t i = base; i < members.size(); ++i)
                        if (members[i].first == name)
                        {
                            members[i].second = std::move(value);
                            replaced = true;
                            break;
                        }
                    if (replaced)
                        continue;
                    members.emplace_back(std::move(name), std::move(value));
                    // The linear search is bounded by this limit: the 33rd distinct member moves
                    // all 33 into `large`, and the following ones go through Set.
                    if (members.size() - base > LinearMemberLimit)
                    {
                        // Past this many members the object's own index finds repeated names.
                        large = std::make_shared<JsonObject>();
                        JsonObjectBuilder::Adopt(*large, members, base);
                    }
                }
            }

            // Works like ParseObject but on the `items` stack. Items of enclosing arrays lie below
            // `base`, and a nested array has removed its own items by the time its value is pushed
            // here.
            JsonValue ParseArray()
            {
                if (!Enter())
                    return JsonValue();
                NextToken();
                std::size_t base = items.size();
                while (true)
                {
                    switch (LookAhead())
                    {
                    case JsonToken::None:
                        items.resize(base);
                        return Fail(position < text.size() ? "an array item cannot start here" : "the text ends inside an array");
                    case JsonToken::Comma:
                        NextToken();
                        continue;
                    case JsonToken::SquareClose:
                    {
                        NextToken();
                        --depth;
                        auto array = std::make_shared<JsonArray>(items.size() - base);
                        // The items are moved out in reading order; the resize after the loop then
                        // drops the emptied entries and leaves those of enclosing arrays.
                        for (std::size_t i = base; i < items.size(); ++i)
                            array->Add(std::move(items[i]));
                        items.resize(base);
                        return JsonValue(std::move(array));
                    }
                    default:
                        break;
                    }
                    JsonValue value = ParseValue();
                    if (!success)
                    {
                        items.resize(base);
                        return JsonValue();
                    }
                    items.push_back(std::move(value));
                }
            }

            // Reads four characters as a hexadecimal number (white space around the digits allowed).
            bool ReadHex4(std::size_t at, std::uint32_t& code) const
            {
                // Takes exactly four characters, padding included: the four characters " 41 " are
                // trimmed to "41" and give 0x41, the letter A. Four characters of padding leave
                // nothing and fail.
                std::string_view digits = text.substr(at, 4);
                while (!digits.empty() && IsPaddingSpace(digits.front()))
                    digits.remove_prefix(1);
                while (!digits.empty() && IsPaddingSpace(digits.back()))
                    digits.remove_suffix(1);
                if (digits.empty())
                    return false;
                auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
                // All remaining characters must be digits. For "0x41" the conversion stops at the
                // x after reading 0, so the end pointer differs and the escape fails.
                return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
            }

            JsonValue ParseString()
            {
                std::string result;
                if (!ParseString(result))
                    return JsonValue();
                return JsonValue(std::move(result));
            }

            // Appends the decoded text to `result` and leaves the position after the closing
            // quotation mark. On failure `result` holds the part decoded so far, which the callers
            // drop.
            bool ParseString(std::string& result)
            {
                SkipWhiteSpace();
                // The opening quotation mark, or for a member name whatever character stands there
                // (a whole UTF-8 sequence).
                if (position < text.size() && static_cast<unsigned char>(text[position++]) >= 0xC0)
                    while (position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80)
                        ++position;
                const char* data = text.data();
                while (true)
                {
                    // Plain characters are copied as whole runs, byte for byte. This cannot split
                    // a character, since the bytes of a multi-byte UTF-8 sequence are all 0x80 or
                    // above and so never equal a quotation mark or a reverse solidus.
                    std::size_t runStart = position;
                    while (position < text.size() && data[position] != '"' && data[position] != '\\')
                        ++position;
                    result.append(data + runStart, position - runStart);
                    if (position == text.size())
                        return FailString("the text ends inside a string");
                    if (data[position++] == '"')
                        return true;
                    if (position == text.size())
                        return FailString("the text ends inside an escape");
                    char letter = data[position++];
                    // A result of 0 means "not a one-letter escape", which leaves u and the
                    // unknown letters to the switch below.
                    if (char decoded = JsonLibrary::UnescapeLetter(letter))
                    {
                        result += decoded;
                        continue;
                    }
                    switch (letter)
                    {
                    case 'u':
                    {
                        std::uint32_t code = 0;
                        // The position is never past the end here, so the unsigned subtraction
                        // cannot wrap.
                        if (text.size() - position < 4)
                            return FailString("a \\u escape needs four hexadecimal digits");
                        if (!ReadHex4(position, code))
                            return FailString("a \\u escape needs four hexadecimal digits");
                        position += 4;
                        if (code >= 0xD800 && code <= 0xDBFF)
                        {
                            std::uint32_t low = 0;
                            // The length test comes first: it guarantees the six characters of the
                            // second escape that the following tests and ReadHex4 look at.
                            if (text.size() - position < 6 || text[position] != '\\' || text[position + 1] != 'u' ||
                                !ReadHex4(position + 2, low) || low < 0xDC00 || low > 0xDFFF)
                                return FailString("a high surrogate escape must be followed by a low surrogate escape");
                            position += 6;
                            const char16_t pair[] = {static_cast<char16_t>(code), static_cast<char16_t>(low)};
                            result += Engine::TextForms::Utf16ToUtf8(std::u16string_view(pair, 2));
                        }
                        else if (code >= 0xDC00 && code <= 0xDFFF)
                            return FailString("a low surrogate escape has no high surrogate before it");
                        else
                        {
                            const char16_t unit = static_cast<char16_t>(code);
                            result += Engine::TextForms::Utf16ToUtf8(std::u16string_view(&unit, 1));
                        }
                        break;
                    }
                    default:
                        // An unknown escape letter is dropped with its reverse solidus.
                        break;
                    }
                }
            }

            // A point or an exponent decides the kind: 1000 becomes a 64-bit integer, 1e3 the
            // float 1000.0. Every failure is reported at the start of the number through FailAt.
            JsonValue ParseNumber()
            {
                SkipWhiteSpace();
                std::size_t start = position;
                while (position < text.size() && IsNumberCharacter(text[position]))
                    ++position;
                std::string_view token = text.substr(start, position - start);
                bool negative = false;
                // The sign is taken off first, because std::from_chars accepts no plus sign and
                // the integer branch reads an unsigned magnitude. A sign may also stand at the
                // end: 5- reads as -5.
                if (!token.empty() && (token.front() == '-' || token.front() == '+'))
                {
                    negative = token.front() == '-';
                    token.remove_prefix(1);
                }
                else if (!token.empty() && (token.back() == '-' || token.back() == '+'))
                {
                    negative = token.back() == '-';
                    token.remove_suffix(1);
                }
                // Rejects a lone sign and a second leading sign: -+5 becomes +5 above and fails
                // here.
                if (token.empty() || token.front() == '+' || token.front() == '-')
                    return FailAt(start, "not a number");
                const char* first = token.data();
                const char* last = first + token.size();
                if (token.find_first_of(".eE") != std::string_view::npos)
                {
                    double value = 0.0;
                    auto result = std::from_chars(first, last, value, std::chars_format::general);
                    // The whole run must be used up: for 1.2.3 the conversion stops at the second
                    // point.
                    if (result.ptr != last)
                        return FailAt(start, "not a number");
                    // std::from_chars reports the same error for too small and too large and
                    // leaves `value` unchanged, so std::strtod tells them apart: 1e-400 comes out
                    // as 0, 1e400 as infinity, which fails. It needs a terminated string, hence
                    // the copy of the token.
                    if (result.ec == std::errc::result_out_of_range)
                    {
                        // Too small rounds to zero (or a subnormal); too large cannot be held.
                        value = std::strtod(std::string(token).c_str(), nullptr);
                        if (std::isinf(value))
                            return FailAt(start, "the number is too large");
                    }
                    else if (result.ec != std::errc())
                        return FailAt(start, "not a number");
                    // Negating the float keeps the sign of zero, so -0.0 stays negative zero.
                    return JsonValue(negative ? -value : value);
                }
                std::uint64_t magnitude = 0;
                auto result = std::from_chars(first, last, magnitude, 10);
                if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
                    return FailAt(start, "not a number");
                constexpr std::uint64_t limit = 9223372036854775807ull;
                // The negative range reaches one further than the positive: 9223372036854775808
                // fails, while -9223372036854775808 is accepted.
                if (result.ec == std::errc::result_out_of_range || magnitude > limit + (negative ? 1u : 0u))
                    return FailAt(start, "the integer is outside the 64-bit range");
                // The subtraction is unsigned and wraps modulo 2^64, so it also works for a
                // magnitude of 2^63, whose positive value no std::int64_t can hold: the result is
                // the smallest 64-bit integer.
                auto value = negative ? static_cast<std::int64_t>(0u - magnitude) : static_cast<std::int64_t>(magnitude);
                return JsonValue(value);
            }

            bool FailString(const char* message)
            {
                Fail(message);
                return false;
            }

            // Fail records the current position, which is already past the number; it is moved
            // back to `at` for that call and then restored.
            JsonValue FailAt(std::size_t at, const char* message)
            {
                std::size_t end = position;
                position = at;
                Fail(message);
                position = end;
                return JsonValue();
            }

            static constexpr std::size_t LinearMemberLimit = 32;

            // A view only: the characters must stay alive for as long as the parser is used.
            std::string_view text;
            // The open objects' members on one stack, outermost first; each ParseObject call owns
            // the part above its own `base`.
            std::vector<JsonObject::Member> members;
            std::vector<JsonValue> items;
            std::size_t position = 0;
            bool success = true;
            // Open containers. It is not counted down on a failure, as nothing more is read then.
            int depth = 0;
            // Points to one of the literal messages, so it needs no freeing; null until something
            // fails.
            const char* error = nullptr;
            std::size_t errorPosition = 0;
        };
    } // namespace

    // `error` is written on failure only; after a success it keeps its former content. For [1, 2x]
    // it becomes "an array item cannot start here (at byte 5)".
    bool JsonLibrary::TryDeserializeObject(std::string_view text, JsonValue& value, std::string* error)
    {
        Parser parser(text);
        value = parser.ParseValue();
        if (parser.Success())
            return true;
        value = JsonValue();
        if (error)
            *error = std::string(parser.Error()) + " (at byte " + std::to_string(parser.ErrorPosition()) + ")";
        return false;
    }

    // A null pointer counts as a null value, unlike an empty text, which goes to the parser and
    // fails because no value starts in it.
    bool JsonLibrary::TryDeserializeObject(const std::string* text, JsonValue& value, std::string* error)
    {
        if (!text)
        {
            value = JsonValue();
            return true;
        }
        return TryDeserializeObject(std::string_view(*text), value, error);
    }

    // The exception text carries the parser's message and byte position after its own prefix.
    JsonValue JsonLibrary::DeserializeObject(std::string_view text)
    {
        JsonValue value;
        std::string error;
        if (!TryDeserializeObject(text, value, &error))
            throw JsonSerializationException("Invalid JSON text: " + error);
        return value;
    }
} // namespace Game
