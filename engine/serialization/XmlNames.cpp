/*
 * Checks XML names and maps arbitrary text to element names and back. Validation decodes UTF-8 and
 * tests code points against the XML name ranges. Encoding works on UTF-16 code units and keeps a
 * narrower ASCII set, escaping the rest, so that what it produces is a valid name. DecodeName
 * reverses those escapes, which works because EncodeName also escapes an underscore that could be
 * taken for the start of one.
 */
#include "engine/serialization/XmlNames.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"

namespace Engine::XmlNames
{
    namespace
    {
        // The characters EncodeName leaves as they are: ASCII letters and the underscore. A colon
        // is missing here although XML allows it, so keys containing one are escaped.
        bool IsNameStart(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
        bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

        // The code point at text[i] of well-formed UTF-8 (no overlong forms, no surrogates), advancing
        // i past it; -1 for anything else.
        long DecodeUtf8(std::string_view text, size_t& i)
        {
            auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
            unsigned char b = byte(i);
            // ASCII is a single byte and needs no further checks.
            if (b < 0x80)
            {
                ++i;
                return b;
            }
            // The lead byte gives the number of continuation bytes, its own payload bits, and the
            // smallest code point that needs this length.
            size_t extra;
            long cp;
            long minimum;
            if ((b & 0xE0) == 0xC0)
                extra = 1, cp = b & 0x1F, minimum = 0x80;
            else if ((b & 0xF0) == 0xE0)
                extra = 2, cp = b & 0x0F, minimum = 0x800;
            else if ((b & 0xF8) == 0xF0)
                extra = 3, cp = b & 0x07, minimum = 0x10000;
            else
                return -1;
            // The lead byte and all its continuation bytes must lie within the text. On failure i
            // stays put, so a caller has to stop at -1.
            if (text.size() - i <= extra)
                return -1;
            for (size_t k = 1; k <= extra; ++k)
            {
                if ((byte(i + k) & 0xC0) != 0x80)
                    return -1;
                // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
                cp = (cp << 6) | (byte(i + k) & 0x3F);
            }
            // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
            if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return -1;
            i += extra + 1;
            return cp;
        }

        bool IsXmlNameStart(long c)
        {
            return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
                   (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
                   (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
                   (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
                   (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
        }

        bool IsXmlNameChar(long c)
        {
            return IsXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
                   (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
        }

        // The digit's value, or -1. Lower case is accepted too, though EncodeName writes upper
        // case.
        int Hex(char16_t c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            return -1;
        }

        // "_xHHHH_" at i: the code unit, or -1.
        int EscapeAt(std::u16string_view s, size_t i)
        {
            // An escape is exactly seven units long; the size test comes first so that the
            // indexing stays in range.
            if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
                return -1;
            int value = 0;
            for (size_t k = 2; k < 6; ++k)
            {
                int h = Hex(s[i + k]);
                if (h < 0)
                    return -1;
                // For "_x0041_" the value runs 0, 0, 4, 65, which is 'A'. Four digits reach at
                // most 0xFFFF, so a result never collides with -1.
                value = value * 16 + h;
            }
            return value;
        }
    }

    bool IsValidName(std::string_view text)
    {
        size_t i = 0;
        bool first = true;
        while (i < text.size())
        {
            long c = DecodeUtf8(text, i);
            if (c < 0 || !(first ? IsXmlNameStart(c) : IsXmlNameChar(c)))
                return false;
            first = false;
        }
        // Still true after the loop when the text was empty, and the empty text is not a name.
        return !first;
    }

    void CheckName(std::string_view text)
    {
        if (!IsValidName(text))
            throw ArgumentException("Not a valid XML name: \"" + std::string(text) + "\"");
    }

    std::string EncodeName(std::string_view text)
    {
        if (text.empty())
            throw InvalidOperationException("An empty text cannot name an element");
        // Escapes hold one UTF-16 unit, so a character outside the basic plane becomes two
        // escapes, one per surrogate.
        std::u16string units = TextForms::Utf8ToUtf16(text);
        std::u16string result;
        static constexpr char digits[] = "0123456789ABCDEF";
        for (size_t i = 0; i < units.size(); ++i)
        {
            char16_t c = units[i];
            // Digits, '-' and '.' may not come first: "1st" becomes "_x0031_st", while "a1" stays
            // as it is.
            bool valid = i == 0 ? IsNameStart(c) : IsNameChar(c);
            // A literal "_x" would be ambiguous when decoding, so "_x" is written as "_x005F_x".
            if (c == '_' && i + 1 < units.size() && units[i + 1] == 'x')
                valid = false;
            if (valid)
            {
                result += c;
                continue;
            }
            result += u"_x";
            // Takes the four hexadecimal digits from the highest down, with leading zeros: a space
            // gives 0020.
            for (int shift = 12; shift >= 0; shift -= 4)
                result += static_cast<char16_t>(digits[(c >> shift) & 15]);
            result += u'_';
        }
        return TextForms::Utf16ToUtf8(result);
    }

    std::string DecodeName(std::string_view name)
    {
        std::u16string units = TextForms::Utf8ToUtf16(name);
        std::u16string result;
        for (size_t i = 0; i < units.size(); ++i)
        {
            int escaped = EscapeAt(units, i);
            if (escaped >= 0)
            {
                result += static_cast<char16_t>(escaped);
                // Skips six units here and the seventh by the loop's own step. Decoded units are
                // not examined again, so "_x005F_x0041_" gives the text "_x0041_", not "A".
                i += 6;
            }
            else
                result += units[i];
        }
        return TextForms::Utf16ToUtf8(result);
    }
}
