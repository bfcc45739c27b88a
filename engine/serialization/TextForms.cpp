/*
 * Converts numbers, booleans, characters, UTF encodings and binary data to and from text,
 * independently of the locale. Float and double share one template for formatting and one for
 * parsing, while the integer parsers share ParseMagnitude and do their own range checks. The
 * functions keep no state between calls. The number parsers tell malformed text from an
 * out-of-range value by the exception type, whereas UTF-8 decoding does not throw for bad bytes
 * but puts U+FFFD in their place.
 */
#include "engine/serialization/TextForms.h"

#include "engine/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Engine::TextForms
{
    namespace
    {
        // Shortest round-trip text of a float or double, with the exponent form below 1E-04 and from 1E+15.
        template <typename F>
        std::string FormatFloating(F value)
        {
            if (std::isnan(value))
                return std::string(NaNWord);
            if (std::isinf(value))
                return std::string(value > 0 ? InfinityWord : NegativeInfinityWord);
            char buffer[64];
            // Well inside the fixed range, the shortest digits cannot round to another exponent form:
            // the scientific text is only needed near the limits.
            double absolute = std::fabs(static_cast<double>(value));
            if (value == 0 || (absolute >= 1e-4 && absolute < 9e14))
            {
                auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
                return std::string(buffer, fixed.ptr - buffer);
            }
            // Near the limits the shortest digits decide, not the stored value. The float nearest
            // to 1E+15 is 999999986991104, yet its shortest text is 1e+15, so it takes the
            // exponent form. The float nearest to 0.0001 lies slightly below 1e-4, yet its
            // exponent is -4 and it stays in fixed form.
            auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
            std::string_view text(buffer, sci.ptr - buffer);
            // d[.ddd]e±xx
            size_t e = text.find('e');
            int exponent = 0;
            // from_chars accepts a leading '-' but not a '+', so only the plus is stepped over:
            // e+20 gives 20 and e-07 gives -7.
            std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
            if (value != 0 && (exponent >= 15 || exponent < -4))
            {
                std::string result(text.substr(0, e));
                result += 'E';
                result += exponent < 0 ? '-' : '+';
                int magnitude = exponent < 0 ? -exponent : exponent;
                // Keeps at least two exponent digits, as in 1E-07.
                if (magnitude < 10)
                    result += '0';
                result += std::to_string(magnitude);
                return result;
            }
            // Only exponents from -4 to 14 arrive here, so the fixed text is short enough for the
            // buffer.
            auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
            return std::string(buffer, fixed.ptr - buffer);
        }

        // Checks the grammar by hand while copying digits, point and exponent into clean, then
        // leaves the exact conversion to from_chars. The sign stays out of clean and is applied at
        // the end, which also keeps the sign of -0.
        template <typename F>
        F ParseFloating(std::string_view original)
        {
            std::string_view text = Trim(original);
            if (text.empty())
                throw FormatException("Input string was not in a correct format");
            bool negative = false;
            size_t i = 0;
            if (text[0] == '+' || text[0] == '-')
            {
                negative = text[0] == '-';
                i = 1;
            }
            std::string_view rest = text.substr(i);
            // The words must match in exact letter case. A sign before NaN is accepted and has no
            // effect.
            if (rest == NaNWord)
                return std::numeric_limits<F>::quiet_NaN();
            if (rest == InfinityWord)
                return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
            std::string clean;
            clean.reserve(text.size());
            size_t integralDigits = 0, fractionDigits = 0;
            // Number of places from the decimal point to just before the first nonzero digit,
            // leaving out the written exponent: 123 gives 3, 0.5 gives 0 and 0.001 gives -2. It is
            // needed to tell a too large value from a too small one.
            int firstSignificantExponent = 0;
            bool seenSignificant = false;
            // A comma is skipped wherever it follows an integral digit: 1,234 reads as 1234, while
            // ,5 is a format error.
            for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == ',' && integralDigits > 0)); ++i)
            {
                if (text[i] == ',')
                    continue;
                if (text[i] != '0' && !seenSignificant)
                    seenSignificant = true;
                if (seenSignificant)
                    ++firstSignificantExponent;
                clean += text[i];
                ++integralDigits;
            }
            if (i < text.size() && text[i] == '.')
            {
                clean += '.';
                for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                {
                    if (!seenSignificant)
                    {
                        if (text[i] != '0')
                            seenSignificant = true;
                        else
                            --firstSignificantExponent;
                    }
                    clean += text[i];
                    ++fractionDigits;
                }
            }
            // Digits on one side of the point are enough: 5. and .5 pass, a lone point does not.
            if (integralDigits + fractionDigits == 0)
                throw FormatException("Input string was not in a correct format");
            long exponent = 0;
            if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
            {
                ++i;
                bool negativeExponent = false;
                if (i < text.size() && (text[i] == '+' || text[i] == '-'))
                    negativeExponent = text[i++] == '-';
                size_t start = i;
                // Once the exponent reaches 100000, further digits are consumed but not added. It
                // therefore stays at or below 999999 and cannot overflow, however long the text
                // is.
                for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
                    if (exponent < 100000)
                        exponent = exponent * 10 + (text[i] - '0');
                if (i == start)
                    throw FormatException("Input string was not in a correct format");
                if (negativeExponent)
                    exponent = -exponent;
                clean += 'e';
                clean += std::to_string(exponent);
            }
            // Whatever follows the number makes the whole text malformed, so 1.5x is not read as
            // 1.5.
            if (i != text.size())
                throw FormatException("Input string was not in a correct format");
            F value{};
            auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
            // from_chars reports both directions with this one code, so the decimal position
            // decides. For a double, 1e400 has 1 + 400 > 0 and overflows, while 1e-400 has 1 - 400
            // and becomes zero.
            if (result.ec == std::errc::result_out_of_range)
            {
                // Too large overflows; too small is zero.
                if (seenSignificant && firstSignificantExponent + exponent > 0)
                    throw OverflowException("Value was either too large or too small for the type");
                value = 0;
            }
            else if (result.ec != std::errc() || result.ptr != clean.data() + clean.size())
                throw FormatException("Input string was not in a correct format");
            if (std::isinf(value))
                throw OverflowException("Value was either too large or too small for the type");
            return negative ? -value : value;
        }

        // Sign and digits of a decimal integer; returns the magnitude, or throws.
        std::uint64_t ParseMagnitude(std::string_view original, bool& negative)
        {
            std::string_view text = Trim(original);
            size_t i = 0;
            negative = false;
            if (!text.empty() && (text[0] == '+' || text[0] == '-'))
            {
                negative = text[0] == '-';
                i = 1;
            }
            if (i == text.size())
                throw FormatException("Input string was not in a correct format");
            std::uint64_t value = 0;
            // Overflow is only noted during the loop, so that a bad character further on still
            // gives a format error.
            bool overflow = false;
            for (; i < text.size(); ++i)
            {
                char c = text[i];
                if (c < '0' || c > '9')
                    throw FormatException("Input string was not in a correct format");
                unsigned digit = static_cast<unsigned>(c - '0');
                // Tests value * 10 + digit without computing it, since the sum could wrap. The
                // maximum is 18446744073709551615, so 1844674407370955161 may be followed by a 5
                // but not by a 6.
                if (value > (UINT64_MAX - digit) / 10)
                    overflow = true;
                else
                    value = value * 10 + digit;
            }
            if (overflow)
                throw OverflowException("Value was either too large or too small for the type");
            return value;
        }
    }

    // Tests ASCII characters only; the bytes of a multi-byte UTF-8 sequence do not match.
    bool IsWhiteSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // The result is a view into the caller's characters and lives no longer than they do. Text
    // made of white space alone gives an empty view.
    std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && IsWhiteSpace(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsWhiteSpace(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // Builds the result apart from text and searches on after each match, so inserted text is not
    // searched again: replacing aa by a in aaaa gives aa, not a.
    void ReplaceAll(std::string& text, std::string_view what, std::string_view with)
    {
        if (what.empty())
            return;
        size_t at = text.find(what);
        if (at == std::string::npos)
            return;
        std::string result;
        result.reserve(text.size());
        size_t done = 0;
        for (; at != std::string::npos; at = text.find(what, done))
        {
            result.append(text, done, at - done);
            result.append(with);
            done = at + what.size();
        }
        result.append(text, done);
        text = std::move(result);
    }

    // The argument type picks the precision: 0.1f gives 0.1 here, but would give
    // 0.10000000149011612 if widened to double first.
    std::string FormatFloat(float value) { return FormatFloating(value); }
    std::string FormatDouble(double value) { return FormatFloating(value); }
    float ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
    double ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

    std::int64_t ParseSigned(std::string_view text, std::int64_t min, std::int64_t max)
    {
        bool negative;
        std::uint64_t magnitude = ParseMagnitude(text, negative);
        if (negative)
        {
            // The right side is the magnitude of min, reached through min + 1 because negating
            // INT64_MIN would overflow. For a min of -128 it is 127 + 1 = 128.
            if (magnitude > static_cast<std::uint64_t>(-(min + 1)) + 1)
                throw OverflowException("Value was either too large or too small for the type");
            // Goes through magnitude - 1 for the same reason: 128 gives -127 - 1 = -128. Zero is
            // handled apart because subtracting 1 from it would wrap.
            return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
        }
        if (magnitude > static_cast<std::uint64_t>(max))
            throw OverflowException("Value was either too large or too small for the type");
        return static_cast<std::int64_t>(magnitude);
    }

    std::uint64_t ParseUnsigned(std::string_view text, std::uint64_t max)
    {
        bool negative;
        std::uint64_t magnitude = ParseMagnitude(text, negative);
        // -0 is accepted as zero; other negative numbers count as out of range, not as malformed.
        if ((negative && magnitude != 0) || magnitude > max)
            throw OverflowException("Value was either too large or too small for the type");
        return magnitude;
    }

    // Folds only the letters A to Z. Other bytes, including those of accented letters in UTF-8,
    // must be identical.
    bool EqualsIgnoreCase(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
        {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z')
                x = static_cast<char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<char>(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        return true;
    }

    bool ParseBool(std::string_view text)
    {
        if (EqualsIgnoreCase(text, TrueWord))
            return true;
        if (EqualsIgnoreCase(text, FalseWord))
            return false;
        throw FormatException("String was not recognized as a valid boolean");
    }

    // A lone surrogate comes out as three bytes, which ParseChar turns back into the same unit.
    std::string FormatChar(char16_t value)
    {
        return Utf16ToUtf8(std::u16string_view(&value, 1));
    }

    char16_t ParseChar(std::string_view text)
    {
        if (text.empty())
            throw IndexOutOfRangeException("Index was outside the bounds of the array");
        // Four bytes hold the longest UTF-8 sequence, so the rest of a long text need not be
        // converted. Nonempty input yields at least one unit, which makes [0] valid. For a
        // character above U+FFFF that unit is the high surrogate.
        return Utf8ToUtf16(text.substr(0, std::min<size_t>(text.size(), 4)))[0];
    }

    std::u16string Utf8ToUtf16(std::string_view text)
    {
        std::u16string result;
        // Enough for the whole result, as no sequence yields more units than it has bytes.
        result.reserve(text.size());
        size_t i = 0;
        while (i < text.size())
        {
            // The high bits of the lead byte give the number of continuation bytes, and the
            // remaining bits start the code point. E2 82 AC starts with 2, then takes in 02 and 2C
            // six bits at a time to reach U+20AC.
            auto b = static_cast<unsigned char>(text[i]);
            char32_t cp;
            size_t extra;
            if (b < 0x80)
                cp = b, extra = 0;
            else if ((b & 0xE0) == 0xC0)
                cp = b & 0x1F, extra = 1;
            else if ((b & 0xF0) == 0xE0)
                cp = b & 0x0F, extra = 2;
            else if ((b & 0xF8) == 0xF0)
                cp = b & 0x07, extra = 3;
            else
            {
                result += u'\uFFFD';
                ++i;
                continue;
            }
            bool valid = true;
            for (size_t k = 1; k <= extra; ++k)
            {
                if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            if (!valid)
            {
                // Only the lead byte is dropped, so the bytes after it are looked at again. E2 82
                // 41 gives two U+FFFD, one for E2 and one for the stray 82, and then the letter A
                // survives.
                result += u'\uFFFD';
                ++i;
                continue;
            }
            i += extra + 1;
            if (cp >= 0x10000 && cp <= 0x10FFFF)
            {
                // Splits the 20 bits above 0x10000 into two halves: U+1F600 leaves 0xF600, whose
                // upper part 0x3D gives D83D and lower part 0x200 gives DE00.
                cp -= 0x10000;
                result += static_cast<char16_t>(0xD800 + (cp >> 10));
                result += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            }
            else if (cp > 0x10FFFF)
                result += u'\uFFFD';
            else
                result += static_cast<char16_t>(cp);
        }
        return result;
    }

    std::string Utf16ToUtf8(std::u16string_view text)
    {
        std::string result;
        result.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            char32_t cp = text[i];
            // Joins a high surrogate only with a low one directly after it; the bounds test keeps
            // a high surrogate at the end of the text from reading past it.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                // The low surrogate is used up here, beyond the loop's own step.
                ++i;
            }
            // A lone surrogate is written as its own three-byte form, so that it survives a round trip.
            if (cp < 0x80)
                result += static_cast<char>(cp);
            else if (cp < 0x800)
            {
                result += static_cast<char>(0xC0 | (cp >> 6));
                result += static_cast<char>(0x80 | (cp & 0x3F));
            }
            else if (cp < 0x10000)
            {
                result += static_cast<char>(0xE0 | (cp >> 12));
                result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                result += static_cast<char>(0x80 | (cp & 0x3F));
            }
            else
            {
                result += static_cast<char>(0xF0 | (cp >> 18));
                result += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                result += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                result += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        return result;
    }

    namespace
    {
        constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

        // The inverse of indexing Base64Alphabet; -1 marks a character outside it, which includes
        // '='.
        int Base64Value(char c)
        {
            if (c >= 'A' && c <= 'Z')
                return c - 'A';
            if (c >= 'a' && c <= 'z')
                return c - 'a' + 26;
            if (c >= '0' && c <= '9')
                return c - '0' + 52;
            if (c == '+')
                return 62;
            if (c == '/')
                return 63;
            return -1;
        }
    }

    std::string ToBase64(const std::uint8_t* data, std::size_t size)
    {
        std::string result;
        // Each started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 =
        // 8.
        result.reserve((size + 2) / 3 * 4);
        for (size_t i = 0; i < size; i += 3)
        {
            // Packs up to three bytes into 24 bits and cuts them into four 6-bit indexes, with
            // absent bytes left as zero. The single byte 4D becomes 4D0000, giving indexes 19 and
            // 16 and so TQ==.
            std::uint32_t n = static_cast<std::uint32_t>(data[i]) << 16;
            if (i + 1 < size)
                n |= static_cast<std::uint32_t>(data[i + 1]) << 8;
            if (i + 2 < size)
                n |= data[i + 2];
            result += Base64Alphabet[(n >> 18) & 63];
            result += Base64Alphabet[(n >> 12) & 63];
            result += i + 1 < size ? Base64Alphabet[(n >> 6) & 63] : '=';
            result += i + 2 < size ? Base64Alphabet[n & 63] : '=';
        }
        return result;
    }

    std::vector<std::uint8_t> FromBase64(std::string_view original)
    {
        std::string compact;
        // White space is dropped first, so line breaks may fall anywhere, even within a group of
        // four.
        for (char c : original)
            if (!IsWhiteSpace(c))
                compact += c;
        if (compact.size() % 4 != 0)
            throw FormatException("Invalid Base64 text");
        std::vector<std::uint8_t> result;
        result.reserve(compact.size() / 4 * 3);
        for (size_t i = 0; i < compact.size(); i += 4)
        {
            int v[4];
            int padding = 0;
            for (int k = 0; k < 4; ++k)
            {
                char c = compact[i + k];
                // Padding is accepted only in the last two places of the final group; elsewhere
                // '=' falls through to the alphabet check and fails.
                if (c == '=' && i + 4 == compact.size() && k >= 2)
                {
                    v[k] = 0;
                    ++padding;
                    continue;
                }
                // Once padding has begun, no ordinary character may follow, so TQ=A is refused.
                if (padding > 0 || (v[k] = Base64Value(c)) < 0)
                    throw FormatException("Invalid Base64 text");
            }
            // Reverses the packing: TQ== gives 19 and 16, hence 4D0000. Two padding characters
            // mean that only the top byte, 4D, is data.
            std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
            result.push_back(static_cast<std::uint8_t>(n >> 16));
            if (padding < 2)
                result.push_back(static_cast<std::uint8_t>(n >> 8));
            if (padding < 1)
                result.push_back(static_cast<std::uint8_t>(n));
        }
        return result;
    }
}
