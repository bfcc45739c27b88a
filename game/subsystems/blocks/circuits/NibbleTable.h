#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Game
{
    // The setting of a table block: sixteen 4-bit entries, kept beside the terrain because it does
    // not fit into a cell's data bits. Its text forms write one character per entry, without the
    // trailing zero entries: hexadecimal digits, or '0' and '1' for entries that are zero or not.
    class NibbleTable
    {
    public:
        static constexpr std::string_view HexDigits = "0123456789ABCDEF";
        // The index of the character (either case) among the hexadecimal digits; 0 for any other.
        static int HexValue(char c);
        // Whether every character of the text is a hexadecimal digit (either case).
        static bool IsHexText(std::string_view text);

        std::array<std::uint8_t, 16> Data{};

        NibbleTable Copy() const { return *this; }
        // Entry i from character i; missing characters and characters that are no digits give 0.
        void LoadHex(std::string_view text);
        std::string SaveHex() const;
        // Entry i is 15 for any character but '0', else 0.
        void LoadBinary(std::string_view text);
        std::string SaveBinary() const;
        // The form kept with the world: the hexadecimal one.
        void LoadString(std::string_view text) { LoadHex(text); }
        std::string SaveString() const { return SaveHex(); }
    };
} // namespace Game
