/*
 * Converts a Guid to and from text and a 16-byte form. The text shows A, B and C as numbers with
 * the highest digit first, while the bytes hold them lowest byte first, so those eight bytes look
 * reversed against the text. D keeps its order in both. Parse accepts what ToString gives, and
 * FromBytes undoes ToBytes.
 */
#include "engine/serialization/Guid.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"

namespace Engine
{
    namespace
    {
        int HexValue(char c) { return Engine::TextForms::HexDigitValue(c); }
    }

    std::string Guid::ToString() const
    {
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        // Appends exactly count digits, highest first, so leading zeros stay: put(0x1F, 4) adds
        // 001f.
        auto put = [&](std::uint64_t value, int count)
        {
            for (int i = count - 1; i >= 0; --i)
                text += digits[(value >> (i * 4)) & 15];
        };
        put(A, 8);
        text += '-';
        put(B, 4);
        text += '-';
        put(C, 4);
        text += '-';
        put(D[0], 2);
        put(D[1], 2);
        text += '-';
        // The first two bytes of D make up the fourth group, the other six the last group of 12
        // digits.
        for (int i = 2; i < 8; ++i)
            put(D[i], 2);
        return text;
    }

    Guid Guid::Parse(std::string_view text)
    {
        std::string_view body = text;
        // Strips one matching pair around the 36-character form. Bracketed text without hyphens
        // has 34 characters and fails the length test below.
        if (body.size() == 38 && ((body.front() == '{' && body.back() == '}') || (body.front() == '(' && body.back() == ')')))
            body = body.substr(1, 36);
        bool hyphens = body.size() == 36;
        if (!hyphens && body.size() != 32)
            throw FormatException("Unrecognized Guid format");
        std::uint8_t nibbles[32];
        int count = 0;
        for (size_t i = 0; i < body.size(); ++i)
        {
            // These are the places of the hyphens in the 8-4-4-4-12 grouping.
            if (hyphens && (i == 8 || i == 13 || i == 18 || i == 23))
            {
                if (body[i] != '-')
                    throw FormatException("Unrecognized Guid format");
                continue;
            }
            int v = HexValue(body[i]);
            if (v < 0)
                throw FormatException("Unrecognized Guid format");
            // Both forms leave 32 digits, either 36 less 4 hyphens or all 32, so the array is
            // filled exactly.
            nibbles[count++] = static_cast<std::uint8_t>(v);
        }
        auto take = [&](int start, int n)
        {
            std::uint64_t value = 0;
            // The digits 1 and f give 1 * 16 + 15 = 31.
            for (int i = 0; i < n; ++i)
                value = (value << 4) | nibbles[start + i];
            return value;
        };
        Guid g;
        g.A = static_cast<std::uint32_t>(take(0, 8));
        g.B = static_cast<std::uint16_t>(take(8, 4));
        g.C = static_cast<std::uint16_t>(take(12, 4));
        // Each byte takes two digits after the first 16: byte 3 uses digits 22 and 23.
        for (int i = 0; i < 8; ++i)
            g.D[i] = static_cast<std::uint8_t>(take(16 + i * 2, 2));
        return g;
    }

    std::array<std::uint8_t, 16> Guid::ToBytes() const
    {
        std::array<std::uint8_t, 16> b{};
        // Lowest byte first: 0x00112233 is stored as 33 22 11 00.
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<std::uint8_t>(A >> (i * 8));
        b[4] = static_cast<std::uint8_t>(B), b[5] = static_cast<std::uint8_t>(B >> 8);
        b[6] = static_cast<std::uint8_t>(C), b[7] = static_cast<std::uint8_t>(C >> 8);
        for (int i = 0; i < 8; ++i)
            b[8 + i] = D[i];
        return b;
    }

    // The caller must pass at least 16 readable bytes.
    Guid Guid::FromBytes(const std::uint8_t* b)
    {
        Guid g;
        // Each byte is widened to unsigned before the shift, as a high byte moved up by 24 would
        // not fit in a signed int.
        g.A = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) | (static_cast<std::uint32_t>(b[2]) << 16)
            | (static_cast<std::uint32_t>(b[3]) << 24);
        g.B = static_cast<std::uint16_t>(b[4] | (b[5] << 8));
        g.C = static_cast<std::uint16_t>(b[6] | (b[7] << 8));
        for (int i = 0; i < 8; ++i)
            g.D[i] = b[8 + i];
        return g;
    }
}
