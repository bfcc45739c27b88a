/*
 * Captures values of many types as a small set of kinds and renders them, alone or inside a format
 * string. The templates run at the call site and turn each value into an Argument through
 * MakeArgument; the non-template overloads then do the formatting on Arguments alone. Supporting a
 * new type therefore means giving it a ToString method or adding a branch to MakeArgument, while a
 * new kind also affects the code that reads the variant.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine
{
    // Text forms of values and composite formatting: "{index[,alignment][:format]}" placeholders,
    // "{{" and "}}" for literal braces. Numeric formats: D, X (integers), F, N, E, P, G, R with an
    // optional precision; anything else is a FormatException.
    class TextFormat
    {
    public:
        // One formatting argument, captured with its kind so that number formats apply.
        struct Argument
        {
            // Float stays apart from double so that its shortest text is worked out at float
            // precision.
            std::variant<std::int64_t, std::uint64_t, double, float, bool, std::string> Value;
        };

        // The text written for a null object.
        static constexpr std::string_view NullText = "(null)";

        static std::string ToText(const Argument& argument);
        static std::string Format(std::string_view format, const std::vector<Argument>& arguments);

        template <typename... A>
        static std::string Format(std::string_view format, const A&... args)
        {
            // The vector matches the non-template overload, which wins over this template, so the
            // call does not recurse. With no arguments the vector is empty and doubled braces are
            // still reduced.
            return Format(format, std::vector<Argument>{MakeArgument(args)...});
        }

        template <typename T>
        static std::string ToText(const T& value)
        {
            return ToText(MakeArgument(value));
        }

        // The order of the branches decides the form. Bool must precede the integers, being an
        // integral type itself, and text must precede pointers, or a const char* would be
        // dereferenced to its first character. Other pointers and smart pointers show the value
        // they point to, or NullText when null. An unsupported type stops the build.
        template <typename T>
        static Argument MakeArgument(const T& value)
        {
            if constexpr (std::is_same_v<T, bool>)
                return {value};
            else if constexpr (std::is_same_v<T, float>)
                return {value};
            else if constexpr (std::is_floating_point_v<T>)
                return {static_cast<double>(value)};
            else if constexpr (std::is_enum_v<T>)
                return {static_cast<std::int64_t>(value)};
            else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
                return {static_cast<std::int64_t>(value)};
            else if constexpr (std::is_integral_v<T>)
                return {static_cast<std::uint64_t>(value)};
            else if constexpr (std::is_convertible_v<const T&, std::string_view>)
                return {std::string(std::string_view(value))};
            else if constexpr (std::is_same_v<T, std::nullptr_t>)
                return {std::string(NullText)};
            else if constexpr (std::is_pointer_v<T>)
                return value ? MakeArgument(*value) : Argument{std::string(NullText)};
            else if constexpr (requires { value.get(); value == nullptr; })
                return value ? MakeArgument(*value) : Argument{std::string(NullText)};
            else if constexpr (std::is_same_v<T, std::exception_ptr>)
                return {ExceptionText(value)};
            else if constexpr (std::is_base_of_v<std::exception, T>)
                return {std::string(value.what())};
            else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; })
                return {std::string(value.ToString())};
            else
                static_assert(sizeof(T) == 0, "no text form for this type");
        }

        static std::string ExceptionText(const std::exception_ptr& exception);
    };
}
