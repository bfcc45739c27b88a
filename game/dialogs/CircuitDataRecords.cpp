/*
 * Turns circuit records into text, one hexadecimal digit per cell, and back. Both loaders share
 * one parser, which takes its length limit from the size of the array it fills. Saving writes
 * upper-case digits while loading accepts either case, so a loaded text may be saved back looking
 * different.
 */
#include "game/dialogs/CircuitDataRecords.h"

#include "engine/core/Exceptions.h"

#include <cstddef>

namespace Game
{
    namespace
    {
        constexpr char Digits[] = "0123456789ABCDEF";

        template <std::size_t N>
        void ParseLevels(std::string_view text, std::array<std::uint8_t, N>& levels)
        {
            if (text.size() > N)
                throw Engine::FormatException("The text has more than " + std::to_string(N) + " digits.");
            // Digits go into a zeroed copy first, so a bad character throws before levels is
            // touched. A short text leaves the rest at 0: "3F" gives 3, 15, 0, 0 and so on.
            std::array<std::uint8_t, N> parsed{};
            for (std::size_t i = 0; i < text.size(); ++i)
            {
                char c = text[i];
                if (c >= '0' && c <= '9')
                    parsed[i] = static_cast<std::uint8_t>(c - '0');
                else if (c >= 'A' && c <= 'F')
                    parsed[i] = static_cast<std::uint8_t>(c - 'A' + 10);
                else if (c >= 'a' && c <= 'f')
                    parsed[i] = static_cast<std::uint8_t>(c - 'a' + 10);
                else
                    throw Engine::FormatException("Character " + std::to_string(i + 1) + " is no hexadecimal digit.");
            }
            levels = parsed;
        }
    } // namespace

    std::string MemoryBankRecord::SaveString(bool trim) const
    {
        std::string text;
        // Data is public and may hold more than 15; the mask keeps the index inside Digits, so 18
        // is written as 2.
        for (std::uint8_t level : Data)
            text += Digits[level & 15];
        if (trim)
        {
            std::size_t last = text.find_last_not_of('0');
            // Only trailing zeros go, as a digit's position is its address: "0A00" becomes "0A".
            // All zeros give npos and an empty text.
            text.resize(last == std::string::npos ? 0 : last + 1);
        }
        return text;
    }

    void MemoryBankRecord::LoadString(std::string_view text)
    {
        ParseLevels(text, Data);
    }

    std::string TruthTableRecord::SaveString() const
    {
        std::string text;
        for (std::uint8_t level : Levels)
            text += Digits[level & 15];
        return text;
    }

    void TruthTableRecord::LoadString(std::string_view text)
    {
        ParseLevels(text, Levels);
    }
} // namespace Game
