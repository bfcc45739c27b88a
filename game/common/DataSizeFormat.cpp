/*
 * Divides a byte count by 1024 until it fits a unit, then prints it with decimals chosen from its
 * number of integer digits.
 */
#include "game/common/DataSizeFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Game
{
    std::string FormatDataSize(std::int64_t bytes, std::int32_t precision)
    {
        static constexpr std::array<const char*, 5> Units = {"B", "KB", "MB", "GB", "TB"};
        bool negative = bytes < 0;
        // Converted before abs, so the smallest int64, which has no positive counterpart, does not
        // overflow.
        double value = std::abs(static_cast<double>(bytes));
        size_t unit = 0;
        // Stops at the last unit, so larger sizes just gain digits, as in 2048 TB.
        while (value >= 1024.0 && unit + 1 < Units.size())
        {
            value /= 1024.0;
            ++unit;
        }
        std::string sign = negative ? "-" : "";
        if (unit == 0)
            return sign + std::to_string(static_cast<std::int64_t>(value)) + " B";
        int digits = std::max(precision, 1);
        int whole = value < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(value))) + 1;
        // 123456789 becomes about 117.74 MB with 3 integer digits, so precision 3 leaves no
        // decimals and prints 118.
        int decimals = std::max(digits - whole, 0);
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        std::string number = text;
        if (number.find('.') != std::string::npos)
        {
            while (number.back() == '0')
                number.pop_back();
            if (number.back() == '.')
                number.pop_back();
        }
        return sign + number + " " + Units[unit];
    }
}
