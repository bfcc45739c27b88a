/*
 * Converts a table of sixteen 4-bit entries to one character per entry and back, as hexadecimal
 * digits or as zeros and ones. Both writers cut trailing zeros through one helper, and both
 * readers fill missing characters with 0, so the shortened text still puts entries in their
 * places.
 */
#include "game/subsystems/blocks/circuits/NibbleTable.h"

#include <algorithm>
#include <cctype>

namespace Game
{
    namespace
    {
        std::string WithoutTrailingZeros(std::string text)
        {
            const size_t end = text.find_last_not_of('0');
            // A text of zeros alone becomes empty.
            text.resize(end == std::string::npos ? 0 : end + 1);
            return text;
        }
    } // namespace

    int NibbleTable::HexValue(char c)
    {
        // The cast to unsigned char matters: toupper is undefined for negative char values.
        const size_t found = HexDigits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        return found == std::string_view::npos ? 0 : static_cast<int>(found);
    }

    bool NibbleTable::IsHexText(std::string_view text)
    {
        // An empty text passes.
        for (char c : text)
            if (c == '\0' || HexDigits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) ==
                                 std::string_view::npos)
                return false;
        return true;
    }

    void NibbleTable::LoadHex(std::string_view text)
    {
        for (size_t i = 0; i < Data.size(); ++i)
            Data[i] = static_cast<std::uint8_t>(i < text.size() ? HexValue(text[i]) : 0);
    }

    std::string NibbleTable::SaveHex() const
    {
        std::string text;
        for (std::uint8_t entry : Data)
            text += HexDigits[std::min<int>(entry, 15)];
        return WithoutTrailingZeros(std::move(text));
    }

    void NibbleTable::LoadBinary(std::string_view text)
    {
        // Example: "101" sets entries 0 and 2 to 15 and the rest to 0.
        for (size_t i = 0; i < Data.size(); ++i)
            Data[i] = static_cast<std::uint8_t>(i < text.size() && text[i] != '0' ? 15 : 0);
    }

    std::string NibbleTable::SaveBinary() const
    {
        std::string text;
        for (std::uint8_t entry : Data)
            text += entry != 0 ? '1' : '0';
        return WithoutTrailingZeros(std::move(text));
    }
} // namespace Game
