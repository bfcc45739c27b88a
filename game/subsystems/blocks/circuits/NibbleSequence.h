#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
    // The setting of a sequence block: up to 256 4-bit entries and one extra 4-bit value, kept
    // beside the terrain because they do not fit into a cell's data bits. Entries past the end read
    // as 0. Its text form writes the entries up to the last non-zero one as hexadecimal digits and,
    // when asked, ';' and the extra value's digit.
    class NibbleSequence
    {
    public:
        static constexpr int MaxCount = 256;

        std::vector<std::uint8_t> Data;
        int Extra = 0;

        int Get(int index) const;
        // Outside 0..255 nothing happens; a zero past the end needs no entry; a value past the end
        // grows the sequence with zero entries up to it.
        void Set(int index, int value);
        NibbleSequence Copy() const { return *this; }
        // Replaces the whole sequence with the one the text gives: the digits before ';' (at most
        // 256, trailing zeros dropped, any other character read as 0) and the extra value after it
        // (0 when there is none or it is no digit).
        void LoadString(std::string_view text);
        std::string SaveString(bool withExtra = true) const;
    };
} // namespace Game
