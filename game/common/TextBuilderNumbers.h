#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Game
{
    // Writes numbers into a text builder (a std::string grown in place) without intermediate
    // strings, so per-frame texts can be rebuilt without allocating once the builder has grown.
    class TextBuilderNumbers
    {
    public:
        static const char Digits[16];

        // Ordinal comparison: -1, 0 or 1; a proper prefix compares less.
        static int Compare(const std::string& builder, std::string_view s);

        // Characters the value needs in the base (2..16, else ArgumentException), sign included.
        static int CountDigits(uint32_t value, int base);
        static int CountDigits(int32_t value, int base);
        static int CountDigits(uint64_t value, int base);
        static int CountDigits(int64_t value, int base);

        // Right-aligned in at least minimumWidth characters, padded in front; a minus sign stands
        // before the padding.
        static void AppendNumber(std::string& builder, uint32_t value, int minimumWidth = 0, char pad = ' ',
                                 int base = 10);
        static void AppendNumber(std::string& builder, int32_t value, int minimumWidth = 0, char pad = ' ',
                                 int base = 10);
        static void AppendNumber(std::string& builder, uint64_t value, int minimumWidth = 0, char pad = ' ',
                                 int base = 10);
        static void AppendNumber(std::string& builder, int64_t value, int minimumWidth = 0, char pad = ' ',
                                 int base = 10);

        // Fixed point with the decimals (clamped to -30..30); negative decimals give at most that
        // many, without trailing zeros.
        static void AppendFloat(std::string& builder, float value, int decimals);

        static constexpr const char* NegativeInfinityText = "-Infinity";
        static constexpr const char* PositiveInfinityText = "Infinity";
        static constexpr const char* NaNText = "NaN";
        static constexpr const char* OverflowText = "Overflow";
    };
} // namespace Game
