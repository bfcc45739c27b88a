/*
 * Reads and writes the number lists of COLLADA text and fetches mandatory XML nodes. The list
 * parsers split a text with ForEachPiece and hand each piece to ParseFloat or ParseInt, so one bad
 * piece fails the whole list. Conversions use from_chars and to_chars, which ignore the locale:
 * the decimal point stays '.' whatever the system's language.
 */
#include "engine/media/data/collada/ColladaText.h"

#include "engine/core/Exceptions.h"

#include <charconv>
#include <cmath>

namespace Engine::ColladaText
{
    namespace
    {
        bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

        // from_chars accepts a leading '-' but no '+', so a single plus is dropped: "+5" becomes
        // "5". "+-5" and a lone "+" stay as they are and fail in the parser.
        std::string_view SkipPlus(std::string_view text)
        {
            if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
                text.remove_prefix(1);
            return text;
        }

        template <typename F>
        void ForEachPiece(std::string_view text, F f)
        {
            std::size_t i = 0;
            while (i < text.size())
            {
                while (i < text.size() && IsSpace(text[i]))
                    i++;
                std::size_t start = i;
                while (i < text.size() && !IsSpace(text[i]))
                    i++;
                // Trailing whitespace ends in an empty piece, which is not passed on: " 1  2 "
                // gives "1" and "2".
                if (i > start)
                    f(text.substr(start, i - start));
            }
        }
    }

    float ParseFloat(std::string_view text)
    {
        text = SkipPlus(text);
        const char* end = text.data() + text.size();
        float value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec == std::errc::result_out_of_range)
        {
            // Beyond float range: read as double and let the conversion give infinity or zero.
            double wide = 0;
            auto [p2, e2] = std::from_chars(text.data(), end, wide);
            // "1e39" becomes infinity and "1e-50" zero; "1e400" is beyond double as well and falls
            // through to the exception.
            if (e2 == std::errc() && p2 == end)
                return static_cast<float>(wide);
        }
        // A ptr short of end means characters were left over, as in "1.5x". The message quotes at
        // most 32 characters of the text.
        if (ec != std::errc() || ptr != end || text.empty())
            throw FormatException("Invalid number in the COLLADA document: " + std::string(text.substr(0, 32)));
        return value;
    }

    // Unlike in ParseFloat, a number out of range has no fallback: anything beyond 32 bits throws.
    std::int32_t ParseInt(std::string_view text)
    {
        text = SkipPlus(text);
        const char* end = text.data() + text.size();
        std::int32_t value = 0;
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || text.empty())
            throw FormatException("Invalid integer in the COLLADA document: " + std::string(text.substr(0, 32)));
        return value;
    }

    std::vector<float> ParseFloats(std::string_view text)
    {
        std::vector<float> values;
        ForEachPiece(text, [&](std::string_view piece) { values.push_back(ParseFloat(piece)); });
        return values;
    }

    std::vector<std::int32_t> ParseInts(std::string_view text)
    {
        std::vector<std::int32_t> values;
        ForEachPiece(text, [&](std::string_view piece) { values.push_back(ParseInt(piece)); });
        return values;
    }

    std::string FormatFloat(float value)
    {
        char buffer[32];
        auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
        return std::string(buffer, ptr);
    }

    // Blanks go between the values only, so a caller whose text already ends in a number has to
    // add a separator first.
    void AppendFloats(std::string& text, const float* values, std::size_t count)
    {
        char buffer[32];
        for (std::size_t i = 0; i < count; i++)
        {
            if (i > 0)
                text += ' ';
            auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof(buffer), values[i]);
            text.append(buffer, ptr);
        }
    }

    pugi::xml_node RequiredChild(pugi::xml_node element, const char* name)
    {
        pugi::xml_node child = element.child(name);
        if (!child)
            throw FormatException(std::string("Missing COLLADA element: ") + name);
        return child;
    }

    // The view points into the XML document's memory: it must not outlive the document or a change
    // of the attribute. An attribute that is present but empty passes.
    std::string_view RequiredAttribute(pugi::xml_node element, const char* name)
    {
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute)
            throw FormatException(std::string("Missing COLLADA attribute: ") + name);
        return attribute.value();
    }
}
