#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine::TextForms
{
    // The words of the culture-invariant text forms, shared by the text converters, the XML archives,
    // settings and layouts.
    inline constexpr std::string_view TrueWord = "true";
    inline constexpr std::string_view FalseWord = "false";
    inline constexpr std::string_view NaNWord = "NaN";
    inline constexpr std::string_view InfinityWord = "Infinity";
    inline constexpr std::string_view NegativeInfinityWord = "-Infinity";

    // Shortest text that reads back as exactly the same value; exponent form ("1E+20", "1E-07") for
    // magnitudes from 1E+15 up and below 0.0001.
    std::string FormatFloat(float value);
    std::string FormatDouble(double value);

    // Floating-point parse: white space around the number, optional sign, ',' among the integral
    // digits skipped, optional fraction and exponent, the NaN and infinity words. Malformed text is a
    // format error, a magnitude beyond the type's range an overflow error.
    float ParseFloat(std::string_view text);
    double ParseDouble(std::string_view text);

    // Decimal integer parse: white space around the number, optional '+' or '-'. Malformed text is a
    // format error, a value outside [min, max] an overflow error.
    std::int64_t ParseSigned(std::string_view text, std::int64_t min, std::int64_t max);
    std::uint64_t ParseUnsigned(std::string_view text, std::uint64_t max);

    template <typename T>
    T ParseInteger(std::string_view text)
    {
        static_assert(std::is_integral_v<T>);
        if constexpr (std::is_signed_v<T>)
            return static_cast<T>(ParseSigned(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            return static_cast<T>(ParseUnsigned(text, std::numeric_limits<T>::max()));
    }

    // The value of one hexadecimal digit (either letter case), or -1 for any other character.
    inline int HexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // The true word or the false word.
    inline std::string_view FormatBool(bool value) { return value ? TrueWord : FalseWord; }
    // Compares with the true word, then the false word, ignoring letter case and without trimming;
    // anything else is a format error.
    bool ParseBool(std::string_view text);
    bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // One UTF-16 code unit as UTF-8, and the first code unit of a UTF-8 text (an empty text is an
    // index-out-of-range error).
    std::string FormatChar(char16_t value);
    char16_t ParseChar(std::string_view text);

    std::u16string Utf8ToUtf16(std::string_view text);
    std::string Utf16ToUtf8(std::u16string_view text);

    // Standard Base64 with padding; malformed text is a format error.
    std::string ToBase64(const std::uint8_t* data, std::size_t size);
    std::vector<std::uint8_t> FromBase64(std::string_view text);

    bool IsWhiteSpace(char c);
    std::string_view Trim(std::string_view text);
    // Every occurrence of what, left to right, becomes with (an empty what changes nothing).
    void ReplaceAll(std::string& text, std::string_view what, std::string_view with);
}
