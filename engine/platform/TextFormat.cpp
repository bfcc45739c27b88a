/*
 * Turns captured arguments into text, either in their plain form or by a numeric format, and fills
 * them into a format string. Format scans the string once, splits each placeholder into index,
 * alignment and format, and sends the argument to ToText when the format is empty or to
 * FormatNumber otherwise. FormatNumber falls back to ToText for values that are not numbers, so a
 * string under a numeric format comes out unchanged. Malformed input raises FormatException, and
 * the partly built result is lost with it.
 */
#include "engine/platform/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <typeinfo>

#include "engine/core/Exceptions.h"

namespace Engine
{
    namespace
    {
        const char* const badFormat = "Input string was not in a correct format.";

        // Writes the fewest digits that read back as the same value. The cast back to float
        // matters: 0.1f handled as a double would come out as 0.10000000149011612 instead of 0.1.
        // The special values are handled first to get fixed spellings in place of the library's
        // own.
        std::string Shortest(double value, bool isFloat)
        {
            if (std::isnan(value))
                return "NaN";
            if (std::isinf(value))
                return value > 0 ? "Infinity" : "-Infinity";
            char buffer[64];
            std::to_chars_result result = isFloat
                ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value))
                : std::to_chars(buffer, buffer + sizeof(buffer), value);
            return std::string(buffer, result.ptr);
        }

        std::string Fixed(double value, int precision)
        {
            if (std::isnan(value))
                return "NaN";
            if (std::isinf(value))
                return value > 0 ? "Infinity" : "-Infinity";
            char buffer[400];
            std::snprintf(buffer, sizeof(buffer), "%.*f", precision, value);
            return buffer;
        }

        // Puts a comma wherever a multiple of three digits remains before the decimal point. For
        // -1234567.89 the loop starts after the sign; 6 digits remain after the 1 and 3 after the
        // 4, which gives -1,234,567.89. The test for left > 0 prevents a comma after the last
        // whole digit.
        std::string GroupThousands(const std::string& text)
        {
            std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
            std::size_t point = text.find('.');
            std::size_t end = point == std::string::npos ? text.size() : point;
            std::string result = text.substr(0, start);
            for (std::size_t i = start; i < end; ++i)
            {
                result += text[i];
                std::size_t left = end - i - 1;
                if (left > 0 && left % 3 == 0)
                    result += ',';
            }
            return result + text.substr(end);
        }

        bool IsInteger(const TextFormat::Argument& a)
        {
            return std::holds_alternative<std::int64_t>(a.Value) || std::holds_alternative<std::uint64_t>(a.Value);
        }

        // Needs a numeric argument: std::get throws for a bool or a string, which FormatNumber
        // filters out beforehand.
        double AsDouble(const TextFormat::Argument& a)
        {
            if (auto v = std::get_if<std::int64_t>(&a.Value))
                return static_cast<double>(*v);
            if (auto v = std::get_if<std::uint64_t>(&a.Value))
                return static_cast<double>(*v);
            if (auto v = std::get_if<double>(&a.Value))
                return *v;
            return static_cast<double>(std::get<float>(a.Value));
        }

        // Expects a non-empty spec, since its first character is read without a check; Format
        // sends empty ones to ToText. The letter picks the form and the rest is the precision,
        // with -1 standing for none given, so that each case can apply its own default.
        std::string FormatNumber(const TextFormat::Argument& a, std::string_view spec)
        {
            bool isNumber = IsInteger(a) || std::holds_alternative<double>(a.Value) || std::holds_alternative<float>(a.Value);
            if (!isNumber)
                return TextFormat::ToText(a);
            char kind = static_cast<char>(spec[0]);
            int precision = -1;
            if (spec.size() > 1)
            {
                int p = 0;
                auto [ptr, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
                // The whole rest of the spec must be a number of at most 99, so F2x and F100 are
                // both refused.
                if (ec != std::errc() || ptr != spec.data() + spec.size() || p > 99)
                    throw FormatException(badFormat);
                precision = p;
            }
            switch (kind)
            {
            case 'D':
            case 'd':
            {
                if (!IsInteger(a))
                    throw FormatException(badFormat);
                std::string digits;
                bool negative = false;
                if (auto v = std::get_if<std::int64_t>(&a.Value))
                {
                    negative = *v < 0;
                    // Negating in unsigned arithmetic also works for the smallest 64-bit value,
                    // whose magnitude does not fit the signed type. The sign is kept apart so that
                    // the zeros go between it and the digits: -7 with D3 gives -007.
                    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(*v) : static_cast<std::uint64_t>(*v);
                    digits = std::to_string(magnitude);
                }
                else
                    digits = std::to_string(std::get<std::uint64_t>(a.Value));
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
                return negative ? "-" + digits : digits;
            }
            case 'X':
            case 'x':
            {
                if (!IsInteger(a))
                    throw FormatException(badFormat);
                std::uint64_t bits = std::holds_alternative<std::int64_t>(a.Value)
                    ? static_cast<std::uint64_t>(std::get<std::int64_t>(a.Value))
                    : std::get<std::uint64_t>(a.Value);
                // Signed integers arrive widened to 64 bits, so a negative value that fits 32 bits
                // is cut back to its low 8 hex digits: -1 gives FFFFFFFF, while -2147483649 keeps
                // all 16 as FFFFFFFF7FFFFFFF.
                if (std::holds_alternative<std::int64_t>(a.Value) && std::get<std::int64_t>(a.Value) < 0 &&
                    std::get<std::int64_t>(a.Value) >= INT32_MIN)
                    bits &= 0xFFFFFFFFu;
                char buffer[32];
                std::snprintf(buffer, sizeof(buffer), kind == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
                std::string digits = buffer;
                if (precision > static_cast<int>(digits.size()))
                    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
                return digits;
            }
            case 'F':
            case 'f':
                return Fixed(AsDouble(a), precision < 0 ? 2 : precision);
            case 'N':
            case 'n':
                return GroupThousands(Fixed(AsDouble(a), precision < 0 ? 2 : precision));
            case 'P':
            case 'p':
                // The value is a fraction of one, so 12.5 becomes 1,250.00 % at the default two
                // decimals.
                return GroupThousands(Fixed(AsDouble(a) * 100.0, precision < 0 ? 2 : precision)) + " %";
            case 'E':
            case 'e':
            {
                char buffer[160];
                // Without a precision, six decimals are written: 1234.5 gives 1.234500E+03.
                std::snprintf(buffer, sizeof(buffer), kind == 'E' ? "%.*E" : "%.*e", precision < 0 ? 6 : precision, AsDouble(a));
                return buffer;
            }
            case 'G':
            case 'g':
            case 'R':
            case 'r':
                // Integers ignore the precision here, and a missing or zero precision means the
                // shortest form, so only floating-point values with a positive precision reach the
                // rounding below.
                if (precision <= 0 || IsInteger(a))
                    return TextFormat::ToText(a);
                {
                    char buffer[160];
                    std::snprintf(buffer, sizeof(buffer), "%.*G", precision, AsDouble(a));
                    return buffer;
                }
            default:
                throw FormatException(badFormat);
            }
        }
    }

    std::string TextFormat::ToText(const Argument& argument)
    {
        return std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                // The string and bool branches come before the last one because std::to_string has
                // no overload for strings and would write a bool as 1 or 0. Just the two integer
                // kinds reach that last branch.
                if constexpr (std::is_same_v<V, std::string>)
                    return v;
                else if constexpr (std::is_same_v<V, bool>)
                    return v ? "True" : "False";
                else if constexpr (std::is_same_v<V, float>)
                    return Shortest(v, true);
                else if constexpr (std::is_same_v<V, double>)
                    return Shortest(v, false);
                else
                    return std::to_string(v);
            },
            argument.Value);
    }

    std::string TextFormat::ExceptionText(const std::exception_ptr& exception)
    {
        if (!exception)
            return std::string(NullText);
        // An exception_ptr gives no direct access to its object, so it is rethrown and caught here
        // to read the message. Objects not derived from std::exception get a fixed text.
        try
        {
            std::rethrow_exception(exception);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        catch (...)
        {
            return "Unknown exception";
        }
    }

    // With 3.14159 as the argument, {0,8:F2} splits into index 0, alignment 8 and format F2; the
    // text 3.14 then gets four spaces in front. The arguments may be used in any order, repeatedly
    // or not at all.
    std::string TextFormat::Format(std::string_view format, const std::vector<Argument>& arguments)
    {
        std::string result;
        std::size_t i = 0;
        while (i < format.size())
        {
            char c = format[i];
            if (c == '}')
            {
                // Doubled braces are consumed as a pair; a single closing brace outside a
                // placeholder is an error.
                if (i + 1 < format.size() && format[i + 1] == '}')
                {
                    result += '}';
                    i += 2;
                    continue;
                }
                throw FormatException(badFormat);
            }
            if (c != '{')
            {
                result += c;
                ++i;
                continue;
            }
            if (i + 1 < format.size() && format[i + 1] == '{')
            {
                result += '{';
                i += 2;
                continue;
            }
            std::size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos)
                throw FormatException(badFormat);
            std::string_view item = format.substr(i + 1, close - i - 1);
            i = close + 1;

            std::string_view spec;
            // The format is split off before the comma is looked for, so a comma inside the format
            // is not taken for an alignment.
            std::size_t colon = item.find(':');
            if (colon != std::string_view::npos)
            {
                spec = item.substr(colon + 1);
                item = item.substr(0, colon);
            }
            int alignment = 0;
            std::size_t comma = item.find(',');
            if (comma != std::string_view::npos)
            {
                std::string_view align = item.substr(comma + 1);
                while (!align.empty() && align.front() == ' ')
                    align.remove_prefix(1);
                auto [ptr, ec] = std::from_chars(align.data(), align.data() + align.size(), alignment);
                if (align.empty() || ec != std::errc() || ptr != align.data() + align.size())
                    throw FormatException(badFormat);
                item = item.substr(0, comma);
            }
            // Spaces are accepted after the index and before the alignment number, but not before
            // the index or after the alignment.
            while (!item.empty() && item.back() == ' ')
                item.remove_suffix(1);
            std::size_t index = 0;
            auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
            if (item.empty() || ec != std::errc() || ptr != item.data() + item.size())
                throw FormatException(badFormat);
            if (index >= arguments.size())
                throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");

            std::string text = spec.empty() ? ToText(arguments[index]) : FormatNumber(arguments[index], spec);
            // The sign of the alignment gives the side: positive pads on the left, negative on the
            // right. Text that is already wide enough is kept whole.
            std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
            if (text.size() < width)
            {
                if (alignment > 0)
                    text.insert(0, width - text.size(), ' ');
                else
                    text.append(width - text.size(), ' ');
            }
            result += text;
        }
        return result;
    }
}
