#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine
{
    // Text forms of the math value types. Each count of values has one format text with numbered
    // placeholders ({0}, {1}, ...); numbers are written culture-independently, floats in their
    // shortest form that reads back to the same value.
    struct ValueText
    {
        static constexpr std::string_view Two = "{0}, {1}";
        static constexpr std::string_view Three = "{0}, {1}, {2}";
        static constexpr std::string_view Four = "{0}, {1}, {2}, {3}";
        static constexpr std::string_view Six = "{0}, {1}, {2}, {3}, {4}, {5}";
        static constexpr std::string_view Sixteen =
            "{0}, {1}, {2}, {3}; {4}, {5}, {6}, {7}; {8}, {9}, {10}, {11}; {12}, {13}, {14}, {15}";

        static std::string Of(float value);
        static std::string Of(double value);
        static std::string Of(int32_t value);
        static std::string Of(uint32_t value);
        static std::string Of(int64_t value);

        // Replaces each {n} in the format with args[n]; "{{" and "}}" stand for single braces.
        static std::string Format(std::string_view format, std::initializer_list<std::string> args);

        // Formats the values with the shared format text for their count (2, 3, 4, 6 or 16).
        template <class... T>
        static std::string Join(const T&... values)
        {
            constexpr size_t count = sizeof...(T);
            static_assert(count == 2 || count == 3 || count == 4 || count == 6 || count == 16,
                "no shared format text for this count");
            constexpr std::string_view format = count == 2 ? Two
                : count == 3                               ? Three
                : count == 4                               ? Four
                : count == 6                               ? Six
                                                           : Sixteen;
            return Format(format, {Of(values)...});
        }
    };
}
