/*
 * Turns numbers into text and fills numbered placeholders with it. The Of overloads go through two
 * templates built on std::to_chars, which ignores the locale. Format then scans its text once from
 * left to right, copying plain characters and throwing FormatException on a malformed brace.
 */
#include "engine/math/ValueText.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine
{
    namespace
    {
        // F keeps the argument's own precision: 0.1f prints as 0.1, while the same value widened
        // to double would need many more digits.
        template <class F>
        std::string FloatText(F value)
        {
            if (std::isnan(value))
                return "NaN";
            if (std::isinf(value))
                return value > 0 ? "Infinity" : "-Infinity";
            char buffer[64];
            auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
            // to_chars writes no terminating zero, so the end pointer sets the length.
            return std::string(buffer, result.ptr);
        }

        template <class I>
        std::string IntText(I value)
        {
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
            return std::string(buffer, result.ptr);
        }
    }

    std::string ValueText::Of(float value) { return FloatText(value); }
    std::string ValueText::Of(double value) { return FloatText(value); }
    std::string ValueText::Of(int32_t value) { return IntText(value); }
    std::string ValueText::Of(uint32_t value) { return IntText(value); }
    std::string ValueText::Of(int64_t value) { return IntText(value); }

    std::string ValueText::Format(std::string_view format, std::initializer_list<std::string> args)
    {
        std::string text;
        text.reserve(format.size() + 16 * args.size());
        for (size_t i = 0; i < format.size(); ++i)
        {
            char c = format[i];
            // Doubled braces are tested before placeholders, so "{{0}}" gives the literal text
            // {0}.
            if (c == '{' && i + 1 < format.size() && format[i + 1] == '{')
            {
                text += '{';
                ++i;
            }
            else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}')
            {
                text += '}';
                ++i;
            }
            else if (c == '{')
            {
                size_t index = 0;
                size_t j = i + 1;
                while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                    index = index * 10 + static_cast<size_t>(format[j++] - '0');
                // Rejects "{}", "{1" and an index with no argument, such as {2} with two
                // arguments.
                if (j == i + 1 || j >= format.size() || format[j] != '}' || index >= args.size())
                    throw FormatException("Invalid placeholder in format text.");
                text += *(args.begin() + index);
                // Lands on the closing brace; the loop's ++i then steps past it.
                i = j;
            }
            else if (c == '}')
                throw FormatException("Unmatched brace in format text.");
            else
                text += c;
        }
        return text;
    }
}
