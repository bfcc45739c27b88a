#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Game
{
    // The user data of a memory bank: 256 cells of one level (0..15) each, and the level the bank
    // last put out. Its text form is one hexadecimal digit per cell in address order.
    class MemoryBankRecord
    {
    public:
        std::array<std::uint8_t, 256> Data{};
        std::uint8_t LastOutput = 0;

        std::uint8_t Read(int address) const { return Data[static_cast<std::size_t>(address & 255)]; }
        void Write(int address, std::uint8_t level) { Data[static_cast<std::size_t>(address & 255)] = level & 15; }
        MemoryBankRecord Copy() const { return *this; }
        // With trim, the zeros after the last non-zero cell are left out.
        std::string SaveString(bool trim = true) const;
        // Cells from the start of the text; cells beyond it read 0. A character that is no hexadecimal
        // digit, or more than 256 of them, is a format error and leaves the record as it was.
        void LoadString(std::string_view text);
    };

    // The user data of a truth table: the output level for each of the 16 input combinations. Its
    // text form is one hexadecimal digit per level, combination 0 first.
    class TruthTableRecord
    {
    public:
        std::array<std::uint8_t, 16> Levels{};

        TruthTableRecord Copy() const { return *this; }
        std::string SaveString() const;
        // As the memory bank's text, at most 16 digits.
        void LoadString(std::string_view text);
    };
} // namespace Game
