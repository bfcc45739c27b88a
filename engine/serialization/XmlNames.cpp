#include "engine/serialization/XmlNames.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"

namespace Engine::XmlNames
{
    namespace
    {
        bool IsNameStart(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
        bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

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
            if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
                return -1;
            int value = 0;
            for (size_t k = 2; k < 6; ++k)
            {
                int h = Hex(s[i + k]);
                if (h < 0)
                    return -1;
                value = value * 16 + h;
            }
            return value;
        }
    }

    std::string EncodeName(std::string_view text)
    {
        if (text.empty())
            throw InvalidOperationException("An empty text cannot name an element");
        std::u16string units = TextForms::Utf8ToUtf16(text);
        std::u16string result;
        static constexpr char digits[] = "0123456789ABCDEF";
        for (size_t i = 0; i < units.size(); ++i)
        {
            char16_t c = units[i];
            bool valid = i == 0 ? IsNameStart(c) : IsNameChar(c);
            if (c == '_' && i + 1 < units.size() && units[i + 1] == 'x')
                valid = false;
            if (valid)
            {
                result += c;
                continue;
            }
            result += u"_x";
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
                i += 6;
            }
            else
                result += units[i];
        }
        return TextForms::Utf16ToUtf8(result);
    }
}
